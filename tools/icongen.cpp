// Makes the window's icon at build time: plays the title sequence headless, takes the left figure
// it captures and writes it, in the red the question screen shows it in, as a C++ array.
// Usage: icongen OUTPUT.cpp
#include <cstdio>
#include <string>

#include "programs/desktop/game_icon.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/keys.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"
#include "title/title_sequence.h"

using namespace quelb;

namespace {

// Where the figure sits in the icon: the desktop icon is the 128 x 128 square of the question
// screen from (66, 160), and the figure is put at (90, 175).
constexpr int kFigureLeft = 90 - 66;
constexpr int kFigureTop = 175 - 160;
constexpr int kFigureColour = 4;  // attribute 5 shows red on the question screen

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icongen OUTPUT.cpp\n");
    return 2;
  }
  runtime::HeadlessPlatform platform;
  platform.Type(runtime::keys::Char(' '));
  runtime::Runtime rt(platform);
  title::TitlePictures pictures;
  title::PlayTitleSequence(rt, pictures);
  const runtime::Picture& figure = pictures.leftPicture;

  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Made by tools/icongen from the title sequence's left figure.\n"
               "#include \"programs/desktop/game_icon.h\"\n\n"
               "namespace quelb::programs::desktop {\n\n"
               "const std::array<uint32_t, kGameIconSize * kGameIconSize> kGameIcon = {\n");
  const uint32_t black = 0xFF000000u | runtime::ColourRgb(0);
  const uint32_t red = 0xFF000000u | runtime::ColourRgb(kFigureColour);
  for (int y = 0; y < programs::desktop::kGameIconSize; ++y) {
    for (int x = 0; x < programs::desktop::kGameIconSize; ++x) {
      const int fx = x - kFigureLeft;
      const int fy = y - kFigureTop;
      const bool inside = fx >= 0 && fy >= 0 && fx < figure.width && fy < figure.height;
      std::fprintf(out, "0x%08Xu,%s", inside && figure.At(fx, fy) != 0 ? red : black,
                   x % 8 == 7 ? "\n" : " ");
    }
  }
  std::fprintf(out, "};\n\n}  // namespace quelb::programs::desktop\n");
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}

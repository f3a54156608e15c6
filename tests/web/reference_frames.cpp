// The headless backend's frames of the scenes the browser tests compare with the page's canvas:
// the title waiting for its key, and the first question waiting for its answer. Written as raw
// 640x480 RGBA bytes (canvas image data order).
// Usage: quelb_web_reference OUTPUT_DIR
#include <cstdio>
#include <string>
#include <vector>

#include "game/game.h"
#include "runtime/headless/headless_platform.h"

using namespace quelb;

namespace {

bool WriteRgba(const runtime::Screen& screen, const std::string& path) {
  std::vector<uint32_t> argb(runtime::kScreenWidth * runtime::kScreenHeight);
  screen.ToArgb(argb);
  std::vector<uint8_t> rgba;
  rgba.reserve(argb.size() * 4);
  for (const uint32_t pixel : argb) {
    rgba.insert(rgba.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                             static_cast<uint8_t>(pixel), 0xFF});
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(rgba.data(), 1, rgba.size(), file) == rgba.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quelb_web_reference OUTPUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  runtime::HeadlessPlatform platform;
  runtime::Runtime rt(platform);
  game::GameState state;
  bool ok = true;
  platform.SetPlayer([&](runtime::HeadlessPlatform& p) {
    if (state.questionNumber == 0) {
      ok &= WriteRgba(rt.GetScreen(), dir + "/title.rgba");
      p.Type(runtime::keys::Char(' '));
      return true;
    }
    ok &= WriteRgba(rt.GetScreen(), dir + "/question.rgba");
    return false;
  });
  try {
    game::RunGame(rt, state);
  } catch (const runtime::ScriptEnded&) {
  }
  if (!ok) std::fprintf(stderr, "quelb_web_reference: cannot write to %s\n", dir.c_str());
  return ok ? 0 : 1;
}

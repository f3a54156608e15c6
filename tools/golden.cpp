// Writes the golden scenes of the tests (PNG frames and the tune's entry list) into a folder, for a
// deliberate change of what the game shows or plays. Usage: quelb_golden DIR (from the top:
// quelb_golden tests/golden); review the new files as a diff before committing them.
#include <cstdio>
#include <exception>
#include <string>

#include "tests/support/golden_frame.h"
#include "tests/support/golden_scenes.h"

using namespace quelb;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quelb_golden DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    for (const testing_support::Scene& scene : testing_support::PlayScenes()) {
      std::string error;
      const std::string path = dir + "/" + scene.name + ".png";
      if (!testing_support::WriteFrame(testing_support::FrameOf(scene.screen), path, error)) {
        std::fprintf(stderr, "quelb_golden: %s\n", error.c_str());
        return 1;
      }
      std::printf("%s\n", path.c_str());
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "quelb_golden: %s\n", failure.what());
    return 1;
  }
  const std::string path = dir + "/tune.txt";
  std::FILE* file = std::fopen(path.c_str(), "w");
  const std::string list = testing_support::TuneEntryList();
  const bool written = file && std::fwrite(list.data(), 1, list.size(), file) == list.size();
  if (!file || std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "quelb_golden: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}

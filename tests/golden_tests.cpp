// The golden scenes: each frame of the scene game and the tune's entry list, compared byte for byte
// with tests/golden/. A frame that differs is written to the build folder with a picture of the
// differing pixels beside it; `make golden` writes new golden files when a change is deliberate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/handlers.h"
#include "tests/support/golden_frame.h"
#include "tests/support/golden_scenes.h"

namespace quelb::testing_support {
namespace {

const std::string kGoldenDir = QUELB_SOURCE_DIR "/tests/golden";
const std::string kNewDir = QUELB_GOLDEN_NEW_DIR;

// Plays the scenes on the first call and keeps them for the life of the process, so the tests
// share one run and each works whichever runs first or alone.
const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> kScenes = PlayScenes();
  return kScenes;
}

// The reference points into the shared list and stays valid. An unknown name throws, so a misspelt
// scene fails its test instead of passing unchecked.
const Scene& SceneNamed(std::string_view name) {
  for (const Scene& scene : Scenes()) {
    if (scene.name == name) return scene;
  }
  throw std::runtime_error("no scene " + std::string(name));
}

TEST(Golden, FramesMatchByteForByte) {
  std::filesystem::create_directories(kNewDir);
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    const Frame actual = FrameOf(scene.screen);
    const std::string newPath = kNewDir + "/" + scene.name + ".png";
    std::string error;
    const auto expected = ReadFrame(kGoldenDir + "/" + scene.name + ".png", error);
    const std::string diffPath = kNewDir + "/" + scene.name + "-diff.png";
    // A match clears what an earlier failing run left for this scene; removing a file that does
    // not exist is no error.
    if (expected && *expected == actual) {
      std::filesystem::remove(newPath);
      std::filesystem::remove(diffPath);
      continue;
    }
    // Written before the golden file is known to be usable, so a scene that has none yet still
    // leaves a frame to look at. Failing to write ends the test, while a differing frame only adds
    // a failure and the loop goes on.
    ASSERT_TRUE(WriteFrame(actual, newPath, error)) << error;
    if (!expected) {
      ADD_FAILURE() << error << "\n  new frame: " << newPath;
      continue;
    }
    // A negative count means the diff itself failed. Zero is possible for unequal frames, when
    // only their palettes differ, which is why the message mentions the palette.
    const long differing = WriteFrameDiff(*expected, actual, diffPath, error);
    ASSERT_GE(differing, 0) << error;
    ADD_FAILURE() << differing << " pixels differ"
                  << (expected->palette != actual.palette ? " (and the palette)" : "")
                  << "\n  new frame: " << newPath << "\n  difference: " << diffPath;
  }
}

TEST(Golden, TuneEntryListMatches) {
  std::ifstream file(kGoldenDir + "/tune.txt");
  std::stringstream expected;
  // If the file cannot be opened nothing is copied, and the empty text then counts as a difference
  // from any non-empty list.
  expected << file.rdbuf();
  const std::string actual = TuneEntryList();
  const std::string newPath = kNewDir + "/tune.txt";
  if (expected.str() == actual) {
    std::filesystem::remove(newPath);
    return;
  }
  std::filesystem::create_directories(kNewDir);
  // The temporary stream closes at the end of this statement, so the list is complete on disk
  // before the failure names it.
  std::ofstream(newPath) << actual;
  ADD_FAILURE() << "the tune's entries differ\n  new list: " << newPath;
}

// What each scene claims to show, so that a regenerated golden file cannot quietly lose it.
TEST(Golden, ScenesShowWhatTheirNamesSay) {
  const struct {
    const char* scene;
    int row, column;
    std::string_view text;
  } texts[] = {
      {"title", 24, 28, "Press a key to continue..."},
      {"question-typed", 2, 32, "THE QUELB TRIVIA"},
      {"question-typed", 15, 27, "GRE"},
      {"question-choice", 13, 38, "Five"},
      {"question-choice", 15, 38, "Six"},
      {"question-choice", 17, 37, "Eight"},
      {"help", game::kHelpPromptRow, game::kHelpPromptColumn, game::kHelpPrompt},
      {"flash-right-answer", 15, 38, "Six"},
      {"round-end", 13, 27, "Number correct: 1 out of 2"},
      {"round-end", 17, 29, "Best: 2 out of 2 (100%)"},
  };
  for (const auto& t : texts) {
    EXPECT_NE(SceneNamed(t.scene).screen.CellText(t.row, 1, 80).find(t.text), std::string::npos)
        << t.scene << ": " << t.text;
  }
  // The two flashes are told apart by palette alone here: entries 5 and 7 hold 15 and 4 after a
  // right answer, 4 and 15 after a wrong one.
  EXPECT_EQ(SceneNamed("flash-right-answer").screen.Palette()[5], 15);
  EXPECT_EQ(SceneNamed("flash-right-answer").screen.Palette()[7], 4);
  EXPECT_EQ(SceneNamed("flash-wrong-answer").screen.Palette()[5], 4);
  EXPECT_EQ(SceneNamed("flash-wrong-answer").screen.Palette()[7], 15);
}

TEST(GoldenFrame, SurvivesTheFileWithRepeatedColoursAndEveryAttribute) {
  Frame frame = FrameOf(SceneNamed("flash-wrong-answer").screen);
  // 97 leaves remainder 1 when divided by 16, so successive steps write 0, 1, 2 and so on: i = 97
  // gives 1, i = 194 gives 2, i = 1552 gives 0 again. Sixteen steps cover every attribute.
  for (size_t i = 0; i < frame.attributes.size(); i += 97) frame.attributes[i] = i % 16;
  // With two entries of one colour, an attribute cannot be recovered from its colour; the file has
  // to keep the index itself.
  frame.palette[3] = frame.palette[9] = 63;
  const std::string path = ::testing::TempDir() + "golden_frame_round_trip.png";
  std::string error;
  ASSERT_TRUE(WriteFrame(frame, path, error)) << error;
  const auto read = ReadFrame(path, error);
  ASSERT_TRUE(read) << error;
  EXPECT_TRUE(*read == frame);
  EXPECT_LT(std::filesystem::file_size(path), 20'000u);
}

TEST(GoldenFrame, ReportsAFileItCannotUse) {
  std::string error;
  EXPECT_FALSE(ReadFrame(kGoldenDir + "/no-such-scene.png", error));
  EXPECT_NE(error.find("no-such-scene.png"), std::string::npos);
  // On Linux this device opens normally but refuses the data as if the disk were full, so the
  // failure comes from writing, not from a bad path.
  EXPECT_FALSE(WriteFrame(FrameOf(SceneNamed("title").screen), "/dev/full", error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos);
}

}  // namespace
}  // namespace quelb::testing_support

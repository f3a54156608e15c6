// The scene game: a scripted player with a plan that stops at each scene once.
#include "tests/support/golden_scenes.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "game/best_scores.h"
#include "game/game.h"
#include "runtime/music.h"
#include "tests/support/scripted_player.h"

namespace quelb::testing_support {

namespace {

// The random generator is seeded from this time of day (plus the virtual seconds of the title).
constexpr double kSceneClockSeconds = 9 * 3600.0;
constexpr int kFlashColour = 15;  // the first colour of a flash
// The palette entry of the left picture turns to kFlashColour after a right answer and that of the
// right picture after a wrong one; the frame observer in PlayScenes tells the two flashes apart by
// that.
constexpr int kLeftPictureAttribute = 5;
constexpr int kRightPictureAttribute = 7;

// PlayScenes returns its scenes in this order, and the plan stops once as many are taken as there
// are names here. A name without a matching take() would keep the plan from stopping.
const char* const kSceneNames[] = {"title",           "question-typed",     "help",
                                   "question-choice", "flash-right-answer", "flash-wrong-answer"};

}  // namespace

std::span<const questions::QuestionRecord> SceneBank() {
  // Static, because the returned span only views the vector and callers go on using it after the
  // return.
  static const std::vector<questions::QuestionRecord> kRecords = {
      {"Which colour do you get when you mix blue and yellow paint together on a palette?", "GREEN",
       "0", "0", questions::RecordKind::kTypedAnswer},
      {"How many sides has a hexagon?", "Five", "Six", "Eight", questions::RecordKind::kOptionB},
      {"STOP", "0", "0", "0", questions::RecordKind::kTypedAnswer},
  };
  return kRecords;
}

std::vector<Scene> PlayScenes() {
  runtime::HeadlessPlatform headless;
  headless.SetSecondsSinceMidnight(kSceneClockSeconds);
  runtime::Runtime rt(headless);
  game::GameState state;
  std::vector<Scene> scenes;
  const auto have = [&scenes](std::string_view name) {
    return std::any_of(scenes.begin(), scenes.end(),
                       [name](const Scene& scene) { return scene.name == name; });
  };
  // Copies the screen the first time a name comes up and ignores later calls, so a flash that
  // lasts several frames gives its first one.
  const auto take = [&](const char* name, const runtime::Screen& screen) {
    if (!have(name)) scenes.push_back(Scene{name, screen});
  };
  bool typing = false;  // part of the answer is typed; the next wait shows it
  ScriptedPlayer player(headless, rt, state, [&](int) {
    if (scenes.size() == std::size(kSceneNames)) return Move::kStop;
    // This takes two calls. The first types GRE and presses nothing more; when the game has read
    // the three letters it waits again, and the second call finds them on the screen. Then help is
    // called, which leads to onHelp and its scene.
    if (state.kind == 0 && !have("question-typed")) {
      if (!typing) {
        typing = true;
        headless.Type("GRE");
        return Move::kOwnKeys;
      }
      take("question-typed", rt.GetScreen());
      return Move::kHelp;
    }
    if (state.kind != 0 && !have("question-choice")) {
      take("question-choice", rt.GetScreen());
      return Move::kRight;
    }
    // Wrong answers until the flash after one has been seen, then right ones, so the run reaches
    // both flashes.
    return have("flash-wrong-answer") ? Move::kRight : Move::kWrong;
  });
  player.onTitle = [&] { take("title", rt.GetScreen()); };
  player.onHelp = [&] { take("help", rt.GetScreen()); };
  headless.SetFrameObserver([&](const runtime::Screen& screen, runtime::Micros) {
    // Question number 0 is the title, whose palette changes are not answer flashes.
    if (state.questionNumber == 0) return;
    if (screen.Palette()[kLeftPictureAttribute] == kFlashColour) take("flash-right-answer", screen);
    if (screen.Palette()[kRightPictureAttribute] == kFlashColour)
      take("flash-wrong-answer", screen);
  });
  player.Play(SceneBank());

  std::vector<Scene> ordered;
  // The scenes were taken in the order the game reached them; this puts them in the order of
  // kSceneNames and reports the first one missing.
  for (const char* name : kSceneNames) {
    const auto found = std::find_if(scenes.begin(), scenes.end(),
                                    [name](const Scene& scene) { return scene.name == name; });
    if (found == scenes.end()) throw std::runtime_error(std::string("no scene ") + name);
    ordered.push_back(*found);
  }
  ordered.push_back(PlayRoundEndScene());
  return ordered;
}

// A round of 2 over the scene bank, one answer right and one wrong, with a best of 2 kept from an
// earlier game.
Scene PlayRoundEndScene() {
  runtime::HeadlessPlatform headless;
  headless.SetSecondsSinceMidnight(kSceneClockSeconds);
  runtime::Runtime rt(headless);
  game::BestScoresInMemory best;
  game::GameOptions options;
  options.roundLength = 2;
  options.bestScores = &best;
  options.packKey = game::PackKey("Scenes", SceneBank());
  best.Keep(options.packKey, 2, {2, 2});
  game::GameState state;
  state.options = &options;
  std::optional<Scene> scene;
  ScriptedPlayer player(headless, rt, state, [](int questionNumber) {
    return questionNumber == 1 ? Move::kRight : Move::kWrong;
  });
  player.onRoundEnd = [&] {
    // The screen has to be copied here: returning false ends the run without a key press, and Play
    // then comes back.
    scene = Scene{"round-end", rt.GetScreen()};
    return false;
  };
  player.Play(SceneBank());
  if (!scene) throw std::runtime_error("no scene round-end");
  return *scene;
}

std::string TuneEntryList() {
  runtime::PlayState playState;  // nothing else plays, so the tune starts from the first state
  std::string list = "# frequency_hz sound_units silent_units\n";
  for (const runtime::MusicEntry& entry : runtime::ParsePlay(game::kTuneScript, playState)) {
    char line[80];
    std::snprintf(line, sizeof line, "%.3f %" PRId64 " %" PRId64 "\n", entry.frequencyHz,
                  entry.soundUnits, entry.silentUnits);
    list += line;
  }
  return list;
}

}  // namespace quelb::testing_support

// Plays the game headless and writes PNG snapshots of what the player sees: the title scene, a
// typed-answer question with text being entered, a multiple-choice question, the end screen of a
// round of 3, and the 128x128 icon.
// Usage: quelb_snapshots OUTPUT_DIR [ICON_PATH]   (from the top: quelb_snapshots docs
// data/quelb.png)
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/best_scores.h"
#include "game/game.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/keys.h"
#include "tests/support/scripted_player.h"

using namespace quelb;

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  runtime::HeadlessPlatform platform;
  runtime::Runtime rt(platform);
  game::GameState state;
  bool typedDone = false;
  bool choiceDone = false;
  int failures = 0;
  const auto report = [&](bool written, const std::string& path) {
    if (written) return;
    std::fprintf(stderr, "quelb_snapshots: cannot write %s: %s\n", path.c_str(),
                 std::strerror(errno));
    ++failures;
  };
  const auto snap = [&](const char* name) {
    const std::string path = dir + "/" + name;
    report(runtime::WritePng(rt.GetScreen(), path.c_str()), path);
  };
  using testing_support::Move;
  testing_support::ScriptedPlayer player(platform, rt, state, [&](int) {
    if (typedDone && choiceDone) return Move::kStop;
    if (state.kind == 0) {
      if (typedDone) return Move::kRight;
      if (state.typedAnswer.empty()) {  // all but the last letter, to be seen on the entry line
        platform.Type(state.answer1.substr(0, state.answer1.size() - 1));
        return Move::kOwnKeys;
      }
      snap("question-typed.png");
      typedDone = true;
      platform.Type(state.answer1.substr(state.answer1.size() - 1));
      platform.Type(runtime::keys::Enter());
      return Move::kOwnKeys;
    }
    if (!choiceDone) {
      snap("question-choice.png");
      // The desktop icon: the left figure as the question screen shows it.
      if (argc > 2) {
        report(runtime::WritePngRegion(rt.GetScreen(), 66, 160, 128, 128, argv[2]), argv[2]);
      }
      choiceDone = true;
    }
    return Move::kRight;
  });
  player.onTitle = [&] { snap("title.png"); };
  player.Play();

  // A round of 3 in a game of its own, two answers right and one wrong.
  runtime::HeadlessPlatform roundPlatform;
  runtime::Runtime roundRt(roundPlatform);
  game::BestScoresInMemory best;
  game::GameOptions options;
  options.roundLength = 3;
  options.bestScores = &best;
  game::GameState roundState;
  roundState.options = &options;
  testing_support::ScriptedPlayer roundPlayer(roundPlatform, roundRt, roundState, [](int n) {
    return n == 2 ? Move::kWrong : Move::kRight;
  });
  roundPlayer.onRoundEnd = [&] {
    const std::string path = dir + "/round-end.png";
    report(runtime::WritePng(roundRt.GetScreen(), path.c_str()), path);
    return false;
  };
  roundPlayer.Play();
  return failures == 0 ? 0 : 1;
}

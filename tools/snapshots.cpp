// Plays the game headless and writes PNG snapshots of what the player sees: the title scene, a
// typed-answer question with text being entered, a multiple-choice question, and the 128x128 icon.
// Usage: quelb_snapshots OUTPUT_DIR [ICON_PATH]   (from the top: quelb_snapshots docs
// data/quelb.png)
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/game.h"
#include "runtime/headless/headless_platform.h"

using namespace quelb;

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  runtime::HeadlessPlatform platform;
  runtime::Runtime rt(platform);
  game::GameState state;
  bool typed_done = false;
  bool choice_done = false;
  int failures = 0;
  const auto report = [&](bool written, const std::string& path) {
    if (written) return;
    std::fprintf(stderr, "quelb_snapshots: cannot write %s: %s\n", path.c_str(),
                 std::strerror(errno));
    ++failures;
  };
  const auto snap = [&](const char* name) {
    const std::string path = dir + "/" + name;
    report(runtime::WritePng(rt.screen(), path.c_str()), path);
  };
  platform.SetPlayer([&](runtime::HeadlessPlatform& p) {
    if (state.questionNumber == 0) {
      snap("title.png");
      p.Type(runtime::keys::Char(' '));
      return true;
    }
    if (typed_done && choice_done) return false;
    if (state.kind == 0) {
      if (!typed_done && state.typedAnswer.empty()) {
        p.Type(state.answer1.substr(0, state.answer1.size() - 1));
        return true;
      }
      if (!typed_done) {
        snap("question-typed.png");
        typed_done = true;
      }
      p.Type(state.answer1.substr(state.answer1.size() - 1));
      p.Type(runtime::keys::Enter());
    } else {
      if (!choice_done) {
        snap("question-choice.png");
        // The desktop icon: the left figure as the question screen shows it.
        if (argc > 2)
          report(runtime::WritePngRegion(rt.screen(), 66, 160, 128, 128, argv[2]), argv[2]);
      }
      choice_done = true;
      p.Type(runtime::keys::Char(static_cast<char>('a' + state.kind - 1)));
    }
    return true;
  });
  try {
    game::RunGame(rt, state);
  } catch (const runtime::ScriptEnded&) {
  }
  return failures == 0 ? 0 : 1;
}

// The main program (placeholder until the spine lands).
#include "game/game.h"

namespace quelb::game {

void RunGame(runtime::Runtime& rt, GameState& state,
             std::span<const questions::QuestionRecord> bank) {
  (void)bank;
  title::PlayTitleSequence(rt, state.pictures);
  rt.ClearScreen();
  rt.DefineHotKey(15, 4, 1);
  rt.OnHotKey(15, [&rt] { rt.Terminate(); });
  rt.EnableHotKey(15);
  for (;;) rt.WaitForKey(), rt.ReadKey();
}

int PlayProgram(runtime::Platform& platform) {
  try {
    runtime::Runtime rt(platform);
    GameState state;
    RunGame(rt, state);
  } catch (const runtime::ProgramExit& exit) {
    return exit.status;
  }
  return 0;
}

}  // namespace quelb::game

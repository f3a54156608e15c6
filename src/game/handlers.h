// The four event handlers: help (F1), quit (Ctrl+Esc), the sound switch (Shift+Esc) and the tune's
// refill when the music queue has played down.
#pragma once

#include <string_view>

#include "game/game.h"

namespace quelb::game {

// The last line of the help overlay, on row 17 from column 27: while it shows, help waits for a
// key.
extern const std::string_view kHelpPrompt;
inline constexpr int kHelpPromptRow = 17;
inline constexpr int kHelpPromptColumn = 27;

// Thrown by ShowHelp to leave the interrupted answer and continue at the top of the question loop.
struct RestartQuestionLoop {};

[[noreturn]] void ShowHelp(runtime::Runtime& rt, GameState& state);
[[noreturn]] void QuitProgram(runtime::Runtime& rt);
void ToggleSound(runtime::Runtime& rt, GameState& state);
// The sound switched on: the tune starts and plays on pass after pass.
void SwitchSoundOn(runtime::Runtime& rt, GameState& state);
void ReplayTune(runtime::Runtime& rt, const GameState& state);

}  // namespace quelb::game

// The scripted player: one set of presses for a right answer, a wrong one and a call for help.
#include "tests/support/scripted_player.h"

#include "game/handlers.h"
#include "runtime/keys.h"
#include "screen/end_screen.h"

namespace quelb::testing_support {

namespace keys = runtime::keys;

ScriptedPlayer::ScriptedPlayer(runtime::HeadlessPlatform& headless, runtime::Runtime& rt,
                               game::GameState& state, Plan plan)
    : headless_(headless), rt_(rt), state_(state), plan_(std::move(plan)) {
  headless_.SetPlayer([this](runtime::HeadlessPlatform&) { return Decide(); });
}

void ScriptedPlayer::Play(std::span<const questions::QuestionRecord> bank) {
  // ScriptEnded is the normal way out, after Decide has returned false; other exceptions pass on
  // to the caller.
  try {
    game::RunGame(rt_, state_, bank);
  } catch (const runtime::ScriptEnded&) {
  }
}

bool ScriptedPlayer::HelpShowing(const runtime::Screen& screen) {
  return screen.CellText(game::kHelpPromptRow, game::kHelpPromptColumn,
                         static_cast<int>(game::kHelpPrompt.size())) == game::kHelpPrompt;
}

bool ScriptedPlayer::EndScreenShowing(const runtime::Screen& screen) {
  // The whole row is read and searched, so the prompt is found at whatever column it stands.
  const std::string prompt = screen.CellText(screen::kEndPromptRow, 1, runtime::kTextColumns);
  return prompt.find(screen::kEndPromptText) != std::string::npos;
}

// The order of the tests matters: the question number is no longer 0 while help or the end screen
// is up, so both must be ruled out before the plan is asked, or it would answer a question that is
// not waiting.
bool ScriptedPlayer::Decide() {
  if (state_.questionNumber == 0) {  // the title screen waits for a key
    if (onTitle) onTitle();
    headless_.Type(keys::Char(' '));
    return true;
  }
  if (HelpShowing(rt_.GetScreen())) {
    if (onHelp) onHelp();
    ++helpsClosed_;
    headless_.Type(keys::Char('z'));
    return true;
  }
  if (EndScreenShowing(rt_.GetScreen())) {
    if (onRoundEnd && !onRoundEnd()) return false;
    headless_.Type(keys::Char(' '));
    return true;
  }
  const Move move = plan_(state_.questionNumber);
  // Stopping here leaves the books and lastMove_ as the previous move left them.
  if (move == Move::kStop) return false;
  Press(move);
  return true;
}

void ScriptedPlayer::Press(Move move) {
  const int n = state_.questionNumber;
  // Slots skipped on the way are filled with 0: at question 3 a vector of size 1 grows to 4.
  if (expectedSlots_.size() <= static_cast<size_t>(n)) expectedSlots_.resize(n + 1, 0);
  const bool typed = state_.kind == 0;
  lastMove_ = move;
  switch (move) {
    case Move::kRight:
      expectedSlots_[n] = state_.recordNumber;
      ++rights_;
      if (typed) {
        headless_.Type(state_.answer1);
        headless_.Type(keys::Enter());
      } else {
        // Kinds 1 to 3 are the options a to c, so kind 2 presses b.
        headless_.Type(keys::Char(static_cast<char>('a' + state_.kind - 1)));
      }
      break;
    case Move::kWrong:
      ++wrongs_;
      if (typed) {
        headless_.Type("#?");
        headless_.Type(keys::Enter());
      } else {
        // The remainder wraps round to the option after the right one: kind 1 gives B, 2 gives C
        // and 3 gives A.
        headless_.Type(keys::Char(static_cast<char>('A' + state_.kind % 3)));
      }
      break;
    case Move::kHelp:
      ++helps_;
      if (typed) headless_.Type("x");
      headless_.Type(keys::F1());
      break;
    case Move::kOwnKeys:
    case Move::kStop:
      break;
  }
}

}  // namespace quelb::testing_support

// The scripted player of whole-game runs (tests, benchmarks and tools): it closes the title and the
// help overlay, and answers each question as its plan says, keeping the books of what it did.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "game/game.h"
#include "runtime/headless/headless_platform.h"

namespace quelb::testing_support {

// What the player does with the question that awaits an answer.
enum class Move {
  kRight,    // the first accepted answer and Enter, or the right option
  kWrong,    // "#?" and Enter, or the option after the right one (in upper case)
  kHelp,     // F1 (after one typed character on a typed-answer question)
  kOwnKeys,  // nothing: the plan has scripted its own presses
  kStop,     // ends the run (runtime::ScriptEnded, which Play catches)
};

class ScriptedPlayer {
 public:
  // Called each time the game waits for an answer and nothing is scripted.
  using Plan = std::function<Move(int questionNumber)>;

  // Becomes `headless`'s player; `rt` runs over `headless` (directly or through a wrapper).
  ScriptedPlayer(runtime::HeadlessPlatform& headless, runtime::Runtime& rt, game::GameState& state,
                 Plan plan);
  ScriptedPlayer(const ScriptedPlayer&) = delete;  // the platform calls back into this object
  ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

  // Runs the game over `bank` until the plan stops it.
  void Play(std::span<const questions::QuestionRecord> bank = questions::BuiltInRecords());

  // The presses of `move` for the question shown now, counted in the books.
  void Press(Move move);

  // Whether the help overlay waits for its key on `screen`; whether a round's end screen does.
  static bool HelpShowing(const runtime::Screen& screen);
  static bool EndScreenShowing(const runtime::Screen& screen);

  // Called while the title waits for its key, while help does and while a round's end screen
  // does, before the player presses one. A false from onRoundEnd ends the run.
  std::function<void()> onTitle;
  std::function<void()> onHelp;
  std::function<bool()> onRoundEnd;

  float Rights() const { return rights_; }
  float Wrongs() const { return wrongs_; }
  int Helps() const { return helps_; }
  int HelpsClosed() const { return helpsClosed_; }
  Move LastMove() const { return lastMove_; }
  // Per question number (slot 0 unused), the record answered right under it, else 0: what the
  // game's asked list should hold.
  const std::vector<int>& ExpectedSlots() const { return expectedSlots_; }

 private:
  bool Decide();

  runtime::HeadlessPlatform& headless_;
  runtime::Runtime& rt_;
  game::GameState& state_;
  Plan plan_;
  float rights_ = 0;
  float wrongs_ = 0;
  int helps_ = 0;
  int helpsClosed_ = 0;
  Move lastMove_ = Move::kOwnKeys;
  std::vector<int> expectedSlots_{0};
};

}  // namespace quelb::testing_support

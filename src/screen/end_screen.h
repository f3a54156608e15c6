// The end screen of a round: the final score, the best score of the pack at that round length, and
// the prompt for another round.
#pragma once

#include <optional>
#include <string>

#include "runtime/runtime.h"

namespace quelb::screen {

// The row from which the end screen's prompt waits for a key, and its text.
inline constexpr int kEndPromptRow = 24;
inline constexpr std::string_view kEndPromptText = "Press a key for another round...";

struct BestShown {
  int correct = 0;
  int answered = 0;
};

struct EndScreenFacts {
  float correctCount = 0;
  float answeredCount = 0;
  int roundLength = 0;     // questions in the round
  int lengthAskedFor = 0;  // more than roundLength when the pack has fewer questions
  bool scoresKept = true;  // false: a store that cannot be read or written
  std::optional<BestShown> best;
};

// "Number correct: 3 out of 5 (60 %)", the final score as one line of text; without the share
// while nothing was answered.
std::string FinalScoreLine(float correctCount, float answeredCount);

// "Best: 8 out of 10 (80%)", as the end screen shows a best score.
std::string BestScoreText(int correct, int answered);

// Clears the screen and shows the round's end; the rows it fills are 2, 7, 9 (a short pack), 13,
// 15, 17 and kEndPromptRow.
void ShowEndScreen(runtime::Runtime& rt, const EndScreenFacts& facts);

}  // namespace quelb::screen

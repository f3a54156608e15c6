// The title and score panel drawn at the top of every question.
#pragma once

#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace quelb::screen {

inline constexpr std::string_view kNumberCorrectText = "Number correct:";
inline constexpr std::string_view kOutOfText = "out of";
// Where the score line starts, at the bottom of the question screen.
inline constexpr int kScoreRow = 25;
inline constexpr int kScoreColumn = 26;

// The score line as the panel prints it from kScoreRow, kScoreColumn: "Number correct: 3 out of 5
// ".
std::string ScoreLineText(float correctCount, float answeredCount);

// The share of right answers the panel shows under the left picture, rounded down: 2 of 3 is 66.
// `rightCount` + `wrongCount` must be above 0.
float RightPercent(float rightCount, float wrongCount);

// The two counts of the score line, as an announcement carries them.
runtime::AnnouncedFacts ScoreFacts(float correctCount, float answeredCount);

// The score in words, as a screen reader says it after a verdict: "2 out of 3, 66 percent right"
// (the percentage is left out while nothing is answered).
std::string ScoreWords(float correctCount, float answeredCount);

// The percentages the panel keeps from one call to the next, for the whole run.
struct ScorePanelMemory {
  float leftPercent = 0;
  float rightPercent = 0;
};

// Reads the four counters; computes the percentages anew (into `kept`) only when `percentReady` is
// 1, and then sets it to 1.
void ShowScorePanel(runtime::Runtime& rt, ScorePanelMemory& kept, const float& rightCount,
                    const float& wrongCount, float& percentReady, const float& correctCount,
                    const float& answeredCount);

}  // namespace quelb::screen

// The title and score panel drawn at the top of every question.
#pragma once

#include "runtime/runtime.h"

namespace quelb::screen {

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

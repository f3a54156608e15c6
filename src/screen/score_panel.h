// The title and score panel drawn at the top of every question.
#pragma once

#include "runtime/runtime.h"

namespace quelb::screen {

// The percentages the panel keeps from one call to the next, for the whole run.
struct ScorePanelMemory {
  float leftPercent = 0;
  float rightPercent = 0;
};

void ShowScorePanel(runtime::Runtime& rt, ScorePanelMemory& kept, float& rightCount,
                    float& wrongCount, float& percentReady, float& correctCount,
                    float& answeredCount);

}  // namespace quelb::screen

// Placeholder until the panel lands.
#include "screen/score_panel.h"

namespace quelb::screen {

void ShowScorePanel(runtime::Runtime& rt, ScorePanelMemory& kept, float& rightCount,
                    float& wrongCount, float& percentReady, float& correctCount,
                    float& answeredCount) {
  (void)rt, (void)kept, (void)rightCount, (void)wrongCount, (void)correctCount, (void)answeredCount;
  percentReady = 1;
}

}  // namespace quelb::screen

// Feedback after an answer: the score counters, the option rows erased, a picture flashed, a pause.
#pragma once

#include "runtime/runtime.h"

namespace quelb::answers {

// The columns of rows 13, 15 and 17 that the feedback erases: every option line with its letter and
// all of the entry line lie within them.
inline constexpr int kAnswerAreaFirstColumn = 23;
inline constexpr int kAnswerAreaLastColumn = 53;

void ReportCorrect(runtime::Runtime& rt, int kind, float& correctCount, float& answeredCount,
                   float& rightCount);
void ReportWrong(runtime::Runtime& rt, int chosenOption, float& wrongCount, float& answeredCount);
void FlashPicture(runtime::Runtime& rt, int attribute);

}  // namespace quelb::answers

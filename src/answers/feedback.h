// Feedback after an answer: the score counters, the option rows erased, a picture flashed, a pause.
#pragma once

#include "runtime/runtime.h"

namespace quelb::answers {

void ReportCorrect(runtime::Runtime& rt, int kind, float& correctCount, float& answeredCount,
                   float& rightCount);
void ReportWrong(runtime::Runtime& rt, int chosenOption, float& wrongCount, float& answeredCount);
void FlashPicture(runtime::Runtime& rt, int attribute);

}  // namespace quelb::answers

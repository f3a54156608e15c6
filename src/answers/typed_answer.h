// Typed answers: the line editor on row 15, the normalisation of the text and its judging against one
// accepted answer.
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace quelb::answers {

void AskTypedAnswer(runtime::Runtime& rt, std::string& acceptedAnswer, int& answerCorrect,
                    std::string& typedAnswer, int& tryNextAnswer);

}  // namespace quelb::answers

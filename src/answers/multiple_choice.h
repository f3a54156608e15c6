// Multiple choice: options A, B and C revealed one by one, then the player's letter.
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace quelb::answers {

void AskMultipleChoice(runtime::Runtime& rt, const std::string& optionText1,
                       const std::string& optionText2, const std::string& optionText3,
                       int correctOption, int optionColumn1, int optionColumn2, int optionColumn3,
                       int& answerCorrect, int& chosenOption);

}  // namespace quelb::answers

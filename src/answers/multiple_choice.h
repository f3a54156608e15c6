// Multiple choice: options A, B and C revealed one by one, then the player's letter.
#pragma once

#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace quelb::answers {

// An option's letter stands this many columns left of its text.
inline constexpr int kOptionLabelOffset = 3;

// Prints an option line: its letter in colour 1, three columns left of its text in colour 3.
void PrintOptionLine(runtime::Runtime& rt, int row, std::string_view label, std::string_view text,
                     int textColumn);

// The column at which an option's text starts: centred on the 80 columns, rounded down.
int OptionTextColumn(std::string_view optionText);

void AskMultipleChoice(runtime::Runtime& rt, const std::string& optionText1,
                       const std::string& optionText2, const std::string& optionText3,
                       int correctOption, int optionColumn1, int optionColumn2, int optionColumn3,
                       int& answerCorrect, int& chosenOption);

}  // namespace quelb::answers

// Multiple choice: the three options appear one by one, then only A, B or C ends the wait.
#include "answers/multiple_choice.h"

#include <cmath>

namespace quelb::answers {

namespace {

void ShowOption(runtime::Runtime& rt, int row, std::string_view label, const std::string& text,
                int textColumn) {
  PrintOptionLine(rt, row, label, text, textColumn);
  rt.NewLine();
  rt.Announce(runtime::AnnouncementKind::kOption, runtime::ScreenArea{row, row, textColumn - 3});
}

// 1, 2 or 3 for the option letter in either case; 0 for every other key, extended keys included.
int OptionOfKey(const std::string& key) {
  if (key == "A" || key == "a") return 1;
  if (key == "B" || key == "b") return 2;
  if (key == "C" || key == "c") return 3;
  return 0;
}

}  // namespace

// The label stands three columns left of the option text, with two untouched cells between.
void PrintOptionLine(runtime::Runtime& rt, int row, std::string_view label, std::string_view text,
                     int textColumn) {
  rt.MoveCursor(row, textColumn - kOptionLabelOffset);
  rt.SetTextColour(1);
  rt.PrintText(label);
  rt.SetTextColour(3);
  rt.MoveCursor(row, textColumn);
  rt.PrintText(text);
}

int OptionTextColumn(std::string_view optionText) {
  return static_cast<int>(std::floor(
      (static_cast<double>(runtime::kTextColumns) - runtime::TextCells(optionText)) / 2.0));
}

void AskMultipleChoice(runtime::Runtime& rt, const std::string& optionText1,
                       const std::string& optionText2, const std::string& optionText3,
                       int correctOption, int optionColumn1, int optionColumn2, int optionColumn3,
                       int& answerCorrect, int& chosenOption) {
  rt.Wait(1);
  ShowOption(rt, 13, "A", optionText1, optionColumn1);
  rt.Wait(0.75);
  ShowOption(rt, 15, "B", optionText2, optionColumn2);
  rt.Wait(0.75);
  ShowOption(rt, 17, "C", optionText3, optionColumn3);
  rt.EnableHotKey(runtime::HotKey::kHelp);
  rt.Announce(runtime::AnnouncementKind::kAwaitingChoice);
  for (;;) {
    rt.ReadKey();  // a key pressed while the options appeared, or after a beep, is thrown away
    std::string key;
    while (key.empty()) {
      rt.WaitForKey();
      key = rt.ReadKey();
    }
    if (const int option = OptionOfKey(key); option != 0) {
      chosenOption = option;
      if (chosenOption == correctOption) answerCorrect = 1;
      return;
    }
    rt.Tone(200, 1);
  }
}

}  // namespace quelb::answers

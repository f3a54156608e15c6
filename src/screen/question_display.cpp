// Placeholder until the question display lands.
#include "screen/question_display.h"

namespace quelb::screen {

void ShowQuestion(runtime::Runtime& rt, const std::string& questionText) {
  rt.MoveCursor(7, 1);
  rt.SetTextColour(2);
  rt.PrintText(questionText);
}

}  // namespace quelb::screen

// Placeholders until the answer procedures land.
#include "answers/feedback.h"
#include "answers/multiple_choice.h"
#include "answers/typed_answer.h"

namespace quelb::answers {

// Compares one accepted answer per call. A mismatch sets tryNextAnswer to 1, so the next call
// skips the keyboard and tests the kept typedAnswer against another accepted answer. answerCorrect
// is only ever raised to 1, so the caller must clear it beforehand.
void AskTypedAnswer(runtime::Runtime& rt, std::string& acceptedAnswer, int& answerCorrect,
                    std::string& typedAnswer, int& tryNextAnswer) {
  if (tryNextAnswer == 1) {
    tryNextAnswer = 0;
  } else {
    rt.EnableHotKey(1);
    typedAnswer.clear();
    // Drops a key already waiting, so it doesn't become part of the answer.
    rt.ReadKey();
    for (;;) {
      std::string key;
      while (key.empty()) {
        rt.WaitForKey();
        key = rt.ReadKey();
      }
      if (key == "\r") break;
      typedAnswer += key;
    }
    typedAnswer = runtime::UpperCase(typedAnswer);
  }
  // The typed text is upper case by now, so acceptedAnswer must be too.
  if (typedAnswer == acceptedAnswer) {
    answerCorrect = 1;
    return;
  }
  tryNextAnswer = 1;
}

void AskMultipleChoice(runtime::Runtime& rt, const std::string&, const std::string&,
                       const std::string&, int correctOption, int, int, int, int& answerCorrect,
                       int& chosenOption) {
  rt.EnableHotKey(1);
  rt.ReadKey();
  for (;;) {
    std::string key;
    while (key.empty()) {
      rt.WaitForKey();
      key = rt.ReadKey();
    }
    // Any other key starts a fresh wait and leaves chosenOption unchanged.
    if (key == "a" || key == "A") chosenOption = 1;
    else if (key == "b" || key == "B") chosenOption = 2;
    else if (key == "c" || key == "C") chosenOption = 3;
    else continue;
    if (chosenOption == correctOption) answerCorrect = 1;
    return;
  }
}

void ReportCorrect(runtime::Runtime& rt, int, float& correctCount, float& answeredCount,
                   float& rightCount) {
  ++correctCount, ++answeredCount, ++rightCount;
  rt.Wait(1.4);
}

// Leaves the correct count alone; only the wrong and answered totals rise.
void ReportWrong(runtime::Runtime& rt, int, float& wrongCount, float& answeredCount) {
  ++wrongCount, ++answeredCount;
  rt.Wait(1.4);
}

void FlashPicture(runtime::Runtime&, int) {}

}  // namespace quelb::answers

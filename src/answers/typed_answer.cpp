// The typed-answer entry line: the text a player types on row 15, handed to the judge when Enter
// ends it.
#include "answers/typed_answer.h"

#include "runtime/game_text.h"
#include "runtime/unicode.h"

namespace quelb::answers {

namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr int kEntryRow = 15;
constexpr std::string_view kOpenMarker = "\xC2\xAB";   // left guillemet
constexpr std::string_view kCloseMarker = "\xC2\xBB";  // right guillemet

// The line centred on its text: " «", the text, "» ". Each key moves an end by at most one column,
// so the outer blanks wipe the markers of the previous drawing.
void DrawEntryLine(runtime::Runtime& rt, const std::string& typedAnswer) {
  const int length = runtime::TextCells(typedAnswer);
  const int column =
      (runtime::kTextColumns - length) / 2 - 2;  // a whole column, the odd half to the left
  rt.MoveCursor(kEntryRow, column);
  rt.SetTextColour(1);
  rt.PrintText(" " + std::string(kOpenMarker));
  rt.SetTextColour(3);
  rt.PrintText(typedAnswer);
  rt.SetTextColour(1);
  rt.PrintText(std::string(kCloseMarker) + " ");
  rt.SetTextColour(3);
  rt.Announce(runtime::AnnouncementKind::kEntryLine, typedAnswer);
}

void EditEntryLine(runtime::Runtime& rt, std::string& typedAnswer) {
  rt.SetTextColour(1);
  rt.MoveCursor(kEntryRow, 39);
  rt.PrintText(std::string(kOpenMarker) + std::string(kCloseMarker));
  rt.EnableHotKey(runtime::HotKey::kHelp);
  rt.Announce(runtime::AnnouncementKind::kAwaitingTypedAnswer);
  typedAnswer.clear();
  rt.ReadKey();  // a key left waiting (the one that closed a screen before) is not part of the text
  for (bool finished = false; !finished;) {
    std::string key;
    while (key.empty()) {
      rt.WaitForKey();
      key = rt.ReadKey();
    }
    if (key.size() == 1 && key[0] == kBackspace) {
      typedAnswer.resize(runtime::LastUnitStart(typedAnswer));
    } else if (key.size() == 1 && key[0] == kEnter) {
      finished = true;
    } else if (runtime::TextCells(typedAnswer) < static_cast<int>(kEntryLimit)) {
      typedAnswer += key;  // an extended key adds both of its characters
    }
    DrawEntryLine(rt, typedAnswer);
  }
}

}  // namespace

void AskTypedAnswer(runtime::Runtime& rt, const std::string& acceptedAnswer, int& answerCorrect,
                    std::string& typedAnswer, int& tryNextAnswer, Judge judge) {
  if (tryNextAnswer == 1) {
    tryNextAnswer = 0;  // a follow-up call: the text of the first call is compared again
  } else {
    EditEntryLine(rt, typedAnswer);
    typedAnswer = StripArticles(runtime::ToNfc(typedAnswer));
  }
  typedAnswer =
      rt.PackText() ? runtime::UnicodeUpperCase(typedAnswer) : runtime::UpperCase(typedAnswer);
  switch (JudgeTypedAnswer(typedAnswer, acceptedAnswer, judge)) {
    case Judgement::kExact:
      answerCorrect = 1;
      return;
    case Judgement::kNear:
      answerCorrect = 1;
      tryNextAnswer = 1;
      return;
    case Judgement::kNoMatch:
      tryNextAnswer = 1;
      return;
  }
}

}  // namespace quelb::answers

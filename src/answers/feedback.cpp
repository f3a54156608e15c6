// Feedback after an answer: the counters, the option rows that go, and the flash of one picture.
#include "answers/feedback.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "answers/multiple_choice.h"
#include "answers/typed_answer.h"
#include "screen/score_panel.h"

namespace quelb::answers {

namespace {

constexpr int kLeftPictureAttribute = 5;
constexpr int kRightPictureAttribute = 7;
constexpr int kRestingColour = 4;  // red: both pictures at rest
constexpr std::string_view kLabel = "Answer: ";
constexpr std::array<std::string_view, 3> kOptionLetters = {"A", "B", "C"};

void BlankRow(runtime::Runtime& rt, int row) {
  rt.MoveCursor(row, kAnswerAreaFirstColumn);
  rt.PrintText(std::string(kAnswerAreaLastColumn - kAnswerAreaFirstColumn + 1, ' '));
}

// Keeps the row of option `kept` (1 = A on row 13, 2 = B on 15, 3 = C on 17) and blanks the other
// two; any other value blanks nothing.
void KeepOnlyOptionRow(runtime::Runtime& rt, int kept) {
  switch (kept) {
    case 1:
      BlankRow(rt, 15);
      BlankRow(rt, 17);
      break;
    case 2:
      BlankRow(rt, 13);
      BlankRow(rt, 17);
      break;
    case 3:
      BlankRow(rt, 13);
      BlankRow(rt, 15);
      break;
    default:
      break;
  }
}

}  // namespace

void ReportCorrect(runtime::Runtime& rt, int kind, float& correctCount, float& answeredCount,
                   float& rightCount, FlashStyle flash) {
  correctCount += 1;
  answeredCount += 1;
  rightCount += 1;
  rt.Announce(runtime::AnnouncementKind::kVerdictRight);
  rt.Announce(
      runtime::AnnouncementKind::kScore,
      [&] { return screen::ScoreWords(correctCount, answeredCount); },
      screen::ScoreFacts(correctCount, answeredCount));
  // A typed answer (kind 0) clears its entry line on row 15 as option A's row stays.
  KeepOnlyOptionRow(rt, kind == 0 ? 1 : kind);
  FlashPicture(rt, kLeftPictureAttribute, flash);
  rt.Wait(1.4);
}

void ReportWrong(runtime::Runtime& rt, int chosenOption, float& wrongCount, float& answeredCount,
                 FlashStyle flash, const std::optional<RightAnswer>& rightAnswer) {
  wrongCount += 1;
  answeredCount += 1;
  rt.Announce(runtime::AnnouncementKind::kVerdictWrong);
  // The right answer is said with the verdict, before the score, so a listener hears it first
  // and the next question is not held up behind it.
  if (rightAnswer) {
    rt.Announce(runtime::AnnouncementKind::kRightAnswer, RightAnswerWords(*rightAnswer));
  }
  // Every answer not wrong was right.
  rt.Announce(
      runtime::AnnouncementKind::kScore,
      [&] { return screen::ScoreWords(answeredCount - wrongCount, answeredCount); },
      screen::ScoreFacts(answeredCount - wrongCount, answeredCount));
  // The wrong choice stays; with no option chosen (a typed answer) the entry line stays.
  KeepOnlyOptionRow(rt, chosenOption);
  if (rightAnswer) ShowRightAnswer(rt, *rightAnswer);
  FlashPicture(rt, kRightPictureAttribute, flash);
  rt.Wait(1.4);
}

// Eight cycles of light blue-grey, light grey and red, one clock tick each: 24 ticks, ending at
// rest. The calm flash waits the same 24 ticks but changes colour only every 8, so it changes three
// times in about 1.3 seconds.
void FlashPicture(runtime::Runtime& rt, int attribute, FlashStyle style) {
  constexpr std::array<int, 3> kColours = {15, 7, kRestingColour};
  constexpr int kCycles = 8;
  for (int step = 0; step < kCycles * static_cast<int>(kColours.size()); ++step) {
    if (style == FlashStyle::kFull) {
      rt.SetPalette(attribute, kColours[step % kColours.size()]);
    } else if (step % kCycles == 0) {
      rt.SetPalette(attribute, kColours[step / kCycles]);
    }
    rt.Wait(0.05);
  }
}

// A right option comes back on its own row, as the question showed it. A typed question's first
// accepted answer goes on row 17, "Answer:" in the labels' colour and the answer in the text's,
// centred within the columns the next question blanks.
void ShowRightAnswer(runtime::Runtime& rt, const RightAnswer& rightAnswer) {
  if (rightAnswer.kind >= 1 && rightAnswer.kind <= 3) {
    PrintOptionLine(rt, 11 + 2 * rightAnswer.kind, kOptionLetters[rightAnswer.kind - 1],
                    rightAnswer.text, rightAnswer.column);
    return;
  }
  const std::string answer(runtime::CellPrefix(rightAnswer.text, kEntryLimit));
  const int width = static_cast<int>(kLabel.size()) + runtime::TextCells(answer);
  const int column =
      std::min((runtime::kTextColumns - width) / 2, kRightAnswerLastColumn + 1 - width);
  rt.MoveCursor(kRightAnswerRow, std::max(column, kRightAnswerFirstColumn));
  rt.SetTextColour(1);
  rt.PrintText(kLabel);
  rt.SetTextColour(3);
  rt.PrintText(answer);
}

std::string RightAnswerWords(const RightAnswer& rightAnswer) {
  if (rightAnswer.kind >= 1 && rightAnswer.kind <= 3) {
    return std::string(kLabel) + std::string(kOptionLetters[rightAnswer.kind - 1]) + ". " +
           rightAnswer.text;
  }
  return std::string(kLabel) + rightAnswer.text.substr(0, kEntryLimit);
}

}  // namespace quelb::answers

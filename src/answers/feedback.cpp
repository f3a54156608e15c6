// Feedback after an answer: the counters, the option rows that go, and the flash of one picture.
#include "answers/feedback.h"

#include <string>

#include "screen/score_panel.h"

namespace quelb::answers {

namespace {

constexpr int kLeftPictureAttribute = 5;
constexpr int kRightPictureAttribute = 7;
constexpr int kRestingColour = 4;  // red: both pictures at rest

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
                   float& rightCount) {
  correctCount += 1;
  answeredCount += 1;
  rightCount += 1;
  rt.Announce(runtime::AnnouncementKind::kVerdictRight);
  rt.Announce(runtime::AnnouncementKind::kScore,
              [&] { return screen::ScoreLineText(correctCount, answeredCount); });
  // A typed answer (kind 0) clears its entry line on row 15 as option A's row stays.
  KeepOnlyOptionRow(rt, kind == 0 ? 1 : kind);
  FlashPicture(rt, kLeftPictureAttribute);
  rt.Wait(1.4);
}

void ReportWrong(runtime::Runtime& rt, int chosenOption, float& wrongCount, float& answeredCount) {
  wrongCount += 1;
  answeredCount += 1;
  rt.Announce(runtime::AnnouncementKind::kVerdictWrong);
  rt.Announce(runtime::AnnouncementKind::kScore,  // every answer not wrong was right
              [&] { return screen::ScoreLineText(answeredCount - wrongCount, answeredCount); });
  // The wrong choice stays; with no option chosen (a typed answer) the entry line stays.
  KeepOnlyOptionRow(rt, chosenOption);
  FlashPicture(rt, kRightPictureAttribute);
  rt.Wait(1.4);
}

// Eight cycles of light blue-grey, light grey and red, one clock tick each: 24 ticks, ending at
// rest.
void FlashPicture(runtime::Runtime& rt, int attribute) {
  for (int cycle = 0; cycle < 8; ++cycle) {
    for (const int colour : {15, 7, kRestingColour}) {
      rt.SetPalette(attribute, colour);
      rt.Wait(0.05);
    }
  }
}

}  // namespace quelb::answers

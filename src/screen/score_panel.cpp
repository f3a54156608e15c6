// The title and score panel: blanks the question and answer areas, then shows the title, the score
// line and the shares of right and wrong answers under the two pictures.
#include "screen/score_panel.h"

#include <cmath>
#include <string>

namespace quelb::screen {
namespace {

void Blank(runtime::Runtime& rt, int row, int column, int width) {
  rt.MoveCursor(row, column);
  rt.PrintText(std::string(static_cast<size_t>(width), ' '));
}

// Prints " n% " from `column`: the "% " goes over the trailing blank of the number, and its own
// blank erases the cell a longer earlier value may have left.
void ShowPercent(runtime::Runtime& rt, int column, float percent) {
  rt.MoveCursor(19, column);
  rt.PrintNumber(percent);
  rt.MoveCursor(19, rt.CursorColumn() - 1);
  rt.PrintText("% ");
}

// A count as plain digits, without the blanks the screen prints around a number.
std::string CountText(float count) {
  std::string text = runtime::NumberText(count);
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string ScoreLineText(float correctCount, float answeredCount) {
  std::string line(kNumberCorrectText);
  line += runtime::NumberText(correctCount);
  line += kOutOfText;
  line += runtime::NumberText(answeredCount);
  return line;
}

float RightPercent(float rightCount, float wrongCount) {
  // In double, 100 x right / total is exact wherever it is a whole number (53 of 100 gives 53,
  // not 52.999...), so rounding down never loses one.
  const double total = static_cast<double>(rightCount) + static_cast<double>(wrongCount);
  return static_cast<float>(std::floor(100.0 * rightCount / total));
}

runtime::AnnouncedFacts ScoreFacts(float correctCount, float answeredCount) {
  return runtime::AnnouncedFacts::OfScore(
      {static_cast<int>(correctCount), static_cast<int>(answeredCount)});
}

std::string ScoreWords(float correctCount, float answeredCount) {
  std::string words = CountText(correctCount) + " out of " + CountText(answeredCount);
  if (answeredCount > 0) {
    words += ", " + CountText(RightPercent(correctCount, answeredCount - correctCount)) +
             " percent right";
  }
  return words;
}

void ShowScorePanel(runtime::Runtime& rt, ScorePanelMemory& kept, const float& rightCount,
                    const float& wrongCount, float& percentReady, const float& correctCount,
                    const float& answeredCount) {
  // Answer area; row 15 up to column 55 also clips the left edge of the right picture.
  for (const int row : {13, 15, 17}) Blank(rt, row, 22, 34);
  // Question area.
  for (const int row : {7, 8, 9}) Blank(rt, row, 1, 78);
  Blank(rt, 10, 1, 77);

  rt.MoveCursor(2, 32);
  rt.SetTextColour(6);
  rt.PrintText("THE QUELB TRIVIA");

  // The score line is never blanked: the counts only grow, so each print covers the last.
  rt.MoveCursor(kScoreRow, kScoreColumn);
  rt.SetTextColour(6);
  rt.PrintText(kNumberCorrectText);
  rt.SetTextColour(4);
  rt.PrintNumber(correctCount);
  rt.SetTextColour(6);
  rt.PrintText(kOutOfText);
  rt.SetTextColour(4);
  rt.PrintNumber(answeredCount);

  if (percentReady == 1) {
    // The callers never ask with no answers; if they did, the kept shares stay.
    if (static_cast<double>(rightCount) + static_cast<double>(wrongCount) != 0) {
      kept.leftPercent = RightPercent(rightCount, wrongCount);
      kept.rightPercent = 100 - kept.leftPercent;
    }
  }
  percentReady = 1;

  // Still in colour 4 from the score line.
  ShowPercent(rt, 16, kept.leftPercent);
  ShowPercent(rt, 57, kept.rightPercent);
}

}  // namespace quelb::screen

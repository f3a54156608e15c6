// The end screen, in the colours of the question screen: the title in 6, the score line in 6 and
// 4 as the panel prints it, the prompt in 12 as on the title screen.
#include "screen/end_screen.h"

#include "screen/score_panel.h"

namespace quelb::screen {

namespace {

// The column from which `length` characters stand centred, as the options are centred.
int CentredColumn(size_t length) {
  return static_cast<int>((runtime::kTextColumns - static_cast<int>(length)) / 2);
}

void PrintCentred(runtime::Runtime& rt, int row, int colour, const std::string& text) {
  rt.MoveCursor(row, CentredColumn(text.size()));
  rt.SetTextColour(colour);
  rt.PrintText(text);
}

std::string Count(float count) {
  return std::to_string(static_cast<long>(count));
}

std::string Questions(int count) {
  return std::to_string(count) + (count == 1 ? " question" : " questions");
}

}  // namespace

std::string FinalScoreLine(float correctCount, float answeredCount) {
  std::string line = std::string(kNumberCorrectText) + " " + Count(correctCount) + " " +
                     std::string(kOutOfText) + " " + Count(answeredCount);
  if (answeredCount > 0) {
    line += " (" + Count(RightPercent(correctCount, answeredCount - correctCount)) + " %)";
  }
  return line;
}

std::string BestScoreText(int correct, int answered) {
  const auto right = static_cast<float>(correct);
  const auto total = static_cast<float>(answered);
  std::string best = "Best: " + Count(right) + " out of " + Count(total);
  if (answered > 0) best += " (" + Count(RightPercent(right, total - right)) + "%)";
  return best;
}

void ShowEndScreen(runtime::Runtime& rt, const EndScreenFacts& facts) {
  rt.ClearScreen();
  rt.MoveCursor(2, 32);
  rt.SetTextColour(6);
  rt.PrintText("THE QUELB TRIVIA");
  PrintCentred(rt, 7, 2, "End of the round");
  if (facts.lengthAskedFor > facts.roundLength) {
    PrintCentred(rt, 9, 1,
                 "The pack has only " + Questions(facts.roundLength) + ", so the round had " +
                     std::to_string(facts.roundLength) + ".");
  }

  // The score line as the panel prints it, its trailing blank left out of the centring.
  const std::string line = ScoreLineText(facts.correctCount, facts.answeredCount);
  rt.MoveCursor(13, CentredColumn(line.size() - 1));
  rt.SetTextColour(6);
  rt.PrintText(kNumberCorrectText);
  rt.SetTextColour(4);
  rt.PrintNumber(facts.correctCount);
  rt.SetTextColour(6);
  rt.PrintText(kOutOfText);
  rt.SetTextColour(4);
  rt.PrintNumber(facts.answeredCount);

  if (facts.answeredCount > 0) {
    const float right = RightPercent(facts.correctCount, facts.answeredCount - facts.correctCount);
    PrintCentred(rt, 15, 4, Count(right) + "% right, " + Count(100 - right) + "% wrong");
  }
  if (!facts.scoresKept) {
    PrintCentred(rt, 17, 8, "Best scores are not kept");
  } else if (facts.best) {
    PrintCentred(rt, 17, 3, BestScoreText(facts.best->correct, facts.best->answered));
  }
  PrintCentred(rt, kEndPromptRow, 12, std::string(kEndPromptText));
}

}  // namespace quelb::screen

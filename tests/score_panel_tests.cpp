// The score panel: blanking, title, score line and the two kept percentages.
#include <gtest/gtest.h>

#include <string>

#include "runtime/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "screen/score_panel.h"

namespace quelb::screen {
namespace {

struct Counts {
  float right = 0;
  float wrong = 0;
};

// A fresh screen and the caller's score variables.
struct PanelRig {
  runtime::HeadlessPlatform platform;
  runtime::Runtime rt{platform};
  ScorePanelMemory kept;
  float rightCount = 0;
  float wrongCount = 0;
  float percentReady = 0;
  float correctCount = 0;
  float answeredCount = 0;

  // One panel call after `counts` answers, as the question loop makes it (percentReady already 1).
  void ShowAfter(Counts counts) {
    rightCount = correctCount = counts.right;
    wrongCount = counts.wrong;
    answeredCount = counts.right + counts.wrong;
    Show();
  }
  void Show() {
    ShowScorePanel(rt, kept, rightCount, wrongCount, percentReady, correctCount, answeredCount);
  }

  // Every cell of the run from `column` holds `text` in `colour`.
  void ExpectCells(int row, int column, const std::string& text, int colour) {
    EXPECT_EQ(rt.GetScreen().CellText(row, column, static_cast<int>(text.size())), text)
        << "row " << row << " column " << column;
    for (size_t i = 0; i < text.size(); ++i) {
      EXPECT_EQ(rt.GetScreen().Cell(row, column + static_cast<int>(i)).colour, colour)
          << "row " << row << " column " << column + static_cast<int>(i);
    }
  }
  // No pixel of the cell is lit.
  bool CellDark(int row, int column) {
    for (int y = (row - 1) * runtime::kCellHeight; y < row * runtime::kCellHeight; ++y) {
      for (int x = (column - 1) * runtime::kCellWidth; x < column * runtime::kCellWidth; ++x) {
        if (rt.GetScreen().Pixel(x, y) != 0) return false;
      }
    }
    return true;
  }
};

struct ScorePanel : ::testing::Test, PanelRig {};

TEST_F(ScorePanel, FirstCallShowsTitleScoreLineAndZeroPercent) {
  Show();
  ExpectCells(2, 32, "THE QUELB TRIVIA", 6);
  ExpectCells(25, 26, "Number correct:", 6);
  ExpectCells(25, 41, " 0 ", 4);
  ExpectCells(25, 44, "out of", 6);
  ExpectCells(25, 50, " 0 ", 4);
  ExpectCells(19, 16, " 0% ", 4);
  ExpectCells(19, 57, " 0% ", 4);
  EXPECT_EQ(rt.GetScreen().Cell(19, 20).colour, 0) << "the left field ends at column 19";
  EXPECT_EQ(rt.GetScreen().Cell(19, 61).colour, 0) << "the right field ends at column 60";
  EXPECT_EQ(percentReady, 1);
  EXPECT_EQ(kept.leftPercent, 0);
  EXPECT_EQ(kept.rightPercent, 0);
}

TEST_F(ScorePanel, ScoreLineShowsTheCounts) {
  percentReady = 1;
  ShowAfter({3, 2});
  ExpectCells(25, 26, "Number correct:", 6);
  ExpectCells(25, 41, " 3 ", 4);
  ExpectCells(25, 44, "out of", 6);
  ExpectCells(25, 50, " 5 ", 4);
}

// The shares shown, and the score as a screen reader says it after the verdict: the same figure.
TEST(ScorePanelPercent, ComputedExactlyAndRoundedDownAndSaidInWords) {
  const struct {
    Counts counts;
    float left;
    const char* leftField;   // from column 16
    const char* rightField;  // from column 57
    const char* words;
  } cases[] = {
      {{1, 0}, 100, " 100% ", " 0% ", "1 out of 1, 100 percent right"},
      {{0, 1}, 0, " 0% ", " 100% ", "0 out of 1, 0 percent right"},
      {{1, 2}, 33, " 33% ", " 67% ", "1 out of 3, 33 percent right"},
      {{2, 1}, 66, " 66% ", " 34% ", "2 out of 3, 66 percent right"},
      {{53, 47}, 53, " 53% ", " 47% ", "53 out of 100, 53 percent right"},
      {{1, 99}, 1, " 1% ", " 99% ", "1 out of 100, 1 percent right"},
      {{99, 1}, 99, " 99% ", " 1% ", "99 out of 100, 99 percent right"},
      {{7, 93}, 7, " 7% ", " 93% ", "7 out of 100, 7 percent right"},
  };
  for (const auto& c : cases) {
    PanelRig f;
    f.percentReady = 1;
    f.ShowAfter(c.counts);
    SCOPED_TRACE(testing::Message() << c.counts.right << " right, " << c.counts.wrong << " wrong");
    EXPECT_EQ(f.kept.leftPercent, c.left);
    EXPECT_EQ(f.kept.rightPercent, 100 - c.left);
    f.ExpectCells(19, 16, c.leftField, 4);
    f.ExpectCells(19, 57, c.rightField, 4);
    EXPECT_EQ(ScoreWords(c.counts.right, c.counts.right + c.counts.wrong), c.words);
  }
  EXPECT_EQ(ScoreWords(0, 0), "0 out of 0") << "no share before the first answer";
}

TEST_F(ScorePanel, NotReadyShowsTheKeptPercentages) {
  percentReady = 1;
  ShowAfter({1, 2});
  percentReady = 0;
  ShowAfter({5, 0});
  EXPECT_EQ(kept.leftPercent, 33);
  EXPECT_EQ(kept.rightPercent, 67);
  ExpectCells(19, 16, " 33% ", 4);
  ExpectCells(19, 57, " 67% ", 4);
  ExpectCells(25, 41, " 5 ", 4);
  EXPECT_EQ(percentReady, 1);
}

TEST_F(ScorePanel, NoAnswersKeepsThePercentagesInsteadOfDividingByZero) {
  percentReady = 1;
  ShowAfter({0, 0});
  EXPECT_EQ(kept.leftPercent, 0);
  EXPECT_EQ(kept.rightPercent, 0);
  ExpectCells(19, 16, " 0% ", 4);
}

TEST(ScorePanelPercent, LosingADigitLeavesNoStrayCell) {
  const struct {
    Counts before, after;
    int column;         // of the field that shrinks
    const char* field;  // what the row shows from there, one cell past the longer field
  } cases[] = {
      {{1, 0}, {1, 1}, 16, " 50%  "},   // left 100 -> 50
      {{0, 1}, {1, 1}, 57, " 50%  "},   // right 100 -> 50
      {{1, 9}, {1, 10}, 16, " 9%  "},   // left 10 -> 9
      {{10, 1}, {11, 1}, 57, " 9%  "},  // right 10 -> 9
  };
  for (const auto& c : cases) {
    PanelRig f;
    f.percentReady = 1;
    f.ShowAfter(c.before);
    f.ShowAfter(c.after);
    SCOPED_TRACE(testing::Message() << "field at column " << c.column << " after " << c.after.right
                                    << "/" << c.after.wrong);
    const std::string field = c.field;
    EXPECT_EQ(f.rt.GetScreen().CellText(19, c.column, static_cast<int>(field.size())), field);
    const int last = c.column + static_cast<int>(field.size()) - 1;
    EXPECT_TRUE(f.CellDark(19, last - 1));
    EXPECT_TRUE(f.CellDark(19, last));
  }
}

TEST_F(ScorePanel, BlanksTheQuestionAndAnswerAreas) {
  rt.SetTextColour(2);
  for (int row = 7; row <= 10; ++row) {
    rt.MoveCursor(row, 1);
    rt.PrintText(std::string(80, 'Q'));
  }
  rt.SetTextColour(3);
  for (const int row : {13, 15, 17}) {
    rt.MoveCursor(row, 20);
    rt.PrintText(std::string(40, 'A'));
  }
  Show();
  for (int row = 7; row <= 9; ++row) {
    ExpectCells(row, 1, std::string(78, ' '), 3);  // spaces in the colour in effect then
    EXPECT_EQ(rt.GetScreen().CellText(row, 79, 2), "QQ");
    for (int column = 1; column <= 78; ++column) EXPECT_TRUE(CellDark(row, column));
  }
  EXPECT_EQ(rt.GetScreen().CellText(10, 77, 4), " QQQ");
  for (const int row : {13, 15, 17}) {
    EXPECT_EQ(rt.GetScreen().CellText(row, 20, 40), "AA" + std::string(34, ' ') + "AAAA");
    for (int column = 22; column <= 55; ++column) EXPECT_TRUE(CellDark(row, column));
  }
}

// The right picture is put at (420, 180); this one's left edge, at x 437, lies across rows 14 to 16
// (y 220-243). The blanked row 15 (y 224-239) reaches x 439, so it takes off three pixel columns
// there and leaves the rest.
TEST_F(ScorePanel, BlankingRow15ClipsTheLeftEdgeOfTheRightPicture) {
  const auto inPicture = [](int x, int y) { return x >= 437 && x <= 480 && y >= 220 && y <= 243; };
  for (int y = 180; y <= 280; ++y) {
    for (int x = 420; x <= 530; ++x) {
      if (inPicture(x, y)) rt.SetPixel(x, y, 7);
    }
  }
  Show();
  int erased = 0;
  for (int y = 180; y <= 280; ++y) {
    for (int x = 420; x <= 530; ++x) {
      if (inPicture(x, y) && rt.GetScreen().Pixel(x, y) == 0) {
        ++erased;
        EXPECT_TRUE(x >= 437 && x <= 439 && y >= 224 && y <= 239) << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(erased, 3 * 16);
}

// A hot-key handler between two steps may leave another colour behind; each print step sets its own
// position, and the percentages take colour 4 from the score line.
TEST_F(ScorePanel, HandlerBetweenStepsDoesNotMoveThePanel) {
  rt.DefineHotKey(runtime::HotKey::kSound, runtime::modifier::kShift, runtime::scan::kEsc);
  rt.OnHotKey(runtime::HotKey::kSound, [this] {
    rt.MoveCursor(22, 36);
    rt.SetTextColour(8);
    rt.PrintText("Sound on");
  });
  rt.EnableHotKey(runtime::HotKey::kSound);
  platform.PressAt(0, runtime::keys::ShiftEsc());
  Show();
  ExpectCells(22, 36, "Sound on", 8);
  ExpectCells(2, 32, "THE QUELB TRIVIA", 6);
  ExpectCells(25, 26, "Number correct:", 6);
  ExpectCells(19, 16, " 0% ", 4);
}

}  // namespace
}  // namespace quelb::screen

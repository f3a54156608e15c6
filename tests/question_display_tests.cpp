// The question typed out from row 7: centring, markers, line breaks and what is left on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "screen/question_display.h"

namespace quelb::screen {
namespace {

// `n` letters a, b, ..., z, a, ... with no space among them.
std::string Letters(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

struct Line {
  int row;
  int column;
  std::string text;
};

struct QuestionDisplay : ::testing::Test {
  runtime::HeadlessPlatform platform;
  runtime::Runtime rt{platform};

  // Rows 7 to 12 hold exactly `lines` in colour 2 and every other cell is as it was on the fresh
  // screen: no earlier, shorter print of a line has left anything behind.
  void ExpectOnlyLines(const std::vector<Line>& lines) {
    for (int row = 7; row <= 12; ++row) {
      std::string expected(runtime::kTextColumns, '\0');  // '\0': never printed
      for (const auto& line : lines) {
        if (line.row == row) expected.replace(line.column - 1, line.text.size(), line.text);
      }
      for (int column = 1; column <= runtime::kTextColumns; ++column) {
        const auto cell = rt.GetScreen().Cell(row, column);
        const char want = expected[column - 1];
        if (want == '\0') {
          EXPECT_EQ(cell.colour, 0) << "stray cell at row " << row << " column " << column;
        } else {
          EXPECT_EQ(static_cast<char>(cell.character), want)
              << "row " << row << " column " << column;
          EXPECT_EQ(cell.colour, 2) << "row " << row << " column " << column;
        }
      }
    }
  }
};

TEST_F(QuestionDisplay, EmptyTextPrintsNothing) {
  const auto generation = rt.GetScreen().Generation();
  ShowQuestion(rt, "");
  EXPECT_EQ(rt.GetScreen().Generation(), generation);
  EXPECT_EQ(rt.GetScreen().CursorRow(), 1);
  EXPECT_EQ(rt.GetScreen().CursorColumn(), 1);
}

TEST_F(QuestionDisplay, OneCharacterAtRow7Column40) {
  ShowQuestion(rt, "Q");
  ExpectOnlyLines({{7, 40, "Q"}});
}

TEST_F(QuestionDisplay, LineIsCentredRoundingHalfToEven) {
  const struct {
    int length;
    int column;
  } cases[] = {{1, 40}, {2, 39}, {3, 38}, {4, 38}, {5, 38}, {6, 37}, {7, 36}, {66, 7}, {72, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length);
    rt.ClearScreen();
    ShowQuestion(rt, Letters(c.length));
    ExpectOnlyLines({{7, c.column, Letters(c.length)}});
  }
}

TEST_F(QuestionDisplay, SpaceAfter66CharactersStartsTheNextRow) {
  ShowQuestion(rt, Letters(66) + " xyz");
  ExpectOnlyLines({{7, 7, Letters(66)}, {8, 38, " xyz"}});
}

TEST_F(QuestionDisplay, SpaceBefore66CharactersDoesNotBreak) {
  ShowQuestion(rt, Letters(65) + " xy");
  ExpectOnlyLines({{7, 6, Letters(65) + " xy"}});
}

TEST_F(QuestionDisplay, BothSpacesOfADoubleSpaceStartTheContinuation) {
  ShowQuestion(rt, Letters(66) + "  ab");
  ExpectOnlyLines({{7, 7, Letters(66)}, {8, 38, "  ab"}});
}

TEST_F(QuestionDisplay, FinalSpaceAtABreakLeavesOneSpaceOnTheNextRow) {
  ShowQuestion(rt, Letters(66) + " ");
  ExpectOnlyLines({{7, 7, Letters(66)}, {8, 40, " "}});
  EXPECT_EQ(rt.GetScreen().CursorRow(), 9);
}

TEST_F(QuestionDisplay, MarkersShowAsQuotesAndCommas) {
  ShowQuestion(rt, "^a^@b@@^^");
  ExpectOnlyLines({{7, 36, "\"a\",b,,\"\""}});
}

TEST_F(QuestionDisplay, MarkersCountAsOneCharacterAndNeverBreak) {
  // 66 characters, the last a marker, then a space: it breaks like any other 66-character line.
  ShowQuestion(rt, Letters(65) + "@ ^z^");
  ExpectOnlyLines({{7, 7, Letters(65) + ","}, {8, 38, " \"z\""}});
}

TEST_F(QuestionDisplay, WordIsNeverSplit) {
  // The space after 60 characters comes too early to break; the line then runs on to 73.
  ShowQuestion(rt, Letters(60) + " " + Letters(12) + " end");
  ExpectOnlyLines({{7, 4, Letters(60) + " " + Letters(12)}, {8, 38, " end"}});
}

TEST_F(QuestionDisplay, ThreeRowsThenColour2AndCursorBelow) {
  const std::string first = Letters(70);
  const std::string second = " " + Letters(67);
  const std::string third = " the end@ ^really^";
  ShowQuestion(rt, first + second + third);
  ExpectOnlyLines({{7, 5, first}, {8, 6, second}, {9, 31, " the end, \"really\""}});
  EXPECT_EQ(rt.GetScreen().TextColour(), 2);
  EXPECT_EQ(rt.GetScreen().CursorRow(), 10);
  EXPECT_EQ(rt.GetScreen().CursorColumn(), 1);
}

TEST_F(QuestionDisplay, LineLongerThan78StartsAtColumn1) {
  ShowQuestion(rt, Letters(79));
  ExpectOnlyLines({{7, 1, Letters(79)}});
  rt.ClearScreen();
  // Longer than the row: the text grid carries it on at column 1 of the next row.
  ShowQuestion(rt, Letters(83));
  ExpectOnlyLines({{7, 1, Letters(80)}, {8, 1, Letters(83).substr(80)}});
}

// A hot-key handler that runs in the pause after a character sees the line typed so far, and
// the display carries on in its own colour and place after the handler has moved the cursor.
TEST_F(QuestionDisplay, TypesOutCharacterByCharacterAroundHandlers) {
  std::vector<std::string> seen;
  rt.DefineHotKey(runtime::HotKey::kSound, runtime::modifier::kShift, runtime::scan::kEsc);
  rt.OnHotKey(runtime::HotKey::kSound, [&] {
    seen.push_back(rt.GetScreen().CellText(7, 38, 4));
    rt.MoveCursor(22, 36);
    rt.SetTextColour(8);
    rt.PrintText("Sound on");
  });
  rt.EnableHotKey(runtime::HotKey::kSound);
  const runtime::Micros start = rt.Now();
  platform.PressAt(start + 20'000, runtime::keys::ShiftEsc());  // in the pause after "ab"
  platform.PressAt(start + 50'000, runtime::keys::ShiftEsc());  // in the pause after "abcd"
  ShowQuestion(rt, "abcde");
  EXPECT_EQ(seen, (std::vector<std::string>{" ab ", "abcd"}));
  ExpectOnlyLines({{7, 38, "abcde"}});
  EXPECT_GE(rt.Now() - start, 5 * 15'000) << "a visible pause after every character";
}

}  // namespace
}  // namespace quelb::screen

// The pack reader, its checks, report and writer: the format, the export round trip, every limit at
// its edge and one past it, and outside input that is broken in the usual ways.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "answers/answer_judge.h"
#include "answers/typed_answer.h"
#include "packs/pack_reader.h"
#include "packs/pack_report.h"
#include "packs/pack_writer.h"
#include "runtime/headless/headless_platform.h"
#include "screen/question_display.h"

namespace quelb::packs {
namespace {

using questions::AnswerChecks;
using questions::BankProblem;
using questions::BuiltInAnswerChecks;
using questions::BuiltInRecords;
using questions::QuestionRecord;
using questions::RecordAnswerChecks;
using ::testing::HasSubstr;

// The one problem a pack has (the test fails if there are none or several).
PackProblem OnlyProblem(std::string_view pack) {
  const PackResult result = ReadPack(pack);
  EXPECT_EQ(result.problems.size(), 1u) << FormatProblems(result, "t");
  EXPECT_TRUE(result.records.empty());
  return result.problems.empty() ? PackProblem{} : result.problems.front();
}

std::string Typed(std::string_view answer) {
  return "What is it?\n= " + std::string(answer) + "\n";
}

std::string Choice(std::string_view a, std::string_view b, std::string_view c) {
  return "Which?\n* " + std::string(a) + "\n- " + std::string(b) + "\n- " + std::string(c) + "\n";
}

// The checker's wrapping is the display's: the rows ShowQuestion leaves are the lines WrapQuestion
// gives, for every built-in question and for breaks at the edges.
TEST(QuestionPack, WrappedRowsAreTheRowsTheDisplayShows) {
  std::vector<std::string> texts = {std::string(66, 'a') + " b", std::string(66, 'a') + "  b c",
                                    std::string(70, 'a') + " ", "^Hi^@ there"};
  for (const QuestionRecord& record : BuiltInRecords()) texts.push_back(record.questionText);
  for (const std::string& text : texts) {
    runtime::HeadlessPlatform platform;
    runtime::Runtime rt(platform);
    screen::ShowQuestion(rt, text);
    std::vector<std::string> shown;
    for (int row = screen::kQuestionFirstRow; row <= screen::kQuestionFirstRow + 4; ++row) {
      std::string printed;
      for (int column = 1; column <= runtime::kTextColumns; ++column) {
        const auto cell = rt.GetScreen().Cell(row, column);
        if (cell.colour == 2) printed += static_cast<char>(cell.character);
      }
      if (!printed.empty()) shown.push_back(printed);
    }
    EXPECT_EQ(shown, screen::WrapQuestion(text)) << text;
  }
}

TEST(QuestionPack, ReadsBothKindsIntoTheBanksForm) {
  const PackResult result = ReadPack(
      "# a comment\n"
      "Who wrote \"Hamlet\", a play?\n"
      "= shakespeare\n"
      "=   William Shakespeare  \n"
      "\n"
      "A question written\n"
      "  over two lines?\n"
      "# a comment inside a question\n"
      "- First\n"
      "- Second\n"
      "* Third, \"right\"\n"
      "Café means what?\n"
      "= coffee shop\n");
  ASSERT_TRUE(result.Good()) << FormatProblems(result, "t");
  const std::vector<QuestionRecord> expected = {
      {"Who wrote ^Hamlet^, a play?", "SHAKESPEARE", "WILLIAM SHAKESPEARE", "0",
       questions::RecordKind::kTypedAnswer},
      {"A question written over two lines?", "First", "Second", "Third, \"right\"",
       questions::RecordKind::kOptionC},
      {"Caf\xC3\xA9 means what?", "COFFEE SHOP", "0", "0", questions::RecordKind::kTypedAnswer},
  };
  ASSERT_EQ(result.records.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(result.records[i].questionText, expected[i].questionText) << i;
    EXPECT_EQ(result.records[i].answer1, expected[i].answer1) << i;
    EXPECT_EQ(result.records[i].answer2, expected[i].answer2) << i;
    EXPECT_EQ(result.records[i].answer3, expected[i].answer3) << i;
    EXPECT_EQ(result.records[i].kind, expected[i].kind) << i;
  }
  const std::vector<QuestionRecord> bank = BankOfPack(result.records);
  EXPECT_EQ(bank.size(), 4u);
  EXPECT_EQ(BankProblem(bank), "");
}

TEST(QuestionPack, ExportOfTheBuiltInBankReadsBackAsTheSameRecordsAndChecks) {
  const std::span<const QuestionRecord> builtIn = BuiltInRecords();
  const PackResult result = ReadPack(ExportPack(builtIn, BuiltInAnswerChecks()));
  // Every "+ " and "! " line is judged again, so the bank's expectations hold in the pack too.
  ASSERT_TRUE(result.Good()) << FormatProblems(result, "export");
  ASSERT_EQ(result.records.size() + 1, builtIn.size());
  ASSERT_EQ(result.checks.size(), result.records.size());
  size_t withChecks = 0;
  for (size_t i = 0; i < result.checks.size(); ++i) {
    if (result.checks[i].Empty()) continue;
    ++withChecks;
    const auto row = std::find_if(
        BuiltInAnswerChecks().begin(), BuiltInAnswerChecks().end(),
        [i](const RecordAnswerChecks& row) { return row.record == static_cast<int>(i) + 1; });
    ASSERT_NE(row, BuiltInAnswerChecks().end()) << "record " << i + 1;
    EXPECT_EQ(result.checks[i], row->checks) << "record " << i + 1;
  }
  EXPECT_EQ(withChecks, BuiltInAnswerChecks().size());
  for (size_t i = 0; i < result.records.size(); ++i) {
    const QuestionRecord& exported = builtIn[i];
    const QuestionRecord& read = result.records[i];
    // The bank has two forms of the comma in question texts, the marker and the plain comma; a
    // pack writes both as the comma the screen shows, so the question reads back with plain ones.
    std::string question = exported.questionText;
    std::replace(question.begin(), question.end(), screen::kCommaMarker, ',');
    EXPECT_EQ(read.questionText, question) << i;
    EXPECT_EQ(screen::WrapQuestion(read.questionText), screen::WrapQuestion(exported.questionText))
        << i;
    EXPECT_EQ(read.answer1, exported.answer1) << i;
    EXPECT_EQ(read.answer2, exported.answer2) << i;
    EXPECT_EQ(read.answer3, exported.answer3) << i;
    EXPECT_EQ(read.kind, exported.kind) << i;
  }
}

// "+ " says the game must accept a text, "! " that it must refuse one; the game's judge decides,
// with the text typed as a player types it (articles stripped, upper case, against every accepted
// answer of the question).
// The first comment names the pack; the exported bank is titled as it says.
TEST(QuestionPack, TheTitleIsTheFirstCommentUpToAColon) {
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {"# World geography: a pack of questions.\n# More: here\n\nQ?\n= A\n", "World geography"},
      {"\xEF\xBB\xBF\r\n  \n#   Chess  \r\nQ?\n= A\n", "Chess"},
      {"#Sport", "Sport"},
      {"Q?\n= A\n\n# Late: a comment under a question\n", ""},
      {"#: nothing before the colon\n", ""},
      {"#\n# Second comment\n", ""},
      {"@judge strict\n# Chess: after the settings\n", "Chess"},
      {"", ""},
  };
  for (const auto& [bytes, title] : cases) EXPECT_EQ(PackTitle(bytes), title) << bytes;
  EXPECT_EQ(PackTitle(ExportPack(BuiltInRecords())), "Questions for THE QUELB TRIVIA");
}

TEST(QuestionPack, MustAcceptAndMustRefuseLinesAreJudgedByTheGame) {
  const PackResult good = ReadPack(
      "How many squares has a chessboard?\n= 64\n= SIXTY-FOUR\n+ sixty four\n+ the 64\n"
      "! 16\n! 6 4\n\nWhat ends a game of chess?\n= CHECKMATE\n+ check-mate\n! stalemate\n");
  ASSERT_TRUE(good.Good()) << FormatProblems(good, "t");
  ASSERT_EQ(good.checks.size(), 2u);
  EXPECT_EQ(good.checks[0], (AnswerChecks{{"sixty four", "the 64"}, {"16", "6 4"}}));
  EXPECT_EQ(good.checks[1], (AnswerChecks{{"check-mate"}, {"stalemate"}}));

  struct Case {
    std::string pack;
    int line, column;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"Q?\n= CHECKMATE\n! CHECK\n", 3, 3,
       "the game accepts \"CHECK\" for CHECKMATE: change the accepted answers, or make the "
       "question multiple choice"},
      // Judged against every accepted answer, and named by the one that passes it.
      {"Q?\n= CHECKMATE\n= MATE\n+ mate\n! mat\n", 5, 3, "the game accepts \"mat\" for MATE"},
      {"Q?\n= KNIGHT\n! the king\n", 3, 3, "the game accepts \"the king\" for KNIGHT"},
      {"Q?\n= ROOKS\n+ Towers\n", 3, 3,
       "the game refuses \"Towers\" for ROOKS: add it to the accepted answers or change them, "
       "or make the question multiple choice"},
      {"Q?\n= CAESAR\n! Caesar Augustus\n", 3, 3, "the game accepts \"Caesar Augustus\""},
      // A refused text names every answer it was tried against; a strict pack names its judge.
      {"Q?\n= ROOKS\n= ROOK\n= CASTLE\n+ Towers\n", 5, 3,
       "the game refuses \"Towers\" for ROOKS, ROOK or CASTLE:"},
      {"@judge strict\nQ?\n= 64\n= SIXTY-FOUR\n+ 640\n", 5, 3,
       "the strict judge refuses \"640\" for 64 or SIXTY-FOUR:"},
      {"@judge strict\nQ?\n= DANUBE\n! danub\n", 4, 3,
       "the strict judge accepts \"danub\" for DANUBE"},
  };
  for (const Case& c : cases) {
    const PackProblem problem = OnlyProblem(c.pack);
    EXPECT_EQ(problem.line, c.line) << c.message;
    EXPECT_EQ(problem.column, c.column) << c.message;
    EXPECT_THAT(problem.message, HasSubstr(c.message));
  }
}

TEST(QuestionPack, ATextToTryMustBeOneAPlayerCanTypeUnderATypedQuestion) {
  struct Case {
    std::string pack;
    int line, column;
    std::string message;
  };
  const std::string longest(answers::kEntryLimit, 'X');
  const std::vector<Case> cases = {
      {"Q?\n= X\n! " + longest + "Y\n", 3, 29,
       "the text takes 27 cells, and the entry line holds at most 26, so no player can type it"},
      {"Q?\n= X\n+ 5 \xEE\x80\x80\n", 3, 5,
       "U+E000 \"\xEE\x80\x80\" cannot be typed on the entry line (the screen cannot show it)"},
      {"Q?\n= X\n+\n", 3, 2, "the line gives no text to try"},
      {"Q?\n* a\n- b\n- c\n! b\n", 5, 1,
       "\"+ \" and \"! \" lines say how the judge must decide a typed answer, and a "
       "multiple-choice question has none"},
      {"Q?\n= Y\n\n+ X\n", 4, 1, "line needs a question line above it"},
      {"Q?\n+ X\n", 1, 1, "the question has no answers"},
  };
  for (const Case& c : cases) {
    const PackProblem problem = OnlyProblem(c.pack);
    EXPECT_EQ(problem.line, c.line) << c.message;
    EXPECT_EQ(problem.column, c.column) << c.message;
    EXPECT_THAT(problem.message, HasSubstr(c.message));
  }
  const PackResult atLimit = ReadPack("Q?\n= X\n+ " + longest + "\n");
  EXPECT_TRUE(atLimit.Good()) << FormatProblems(atLimit, "t");
  // A mark needs a blank after it: these are questions.
  const PackResult questions = ReadPack("+5 or -5?\n= X\n\n!Hey?\n= Y\n");
  ASSERT_TRUE(questions.Good()) << FormatProblems(questions, "t");
  EXPECT_EQ(questions.records.size(), 2u);
}

// Notes leave the pack good: they say where a typed answer is very easy to pass.
TEST(QuestionPack, NotesNameAnswersThatAreVeryEasyToPass) {
  const PackResult result = ReadPack(
      "Which composer wrote The Four Seasons?\n= VIVALDI\n\n"
      "Squares on a chessboard?\n= 64\n\n"
      "Who wrote Macbeth?\n= SHAKESPEARE\n\n"
      "Pet?\n= CATS\n= CAT\n= cats\n\n"
      "Piece?\n= ROOK\n= ROOKS\n\n"
      "Sides of a hexagon?\n= 6\n");
  ASSERT_TRUE(result.Good()) << FormatProblems(result, "t");
  EXPECT_EQ(result.records.size(), 6u);
  EXPECT_TRUE(ReadPack("Pet?\n= CATS\n= CAT\n", PackNotes::kSkip).notes.empty());
  // A first letter that sounds alike passes too, the first such key named.
  for (const auto& [answer, passing] : {std::pair{"K", "C"}, {"S", "C"}, {"C", "K"}}) {
    const PackResult alike = ReadPack("Q?\n= " + std::string(answer) + "\n");
    ASSERT_EQ(alike.notes.size(), 1u) << answer;
    EXPECT_THAT(alike.notes[0].message, HasSubstr("(\"" + std::string(passing) + "\" too)"));
  }
  EXPECT_EQ(FormatNotes(result, "n.txt"),
            "n.txt:2:3: note: typing just \"VI\" passes for VIVALDI, so this answer is very easy "
            "to pass\n"
            "n.txt:5:3: note: typing just \"6\" passes for 64, so this answer is very easy to "
            "pass\n"
            "n.txt:11:3: note: typing just \"C\" passes for CATS, so this answer is very easy to "
            "pass\n"
            "n.txt:12:3: note: typing just \"C\" passes for CAT, so this answer is very easy to "
            "pass\n"
            "n.txt:12:3: note: the accepted answer CAT adds nothing: whatever passes it passes "
            "CATS too\n"
            "n.txt:13:3: note: typing just \"C\" passes for CATS, so this answer is very easy to "
            "pass\n"
            "n.txt:13:3: note: the accepted answer CATS is given twice\n"
            "n.txt:16:3: note: typing just \"R\" passes for ROOK, so this answer is very easy to "
            "pass\n"
            "n.txt:17:3: note: typing just \"RO\" passes for ROOKS, so this answer is very easy "
            "to pass\n"
            "n.txt:20:3: note: the answer 6 is one character, and the game passes any text that "
            "begins with it (\"6A\" too), so this answer is very easy to pass\n");
}

TEST(QuestionPack, AcceptsByteOrderMarkAndCrlfWithoutShiftingColumns) {
  const PackResult good = ReadPack("\xEF\xBB\xBFQ?\r\n= A1\r\n\r\nR?\r\n* x\r\n- y\r\n- z\r\n");
  ASSERT_TRUE(good.Good()) << FormatProblems(good, "t");
  EXPECT_EQ(good.records.size(), 2u);
  EXPECT_EQ(good.records[0].answer1, "A1");  // no carriage return left on the answer
  EXPECT_EQ(good.records[1].answer3, "z");
  EXPECT_EQ(OnlyProblem("\xEF\xBB\xBF\xEE\x80\x80?\r\n= X\r\n"),
            (PackProblem{1, 1,
                         "U+E000 \"\xEE\x80\x80\" cannot be shown on the screen (its font has no "
                         "glyph for it)"}));
}

TEST(QuestionPack, BrokenBytesAreNamedByLineAndColumn) {
  struct Case {
    std::string pack;
    int line, column;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"Q\xFF?\n= X\n", 1, 2, "malformed UTF-8 (byte 0xFF)"},
      {"\xC3\xA9\x80?\n= X\n", 1, 2, "malformed UTF-8 (byte 0x80)"},      // a lone continuation
      {"Q?\n= \xC0\xAF\n", 2, 3, "malformed UTF-8 (byte 0xC0)"},          // an overlong "/"
      {"Q?\n= \xED\xA0\x80\n", 2, 3, "malformed UTF-8 (byte 0xED)"},      // a surrogate
      {"Q?\n= AB\xE2\x82", 2, 5, "malformed UTF-8 (byte 0xE2)"},          // cut off at the end
      {"Q?\n= \xF4\x90\x80\x80\n", 2, 3, "malformed UTF-8 (byte 0xF4)"},  // past U+10FFFF
      {"\t# caf\xFF\nQ?\n= X\n", 1, 7, "malformed UTF-8 (byte 0xFF)"},    // in a comment
      {std::string("Q\0?\n= X\n", 8), 1, 2, "U+0000 cannot be shown"},
      {"Q\t?\n= X\n", 1, 2, "U+0009 cannot be shown"},
      {"Q?\n= A\rB\n", 2, 4, "U+000D cannot be shown"},
      {"\xC3\xA9\xEE\x80\x80?\n= X\n", 1, 2, "U+E000 \"\xEE\x80\x80\" cannot be shown"},
      {"Tick \xEE\x80\x80 or \xEE\x80\x81?\n= X\n", 1, 6, "(and 1 more such character on"},
      {"Tick \xEE\x80\x80\xEE\x80\x80\xEE\x80\x80?\n= X\n", 1, 6, "(and 2 more such characters on"},
      // Never echoed: an escape sequence, a bidirectional override.
      {"Q\x1B[2J?\n= X\n", 1, 2, "U+001B cannot be shown"},
      {"Q\xE2\x80\xAE?\n= X\n", 1, 2, "U+202E cannot be shown"},
  };
  for (const Case& c : cases) {
    const PackProblem problem = OnlyProblem(c.pack);
    EXPECT_EQ(problem.line, c.line) << c.message;
    EXPECT_EQ(problem.column, c.column) << c.message;
    EXPECT_THAT(problem.message, HasSubstr(c.message));
  }
}

// Characters the screen cannot lay out or show, beyond code page 437: right-to-left scripts named,
// a character without a glyph (beyond the Basic Multilingual Plane, private use) refused; a
// decomposed accent is read as its letter, and a mark with no letter to join is only noted.
TEST(QuestionPack, ScriptsTheScreenCannotShowAreRefusedByName) {
  struct Case {
    std::string pack;
    int column;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"Q?\n= \u05E9\u05DC\u05D5\u05DD\n", 3, "U+05E9 \"\u05E9\" is Hebrew, written right to left"},
      {"\u0645\u0627?\n= X\n", 1, "U+0645 \"\u0645\" is Arabic, written right to left"},
      {"Q \uFB50?\n= X\n", 3, "is Arabic, written right to left"},  // a presentation form
      {"Q?\n* \U0001F600\n- a\n- b\n", 3, "U+1F600 \"\U0001F600\" cannot be shown on the screen"},
      {"Q?\n= X\n+ \uE000\n", 3, "cannot be typed on the entry line (the screen cannot show it)"},
  };
  for (const Case& c : cases) {
    const PackProblem problem = OnlyProblem(c.pack);
    EXPECT_EQ(problem.column, c.column) << c.message;
    EXPECT_THAT(problem.message, HasSubstr(c.message));
  }
  const PackResult decomposed = ReadPack("Caf\u0065\u0301?\n= CAFE\u0301\n", PackNotes::kFind);
  ASSERT_TRUE(decomposed.Good());
  EXPECT_EQ(decomposed.records[0].questionText, "Caf\u00E9?");
  EXPECT_EQ(decomposed.records[0].answer1, "CAF\u00C9");
  const PackResult lone = ReadPack("Q?\n= \u0360TILDE\n", PackNotes::kFind);
  ASSERT_TRUE(lone.Good());
  EXPECT_THAT(FormatNotes(lone, "n.txt"),
              HasSubstr("n.txt:2:3: note: U+0360 is a combining mark with no letter to join"));
  // A script whose letters join is drawn letter by letter: noted once, its vowel signs with it.
  const PackResult joined =
      ReadPack("Q?\n= \u0928\u092E\u0938\u094D\u0924\u0947\n", PackNotes::kFind);
  ASSERT_TRUE(joined.Good());
  EXPECT_EQ(joined.notes.size(), 1u) << FormatNotes(joined, "n.txt");
  EXPECT_THAT(FormatNotes(joined, "n.txt"),
              HasSubstr("n.txt:2:3: note: U+0928 \"\u0928\" is Devanagari, whose letters the "
                        "screen draws one by one"));
}

TEST(QuestionPack, EveryLimitHoldsAtItsEdgeAndFailsOnePast) {
  const std::string row66(66, 'q');
  struct Case {
    std::string name;
    std::string atLimit;
    std::string pastLimit;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"accepted answer length", Typed(std::string(answers::kEntryLimit, 'X')),
       Typed(std::string(answers::kEntryLimit + 1, 'X')), "the entry line holds at most 26"},
      {"option length", Choice(std::string(28, 'o'), "b", "c"),
       Choice(std::string(29, 'o'), "b", "c"), "at most 28 so that it fits columns 23 to 53"},
      // Three rows, each broken at the first blank after 65 characters; a fourth has no place.
      {"question rows", row66 + " " + row66 + " " + row66 + "?\n= X\n",
       row66 + " " + row66 + " " + row66 + " end?\n= X\n",
       "takes 4 rows once wrapped, and the question area has 3"},
      // A word runs on past the break: 78 characters fit a row, 79 do not.
      {"question row width", std::string(78, 'w') + " end?\n= X\n",
       std::string(79, 'w') + " end?\n= X\n", "row 1 of the question takes 79 cells"},
      {"accepted answers", "Q?\n= A1\n= A2\n= A3\n", "Q?\n= A1\n= A2\n= A3\n= A4\n",
       "at most 3 accepted answers"},
      {"articles", Typed("ANT"), Typed("AN ANT"), "begins with \"AN \""},
      {"articles", Typed("A"), Typed("a cat"), "begins with \"A \""},
      {"articles", Typed("THEATRE"), Typed("The Globe"), "begins with \"THE \""},
      {"placeholder", Typed("00"), Typed("0"), "marks an unused answer"},
      {"sentinel", "STOP!\n= X\n", "STOP\n= X\n", "ends the game's question bank"},
      {"markers", "Q?\n= A^B@C\n", "Q^?\n= X\n", "cannot stand in a question"},
      {"markers", Choice("a^", "@b", "c"), "Who @ home?\n= X\n", "the screen shows it as \",\""},
  };
  for (const Case& c : cases) {
    const PackResult good = ReadPack(c.atLimit);
    EXPECT_TRUE(good.Good()) << c.name << ": " << FormatProblems(good, "t");
    EXPECT_THAT(OnlyProblem(c.pastLimit).message, HasSubstr(c.reason)) << c.name;
  }
}

// "@NAME VALUE" lines before the first question say how the pack is played; names and values are
// read in any case, and nothing else may start with "@".
TEST(QuestionPack, SettingsStandBeforeTheFirstQuestion) {
  EXPECT_EQ(ReadPack(Typed("X")).settings.judge, answers::Judge::kGame);
  EXPECT_EQ(ReadPack("@judge strict\n" + Typed("X")).settings.judge, answers::Judge::kStrict);
  EXPECT_EQ(ReadPack("# Title\n  @Judge  STRICT \n" + Typed("X")).settings.judge,
            answers::Judge::kStrict);
  EXPECT_EQ(ReadPack("@judge game\n" + Typed("X")).settings.judge, answers::Judge::kGame);
  struct Case {
    std::string pack;
    int line, column;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"@jduge strict\n" + Typed("X"), 1, 1, "unknown setting \"@jduge\"; the settings are @judge"},
      {"@ judge strict\n" + Typed("X"), 1, 1, "a setting needs a name right after \"@\""},
      {"@judge lenient\n" + Typed("X"), 1, 8,
       "\"@judge\" does not take \"lenient\": write \"@judge strict\""},
      {"@judge\n" + Typed("X"), 1, 7, "\"@judge\" needs a value: write \"@judge strict\""},
      {"@judge strict\n@judge game\n" + Typed("X"), 2, 1, "\"@judge\" is given twice"},
      {Typed("X") + "\n@judge strict\n", 4, 1, "settings stand before the first question"},
      {"Where?\n  @home\n= X\n", 2, 3, "no question line can begin with \"@\""},
      // A name or value of any length is shown by its first 40 characters.
      {"@judge " + std::string(39, 'g') + "E\n" + Typed("X"), 1, 8,
       "does not take \"" + std::string(39, 'g') + "e\": write"},
      {"@judge " + std::string(41, 'g') + "\n" + Typed("X"), 1, 8,
       "does not take \"" + std::string(40, 'g') + "\u2026\": write"},
      {"@" + std::string(1'000'000, 'n') + "\n" + Typed("X"), 1, 1,
       "unknown setting \"@" + std::string(40, 'n') + "\u2026\"; the settings are"},
  };
  for (const Case& c : cases) {
    const PackProblem problem = OnlyProblem(c.pack);
    EXPECT_EQ(problem.line, c.line) << c.pack;
    EXPECT_EQ(problem.column, c.column) << c.pack;
    EXPECT_THAT(problem.message, HasSubstr(c.message)) << c.pack;
  }
}

TEST(QuestionPack, RoundAndShuffleSettings) {
  const PackSettings settings = ReadPack("@round 10\n@Shuffle Options\n" + Typed("X")).settings;
  EXPECT_EQ(settings.round, 10);
  EXPECT_TRUE(settings.shuffleOptions);
  EXPECT_EQ(ReadPack(Typed("X")).settings.round, 0);
  EXPECT_FALSE(ReadPack(Typed("X")).settings.shuffleOptions);
  EXPECT_EQ(ReadPack("@round 10000\n" + Typed("X")).settings.round, 10000);
  for (const std::string value : {"0", "10001", "-3", "ten", "1.5", "99999999999", ""}) {
    EXPECT_THAT(OnlyProblem("@round " + value + "\n" + Typed("X")).message,
                HasSubstr("write a number of questions from 1 to 10000"))
        << value;
  }
  EXPECT_THAT(OnlyProblem("@shuffle answers\n" + Typed("X")).message,
              HasSubstr("\"@shuffle\" does not take \"answers\": write \"@shuffle options\""));
}

TEST(QuestionPack, AQuestionMustHaveAnswersOfOneKind) {
  struct Case {
    std::string pack;
    int line, column;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"Q?\n", 1, 1, "the question has no answers"},
      {"Q?\n= Y\n\n= X\n= Z\n", 4, 1, "needs a question line above it"},
      {"Q?\n= X\n* a\n- b\n- c\n", 3, 1, "either accepted answers"},
      {"Q?\n* a\n- b\n", 1, 1, "exactly 3 options; this one has 2"},
      {"Q?\n* a\n- b\n- c\n- d\n", 1, 1, "exactly 3 options; this one has 4"},
      {"Q?\n- a\n- b\n- c\n", 1, 1, "this question has 0"},
      {"Q?\n* a\n* b\n- c\n", 1, 1, "this question has 2"},
      {"Q?\n=\n", 2, 2, "the accepted answer is empty"},
      {"Q?\n*  \n- b\n- c\n", 2, 2, "the option is empty"},
  };
  for (const Case& c : cases) {
    const PackProblem problem = OnlyProblem(c.pack);
    EXPECT_EQ(problem.line, c.line) << c.message;
    EXPECT_EQ(problem.column, c.column) << c.message;
    EXPECT_THAT(problem.message, HasSubstr(c.message));
  }
  // A mark needs a blank after it, so a question's first line may begin with one, and a text line
  // after the answers begins the next question.
  const PackResult result = ReadPack("-40 is what?\n= COLD\nIs it?\n= YES\n\n*Really?\n= NO\n");
  ASSERT_TRUE(result.Good()) << FormatProblems(result, "t");
  EXPECT_EQ(result.records.size(), 3u);
  EXPECT_EQ(result.records[2].questionText, "*Really?");
  // Below a question's first line a mark without its blank is reported where it stands, and the
  // line is read as the blank would make it, so nothing else is reported.
  const std::vector<Case> unspaced = {
      {"Capital of Italy?\n=ROME\n", 2, 1,
       "the line starts with \"=\" and no blank after it, so it reads as more of the question: "
       "write \"= ROME\""},
      {"Q?\n* a\n-b\n- c\n", 3, 1, "write \"- b\""},
      {"Q?\n  *a\n- b\n- c\n", 2, 3, "write \"* a\""},
      {"Q?\n= CAT\n+cats\n", 3, 1, "write \"+ cats\""},
  };
  for (const Case& c : unspaced) {
    const PackProblem problem = OnlyProblem(c.pack);
    EXPECT_EQ(problem.line, c.line) << c.message;
    EXPECT_EQ(problem.column, c.column) << c.message;
    EXPECT_THAT(problem.message, HasSubstr(c.message));
  }
}

TEST(QuestionPack, AnEmptyOrCommentOnlyPackHasNoQuestions) {
  for (const std::string pack : {"", "\n\n  \n", "# one\n#two\n", "\xEF\xBB\xBF"}) {
    EXPECT_EQ(OnlyProblem(pack),
              (PackProblem{1, 1, "the pack holds no questions: write at least one"}));
  }
}

TEST(QuestionPack, APackWhoseLinesEndInCarriageReturnsAloneIsNamedSo) {
  for (const std::string pack : {"# A pack\rQ?\r= X\r", "Q?\r= X\r\rR?\r= Y"}) {
    EXPECT_EQ(
        OnlyProblem(pack),
        (PackProblem{1, 1, "the pack's lines end in CR alone: save it with LF or CRLF line ends"}));
  }
  EXPECT_TRUE(ReadPack("Q?\n= X\r").Good());  // one line end of each kind is not that
}

TEST(QuestionPack, EveryProblemIsListedAndFormattedWithThePackName) {
  const PackResult result =
      ReadPack("Q1?\n= THE END\n\nQ2?\n* a\n* b\n- c\n\nQ3\xEE\x80\x80\n= X\n");
  EXPECT_TRUE(result.records.empty());
  EXPECT_EQ(
      FormatProblems(result, "my pack.txt"),
      "my pack.txt:2:3: the accepted answer begins with \"THE \", which the game removes "
      "from what the player types, so it never matches exactly: leave it out\n"
      "my pack.txt:4:1: exactly one option must be marked right with \"* \"; this question "
      "has 2\n"
      "my pack.txt:9:3: U+E000 \"\xEE\x80\x80\" cannot be shown on the screen (its font has no "
      "glyph for it)\n");
}

TEST(QuestionPack, ManyProblemsAreCountedPastTheListedOnes) {
  std::string pack;
  for (int i = 0; i < 1500; ++i) pack += "Q?\n= 0\n\n";
  const PackResult result = ReadPack(pack);
  EXPECT_EQ(result.problems.size(), kPackMaxListedProblems);
  EXPECT_EQ(result.unlistedProblems, 500u);
  EXPECT_TRUE(result.records.empty());
  EXPECT_THAT(FormatProblems(result, "p"), HasSubstr("\np: 500 more problems not listed\n"));
  pack.clear();
  for (size_t i = 0; i <= kPackMaxListedProblems; ++i) pack += "Q?\n= 0\n\n";
  EXPECT_THAT(FormatProblems(ReadPack(pack), "p\n"),
              HasSubstr("\np\\n: 1 more problem not listed\n"));
}

TEST(QuestionPack, QuestionCountAndFileSizeAreBounded) {
  std::string pack;
  for (size_t i = 0; i < kPackMaxQuestions; ++i) pack += "Q?\n= X\n\n";
  EXPECT_EQ(ReadPack(pack).records.size(), kPackMaxQuestions);
  // The reader stops at the question past the limit: what follows, broken or not, is not read.
  pack += "One too many?\n= X\n\nBroken?\n* One\n";
  for (int i = 0; i < 100; ++i) pack += "Q?\n= X\n\n";
  const PackProblem tooMany = OnlyProblem(pack);
  EXPECT_EQ(tooMany.line, static_cast<int>(3 * kPackMaxQuestions + 1));
  EXPECT_THAT(tooMany.message, HasSubstr("at most 10000 questions"));

  std::string big = "Q?\n= X\n# ";
  big.resize(kPackMaxBytes, 'x');
  EXPECT_TRUE(ReadPack(big).Good());
  big += 'x';
  EXPECT_THAT(OnlyProblem(big).message,
              HasSubstr("the file holds more than 4194304 bytes (4 MiB)"));
}

TEST(QuestionPack, AMegabyteLineGivesOneShortMessage) {
  const std::string line(1'000'000, 'x');
  const PackProblem longQuestion = OnlyProblem(line + "\n= X\n");
  EXPECT_THAT(longQuestion.message, HasSubstr("takes 1000000 cells once wrapped"));
  EXPECT_LT(longQuestion.message.size(), 200u);
  const PackProblem longAnswer = OnlyProblem("Q?\n= " + line + "\n");
  EXPECT_THAT(longAnswer.message, HasSubstr("takes 1000000 cells"));
  std::string euros;
  for (int i = 0; i < 300'000; ++i) euros += "\xEE\x80\x80";
  EXPECT_THAT(OnlyProblem("Q" + euros + "\n= X\n").message,
              HasSubstr("(and 299999 more such characters on this line)"));
}

TEST(QuestionPack, APackOfOnlyWrongQuestionsReportsEachOfThem) {
  const std::string pack = "Q1?\n= A THING\n\nQ2?\n* a\n\nQ3?\n\nQ4?\n= " + std::string(30, 'Z') +
                           "\n\nSTOP\n= X\n\n= orphan\n\nQ\xEE\x80\x80?\n- a\n- b\n- c\n";
  const PackResult result = ReadPack(pack);
  EXPECT_TRUE(result.records.empty());
  std::vector<int> lines;
  for (const PackProblem& problem : result.problems) lines.push_back(problem.line);
  EXPECT_EQ(lines, (std::vector<int>{2, 4, 7, 10, 12, 15, 17, 17})) << FormatProblems(result, "t");
}

TEST(PackReading, ASliceAtATimeReadsWhatReadPackReads) {
  // One line a step, across a setting, a comment inside a question, a slip, problems, notes and the
  // early refusals: the same records, problems and notes as the pack read at once.
  std::string largest;
  for (size_t i = 0; i <= kPackMaxQuestions; ++i) largest += "Q" + std::to_string(i) + "?\n= X\n\n";
  const std::vector<std::string> packs = {
      "@judge strict\n# A title: more\nWhat is it?\n= IT\n+ it\n\n" + Choice("A", "B", "C"),
      "Who?\n# a comment\n=NOBODY\n\n= ORPHAN\nWhy?\n= THE BECAUSE\n",
      "Which?\n= A\n= B\n= C\n= D\n",
      "",
      "one\rtwo\rthree",
      std::string(kPackMaxBytes + 1, 'x'),
      largest,
  };
  for (const std::string& pack : packs) {
    // The search for notes is left out of the largest, whose questions give none.
    const PackNotes notes = pack == largest ? PackNotes::kSkip : PackNotes::kFind;
    const PackResult whole = ReadPack(pack, notes);
    PackReading reading(pack, notes);
    int steps = 0;
    while (!reading.Step(1)) ++steps;
    const PackResult sliced = reading.Finish();
    const std::string shown = pack.substr(0, 40);
    EXPECT_EQ(FormatProblems(sliced, "p"), FormatProblems(whole, "p")) << shown;
    EXPECT_EQ(FormatNotes(sliced, "p"), FormatNotes(whole, "p")) << shown;
    EXPECT_EQ(ExportPack(sliced.records), ExportPack(whole.records)) << shown;
    EXPECT_EQ(sliced.settings.judge, whole.settings.judge) << shown;
    EXPECT_EQ(sliced.Good(), whole.Good()) << shown;
    if (pack == largest) {
      EXPECT_FALSE(whole.Good());  // refused at the question past the most
      EXPECT_GT(steps, 1000);
    }
  }
}

// A long line is read and its question checked a stretch at a step: every stage stops within it
// (the decoding, NFC, a comment's check, the text's conversion and its rows), and what comes out
// is what one step gives, where a stretch ends at any place.
TEST(PackReading, ALongLineReadAStretchAtATimeReadsAsAtOnce) {
  const auto repeat = [](std::string_view text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
  };
  const std::string x(300'000, 'x');
  const std::string marks = repeat("\xCC\x81\xCC\xA3", 1'500);  // U+0301 U+0323: no place to cut
  const std::vector<std::string> packs = {
      // One row too wide; then many rows; then both, over two lines.
      "Why " + x + "?\n= BECAUSE\n",
      "Why" + repeat(" word", 60'000) + "?\n= BECAUSE\n",
      "Why " + x + "\n" + repeat("and so ", 20'000) + "?\n= BECAUSE\n",
      // A letter and its marks cut apart by a stretch's end; out of order; Hangul jamo.
      "Q " + repeat("e\xCC\x81 ", 100'000) + "a" + marks + " " +
          repeat("\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", 50'000) + "?\n= X\n",
      // A mark with no letter, a joined script and unshown characters late in the line.
      x + " \xCC\x81 \xE0\xA4\x95 \xEE\x80\x80 \xEE\x80\x81?\n= X\n",
      // Malformed UTF-8 past the first stretches, in a question and in a comment.
      "Q" + x + "\xFF" + x + "?\n= X\n",
      "# " + x + "\xC3\n" + "Q?\n= X\n",
      // A long answer, option and form; a long setting; a long last line with no line end.
      "Q?\n= " + x + "\n+ " + x + "\n\nWhich?\n* " + x + "\n- b\n- c\n",
      "Q?\n= " + x + " \xCC\x81\n= " + x + "\xE0\xA4\x95\n\nWhich?\n* a\n- " + x +
          "\xCC\x81\n- c\n",
      "@round " + x + "\nQ?\n= X\n",
      "Q?\n= X\n\n" + x,
  };
  for (const std::string& pack : packs) {
    const PackResult whole = ReadPack(pack, PackNotes::kFind);
    PackReading reading(pack, PackNotes::kFind);
    size_t steps = 0;
    while (!reading.Step(1)) ++steps;
    const PackResult sliced = reading.Finish();
    const std::string shown = pack.substr(0, 20);
    EXPECT_FALSE(whole.problems.empty() && whole.notes.empty()) << shown;
    EXPECT_EQ(FormatProblems(sliced, "p"), FormatProblems(whole, "p")) << shown;
    EXPECT_EQ(FormatNotes(sliced, "p"), FormatNotes(whole, "p")) << shown;
    EXPECT_EQ(ExportPack(sliced.records), ExportPack(whole.records)) << shown;
    EXPECT_GT(steps, x.size() / PackReading::kLineCharacters) << shown;
  }
}

}  // namespace
}  // namespace quelb::packs

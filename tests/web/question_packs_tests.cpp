// The page's choice of questions: a good pack becomes the next game's bank while the running game
// keeps its own, a broken one changes nothing and says why in the desktop's form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "packs/pack_reader.h"
#include "programs/web/question_packs.h"
#include "questions/question_bank.h"
#include "runtime/escapes.h"

namespace quelb::programs::web {
namespace {

using ::testing::HasSubstr;

constexpr std::string_view kTwoQuestions =
    "How many squares has a chessboard?\n= 64\n\nWhich?\n* One\n- Two\n- Three\n";

TEST(QuestionPacks, AGoodPackPlaysFromTheNextGameWhileTheRunningGameKeepsItsBank) {
  QuestionPacks packs;
  EXPECT_EQ(packs.QuestionCount(), questions::BuiltInRecords().size() - 1);
  const std::span<const questions::QuestionRecord> first = packs.BankForNewGame();
  EXPECT_EQ(first.data(), questions::BuiltInRecords().data());

  ASSERT_TRUE(packs.Open("two.txt", kTwoQuestions));
  EXPECT_EQ(packs.QuestionCount(), 2u);
  EXPECT_EQ(packs.Title(), "");
  const std::span<const questions::QuestionRecord> second = packs.BankForNewGame();
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(questions::BankProblem(second), "");

  // Opened while the second game plays: its bank stays whole until the next game starts.
  ASSERT_TRUE(packs.Open("one.txt", "Which colour starts?\n= WHITE\n"));
  packs.UseBuiltIn();
  EXPECT_EQ(second[0].questionText, "How many squares has a chessboard?");
  EXPECT_EQ(second[2].questionText, questions::kSentinelText);
  EXPECT_EQ(packs.BankForNewGame().data(), questions::BuiltInRecords().data());

  // A pack's settings go with its bank, from the game that plays it on.
  ASSERT_TRUE(packs.Open("strict.txt", "@judge strict\nWhich colour starts?\n= WHITE\n"));
  EXPECT_EQ(packs.PlayingSettings().judge, answers::Judge::kGame);
  packs.BankForNewGame();
  EXPECT_EQ(packs.PlayingSettings().judge, answers::Judge::kStrict);
  packs.UseBuiltIn();
  packs.BankForNewGame();
  EXPECT_EQ(packs.PlayingSettings().judge, answers::Judge::kGame);
}

TEST(QuestionPacks, ABrokenPackChangesNothingAndListsEveryProblemWithItsName) {
  QuestionPacks packs;
  ASSERT_TRUE(packs.Open("good.txt", kTwoQuestions));
  const std::string broken =
      "What is it?\n= THE END\n\n"
      "Which?\n* One\n- Two\n";
  EXPECT_FALSE(packs.Open("broken.txt", broken));
  EXPECT_EQ(packs.ProblemCount(), 2u);
  EXPECT_THAT(packs.Problems(), HasSubstr("broken.txt:2:3: "));
  EXPECT_THAT(packs.Problems(), HasSubstr("broken.txt:4:1: "));
  EXPECT_EQ(packs.QuestionCount(), 2u);
  EXPECT_EQ(packs.BankForNewGame()[0].questionText, "How many squares has a chessboard?");

  // A good pack's title, escaped for the page, stays while a broken one is refused.
  ASSERT_TRUE(packs.Open("good.txt", "# Good \u202Epacks: two\n" + std::string(kTwoQuestions)));
  EXPECT_EQ(packs.Title(), "Good \\u202Epacks");
  EXPECT_FALSE(packs.Open("broken.txt", "# Broken\n" + broken));
  EXPECT_EQ(packs.Title(), "Good \\u202Epacks");

  // An oversized file is refused by the reader's own message; the next good pack clears the list.
  EXPECT_FALSE(packs.Open("big.txt", std::string(packs::kPackMaxBytes + 1, '#')));
  EXPECT_THAT(packs.Problems(), HasSubstr("big.txt:1:1: the file holds more than"));
  ASSERT_TRUE(packs.Open("good.txt", kTwoQuestions));
  EXPECT_EQ(packs.Problems(), "");
  EXPECT_EQ(packs.ProblemCount(), 0u);
}

TEST(QuestionPacks, ATitleAsLongAsItsPackIsEscapedOnlyAsFarAsThePageShowsIt) {
  // The page shows at most kPackNameMaxBytes of a title: what comes escaped is where the whole
  // title's escape begins, a little longer than that.
  for (const std::string unit : {"x", "\xC3\xA9", "a\t", "\x01"}) {
    std::string title;
    while (title.size() < 40'000) title += unit;
    QuestionPacks packs;
    ASSERT_TRUE(packs.Open("p.txt", "# " + title + "\nWhy?\n= SO\n")) << unit;
    const std::string whole = runtime::EscapeUnprintable(packs::PackTitle("# " + title + "\n"));
    EXPECT_GT(packs.Title().size(), kPackNameMaxBytes) << unit;
    EXPECT_LT(packs.Title().size(), 4 * (kPackNameMaxBytes + 4)) << unit;
    EXPECT_EQ(whole.substr(0, packs.Title().size()), packs.Title()) << unit;
  }
}

TEST(QuestionPacks, ACheckListsProblemsAndNeverChangesTheNextGamesQuestions) {
  QuestionPacks packs;
  EXPECT_EQ(packs.Check("editor", "Which?\n* One\n- Two\n"), 1u);
  EXPECT_THAT(packs.Problems(), HasSubstr("editor:1:1: "));
  EXPECT_EQ(packs.Check("editor", kTwoQuestions), 0u);
  EXPECT_EQ(packs.Problems(), "");
  EXPECT_EQ(packs.CheckedQuestionCount(), 2u);
  // Notes say where a typed answer is easy to pass; the pack is good all the same.
  EXPECT_EQ(packs.Check("editor", "Which letter comes first?\n= A\n"), 0u);
  EXPECT_THAT(packs.Notes(), HasSubstr("editor:2:3: note: "));
  // The editor's Share and its judge setting follow the text checked, broken or not.
  EXPECT_EQ(packs.Check("editor", "# Rivers: mine\n@judge strict\nLongest?\n* Nile\n"), 1u);
  EXPECT_EQ(packs.CheckedTitle(), "Rivers");
  EXPECT_EQ(packs.CheckedSettings().judge, answers::Judge::kStrict);
  EXPECT_EQ(packs.Title(), "");
  EXPECT_EQ(packs.BankForNewGame().data(), questions::BuiltInRecords().data());
}

}  // namespace
}  // namespace quelb::programs::web

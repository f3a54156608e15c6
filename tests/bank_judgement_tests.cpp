// The built-in bank as the judge sees it: for every typed-answer record, the forms of the right
// answer that a player would type are accepted and the likely mistakes are not, played through the
// game's entry line and question loop, and the pack checker's verdict is the same.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "answers/answer_judge.h"
#include "answers/typed_answer.h"
#include "questions/question_bank.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/runtime.h"

namespace quelb {
namespace {

// A headless machine and the question loop's variables: the player types once, and the text is
// compared with each accepted answer in turn until one matches exactly.
class BankJudgement : public ::testing::Test {
 protected:
  bool JudgedRight(const questions::QuestionRecord& record, const std::string& text) {
    const std::string accepted[] = {record.answer1, record.answer2, record.answer3};
    int answerCorrect = 0;
    int tryNextAnswer = 0;
    platform_.Type(text);
    platform_.Type(runtime::keys::Enter());
    std::string acceptedAnswer = accepted[0];
    answers::AskTypedAnswer(rt_, acceptedAnswer, answerCorrect, typedAnswer_, tryNextAnswer);
    rt_.DisableHotKey(runtime::HotKey::kHelp);
    for (int i = 1; i < 3 && tryNextAnswer == 1; ++i) {
      acceptedAnswer = accepted[i];
      answers::AskTypedAnswer(rt_, acceptedAnswer, answerCorrect, typedAnswer_, tryNextAnswer);
    }
    return answerCorrect == 1;
  }

  runtime::HeadlessPlatform platform_;
  runtime::Runtime rt_{platform_};
  std::string typedAnswer_;
};

TEST_F(BankJudgement, EveryTypedRecordHasARowOnItsRecord) {
  const auto records = questions::BuiltInRecords();
  const auto rows = questions::BuiltInAnswerChecks();
  size_t row = 0;
  for (int number = 1; number < static_cast<int>(records.size()); ++number) {
    const questions::QuestionRecord& record = records[number - 1];
    if (record.kind != questions::RecordKind::kTypedAnswer) continue;
    ASSERT_LT(row, rows.size()) << "record " << number << " has no row";
    ASSERT_EQ(rows[row].record, number) << "the rows follow the typed records in order";
    EXPECT_EQ(record.answer1, rows[row].firstAnswer) << "record " << number;
    ++row;
  }
  EXPECT_EQ(row, rows.size()) << "a row for a record that is not a typed-answer record";
}

TEST_F(BankJudgement, RightFormsAreAcceptedAndLikelyMistakesAreNot) {
  const auto records = questions::BuiltInRecords();
  for (const questions::RecordAnswerChecks& row : questions::BuiltInAnswerChecks()) {
    ASSERT_LT(row.record, static_cast<int>(records.size()));
    const questions::QuestionRecord& record = records[row.record - 1];
    const std::array<std::string_view, 3> accepted = {record.answer1, record.answer2,
                                                      record.answer3};
    for (const bool right : {true, false}) {
      for (const std::string& text : right ? row.checks.mustAccept : row.checks.mustRefuse) {
        const std::string where = "record " + std::to_string(row.record) + " (" +
                                  std::string(row.firstAnswer) + "): \"" + text + "\"";
        EXPECT_LE(text.size(), answers::kEntryLimit) << where << " fits the entry line";
        EXPECT_EQ(JudgedRight(record, text), right) << where << (right ? " is right" : " is wrong");
        EXPECT_EQ(answers::AcceptingAnswer(text, accepted).has_value(), right)
            << where << ": the pack checker judges as the game does";
      }
    }
  }
}

}  // namespace
}  // namespace quelb

// The built-in bank as the judge sees it: for every typed-answer record, the forms of the right
// answer that a player would type are accepted and the likely mistakes are not, typed into the
// built-in game when the record is asked, and the pack checker's verdict is the same.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/answer_judge.h"
#include "answers/typed_answer.h"
#include "game/game.h"
#include "questions/question_bank.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/keys.h"
#include "runtime/runtime.h"
#include "tests/support/scripted_player.h"

namespace quelb {
namespace {

// The built-in game over the headless backend, its state in view of the player.
class BankJudgement : public ::testing::Test {
 protected:
  runtime::HeadlessPlatform platform_;
  runtime::Runtime rt_{platform_};
  game::GameState s_;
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

// Each text is typed into the built-in game the next time its record is asked (other questions are
// answered right, so that the round moves on to the records with texts left).
TEST_F(BankJudgement, RightFormsAreAcceptedAndLikelyMistakesAreNot) {
  struct Check {
    std::string where;
    std::string text;
    bool right = false;
    std::optional<bool> judgedRight;
  };
  const auto records = questions::BuiltInRecords();
  std::vector<Check> checks;
  std::map<int, std::deque<size_t>> waiting;  // per record, its checks not yet typed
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
        EXPECT_EQ(answers::AcceptingAnswer(text, accepted).has_value(), right)
            << where << ": the pack checker judges as the game does";
        waiting[row.record].push_back(checks.size());
        checks.push_back({where, text, right, std::nullopt});
      }
    }
  }

  std::optional<size_t> judging;  // the check whose text the game judges now
  rt_.SetAnnouncementListener([&](const runtime::Announcement& a) {
    const bool rightVerdict = a.kind == runtime::AnnouncementKind::kVerdictRight;
    if (!judging || (!rightVerdict && a.kind != runtime::AnnouncementKind::kVerdictWrong)) return;
    checks[*judging].judgedRight = rightVerdict;
    judging.reset();
  });
  size_t left = checks.size();
  int asked = 0;
  constexpr int kMostQuestions = 20'000;  // a game that never asks a record again ends here
  testing_support::ScriptedPlayer player(platform_, rt_, s_, [&](int) {
    if (left == 0 || ++asked > kMostQuestions) return testing_support::Move::kStop;
    std::deque<size_t>& texts = waiting[s_.recordNumber];
    if (texts.empty()) return testing_support::Move::kRight;
    judging = texts.front();
    texts.pop_front();
    --left;
    platform_.Type(checks[*judging].text);
    platform_.Type(runtime::keys::Enter());
    return testing_support::Move::kOwnKeys;
  });
  player.Play();
  EXPECT_EQ(left, 0u) << "texts never typed, after " << asked << " questions";
  for (const Check& check : checks) {
    if (!check.judgedRight) continue;  // never typed: counted above
    EXPECT_EQ(*check.judgedRight, check.right)
        << check.where << (check.right ? " is right" : " is wrong");
  }
}

}  // namespace
}  // namespace quelb

// The strict judge a pack may choose: its rule as a table, the same rule over other scripts, and a
// strict pack played and checked with it while a pack without the setting keeps the game's judge.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "answers/answer_judge.h"
#include "answers/strict_judge.h"
#include "game/game.h"
#include "packs/pack_reader.h"
#include "packs/pack_report.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/keys.h"
#include "tests/support/scripted_player.h"

namespace quelb::answers {
namespace {

struct Case {
  std::string typed;  // as the player types it
  std::array<std::string_view, 3> accepted;
  bool right;
};

TEST(StrictJudge, ForgivesTypingFaultsByLengthAndNothingElse) {
  const std::array<std::string_view, 3> mali = {"MALI", "0", "0"};
  const std::array<std::string_view, 3> squares = {"64", "SIXTY-FOUR", "0"};
  const std::array<std::string_view, 3> co2 = {"CO2", "CARBON DIOXIDE", "0"};
  const std::vector<Case> cases = {
      // The answer, whatever its case, articles, blanks, hyphens and punctuation.
      {"mali", mali, true},
      {"the Mali", mali, true},
      {"sixty four", squares, true},
      {"sixtyfour", squares, true},
      {"Sixty-Four!", squares, true},
      {"c.o.2", co2, true},
      // Four letters or fewer: exact only.
      {"mal", mali, false},
      {"mail", mali, false},
      {"malta", mali, false},
      {"malawi", mali, false},
      {"malaysia", mali, false},
      {"NOAH", {"NOAH", "0", "0"}, true},
      {"no", {"NOAH", "0", "0"}, false},
      {"nathan", {"NOAH", "0", "0"}, false},
      // Digits are never forgiven, and no beginning passes on its own.
      {"6", squares, false},
      {"63", squares, false},
      {"640", squares, false},
      {"46", squares, false},
      {"sixty", squares, false},
      {"sixty-three", squares, false},
      {"90", {"9", "NINE", "0"}, false},
      {"ninety", {"9", "NINE", "0"}, false},
      {"apolo 11", {"APOLLO 11", "0", "0"}, true},
      {"apollo 12", {"APOLLO 11", "0", "0"}, false},
      {"apollo 1", {"APOLLO 11", "0", "0"}, false},
      {"apollo1 1", {"APOLLO 11", "0", "0"}, true},  // a blank moved is no fault
      // Five to nine letters: one wrong, missing, extra or swapped letter.
      {"danub", {"DANUBE", "0", "0"}, true},
      {"danubee", {"DANUBE", "0", "0"}, true},
      {"dnaube", {"DANUBE", "0", "0"}, true},
      {"danuve", {"DANUBE", "0", "0"}, true},
      {"da", {"DANUBE", "0", "0"}, false},
      {"danu", {"DANUBE", "0", "0"}, false},
      {"dnaueb", {"DANUBE", "0", "0"}, false},
      {"austria", {"AUSTRALIA", "0", "0"}, false},
      {"australa", {"AUSTRALIA", "0", "0"}, true},
      {"roma", {"ROMAN", "0", "0"}, true},  // five letters: one missing
      {"rome", {"ROMAN", "0", "0"}, false},
      // Ten letters or more: two faults.
      {"carbon monoxide", co2, false},
      {"carbon dioxyde", co2, true},
      {"carbn dioxyde", co2, true},
      {"carbn dixyde", co2, false},
      {"mediteranian", {"MEDITERRANEAN", "0", "0"}, true},
      {"meditarenian", {"MEDITERRANEAN", "0", "0"}, false},
      // Any accepted answer may take it; the unused fields and empty texts take nothing.
      {"sixyt-four", squares, true},
      {"0", {"ZERO", "0", "0"}, false},
      {"...", {"ZERO", "0", "0"}, false},
      {"", {"ZERO", "0", "0"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AcceptingAnswer(c.typed, c.accepted, Judge::kStrict).has_value(), c.right)
        << '"' << c.typed << "\" for " << c.accepted[0];
  }
  // The game's own judge takes many of those the strict one refuses.
  EXPECT_TRUE(AcceptingAnswer("malta", mali).has_value());
  EXPECT_TRUE(AcceptingAnswer("6", squares).has_value());
}

TEST(StrictJudge, CountsCodePointsInEveryScript) {
  struct CodeCase {
    std::u32string typed, accepted;
    bool right;
  };
  const std::vector<CodeCase> cases = {
      {U"МОСКВА", U"МОСКВА", true},
      {U"МАСКВА", U"МОСКВА", true},
      {U"МОСК", U"МОСКВА", false},
      {U"ΑΘΗΝΑ", U"ΑΘΉΝΑ", true},
      {U"ΑΘΗΝ", U"ΑΘΉΝΑ", false},
      {U"東京", U"東京", true},
      {U"東", U"東京", false},
      {U"京東", U"東京", false},
      {U"ニュー・ヨーク", U"ニューヨーク", true},
      // Punctuation and spaces of every script are passed over; digits of every script count.
      {U"令和。", U"令和", true},
      {U"むらさき\u3000しきぶ", U"むらさきしきぶ", true},
      {U"¿QUÉ?", U"QUÉ", true},
      {U"２０１９", U"2019", false},
      {U"ΑΠΟΛΛΩΝ ١١", U"ΑΠΟΛΛΩΝ 11", false},
  };
  for (const CodeCase& c : cases) {
    EXPECT_EQ(StrictlyRight(c.typed, c.accepted), c.right);
  }
}

// The same question in two packs, one strict: the game judges each typed "malta" by its pack's
// judge, and the checker judges the pack's "! " line by it too.
TEST(StrictJudge, AStrictPackIsPlayedAndCheckedByIt) {
  const std::string question = "Which country has Bamako as its capital?\n= MALI\n! malta\n";
  const packs::PackResult strict = packs::ReadPack("@judge strict\n" + question);
  ASSERT_TRUE(strict.Good()) << packs::FormatProblems(strict, "strict");
  const packs::PackResult lenient = packs::ReadPack(question);
  ASSERT_EQ(lenient.problems.size(), 1u);
  EXPECT_NE(lenient.problems[0].message.find("the game accepts \"malta\""), std::string::npos);

  const packs::PackResult unchecked = packs::ReadPack(question.substr(0, question.find('!')));
  for (const answers::Judge judge : {Judge::kStrict, Judge::kGame}) {
    runtime::HeadlessPlatform platform;
    runtime::Runtime rt(platform);
    game::GameState state;
    state.settings.judge = judge;
    testing_support::ScriptedPlayer player(platform, rt, state, [&](int n) {
      if (n > 3) return testing_support::Move::kStop;
      platform.Type("malta");
      platform.Type(runtime::keys::Enter());
      return testing_support::Move::kOwnKeys;
    });
    player.Play(packs::BankOfPack(unchecked.records));
    EXPECT_EQ(state.answeredCount, 3);
    EXPECT_EQ(state.rightCount, judge == Judge::kStrict ? 0 : 3);
  }
}

}  // namespace
}  // namespace quelb::answers

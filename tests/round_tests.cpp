// Rounds of a set length: the questions a round asks, its end screen and the best scores kept, and
// options shown in a shuffled order; whole games through the headless backend.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/best_scores.h"
#include "game/game.h"
#include "runtime/headless/headless_platform.h"
#include "screen/end_screen.h"
#include "tests/support/scripted_player.h"

namespace quelb::game {
namespace {

using runtime::HeadlessPlatform;
using testing_support::Move;
using testing_support::ScriptedPlayer;

// Plays whole games on the headless backend and checks what the player would see and what is kept
// afterwards. A test sets the options of a Game and calls Play with a bank, a plan that picks the
// move for question n, and a callback that reads each end screen and decides whether another round
// follows. The small banks made here hold typed questions whose answers carry their number, closed
// by the sentinel. The last tests need no game: they check the ordering of scores, the text form
// of the score table, the pack keys and the final score line.
std::vector<questions::QuestionRecord> SmallBank(int count) {
  std::vector<questions::QuestionRecord> bank;
  for (int i = 1; i <= count; ++i) {
    bank.push_back({"Question number " + std::to_string(i) + "?", "ANSWER" + std::to_string(i), "0",
                    "0", questions::RecordKind::kTypedAnswer});
  }
  bank.push_back(questions::SentinelRecord());
  return bank;
}

// One game: the plan answers, `onEnd` looks at each end screen (its round's records in `asked`)
// and says whether to play on.
struct Game {
  // The platform is declared before the runtime built on it, since members are constructed in this
  // order and destroyed in reverse.
  HeadlessPlatform headless;
  runtime::Runtime rt{headless};
  GameOptions options;
  GameState s;
  std::vector<runtime::Announcement> heard;
  std::vector<std::vector<int>> rounds;  // per round, the records it asked, in order

  // Set the options before this call. The state points at this object's own options and the
  // listener holds `this`, so a Game must stay where it is while it plays.
  void Play(std::span<const questions::QuestionRecord> bank, std::function<Move(int)> plan,
            std::function<bool(const runtime::Screen&)> onEnd) {
    s.options = &options;
    rt.SetAnnouncementListener([this](const runtime::Announcement& a) { heard.push_back(a); });
    ScriptedPlayer player(headless, rt, s, std::move(plan));
    player.onRoundEnd = [&] {
      // Element 0 of roundAsked is skipped, so the vector must not be empty here. The round is
      // stored before onEnd runs, which lets a callback count the round that has just ended in
      // `rounds`.
      rounds.emplace_back(s.roundAsked.begin() + 1, s.roundAsked.end());
      return onEnd(rt.GetScreen());
    };
    player.Play(bank);
  }
};

// The row without the spaces around its text, or "" for a blank row, so tests need not know how a
// line is centred.
std::string Row(const runtime::Screen& screen, int row) {
  const std::string cells = screen.CellText(row, 1, runtime::kTextColumns);
  const size_t first = cells.find_first_not_of(' ');
  return first == std::string::npos ? ""
                                    : cells.substr(first, cells.find_last_not_of(' ') - first + 1);
}

TEST(Rounds, ARoundAsksNDifferentQuestionsThenEndsAndAKeyStartsTheNext) {
  Game game;
  game.options.roundLength = 10;
  BestScoresInMemory best;
  game.options.bestScores = &best;
  game.options.packKey = PackKey("", questions::BuiltInRecords());
  std::vector<std::map<int, std::string>> endScreens;
  // -1 means not taken yet; a real count is never negative.
  float scoreAfterFirstQuestionOfRoundTwo = -1;
  // Wrong answers on every third question, help on question 5: its place in the round is used up.
  game.Play(
      questions::BuiltInRecords(),
      [&](int n) {
        // True once, when the plan is asked for its first move of round two. No answer has been
        // given in that round, so the count must have gone back to 0.
        if (game.rounds.size() == 1 && scoreAfterFirstQuestionOfRoundTwo < 0) {
          scoreAfterFirstQuestionOfRoundTwo = game.s.answeredCount;
        }
        if (n == 5) return Move::kHelp;
        return n % 3 == 0 ? Move::kWrong : Move::kRight;
      },
      [&](const runtime::Screen& screen) {
        std::map<int, std::string> rows;
        for (int row = 1; row <= runtime::kTextRows; ++row) {
          // Only rows with text are kept, so comparing the whole map below also catches text on a
          // row that should be blank.
          if (!Row(screen, row).empty()) rows[row] = Row(screen, row);
        }
        endScreens.push_back(rows);
        // One screen so far plays on, two stop: exactly two rounds.
        return endScreens.size() < 2;
      });
  ASSERT_EQ(game.rounds.size(), 2u);
  for (const std::vector<int>& round : game.rounds) {
    EXPECT_EQ(round.size(), 10u);
    // A set drops repeats, so 10 entries mean 10 different questions. This holds within a round;
    // the two rounds are not compared with each other.
    EXPECT_EQ(std::set<int>(round.begin(), round.end()).size(), 10u) << "a question came twice";
  }
  // Round one: questions 1-10, help on 5, wrong on 3, 6, 9: 6 of 9. Round two: 11-20, wrong on
  // 12, 15, 18: 7 of 10, the better one.
  const std::map<int, std::string> first{{2, "THE QUELB TRIVIA"},
                                         {7, "End of the round"},
                                         {13, "Number correct: 6 out of 9"},
                                         {15, "66% right, 34% wrong"},
                                         {17, "Best: 6 out of 9 (66%)"},
                                         {24, "Press a key for another round..."}};
  // 6 of 9 is 66.7%, shown cut down to 66. The wrong share is the rest up to 100, hence 34 where 3
  // of 9 alone would give 33.
  EXPECT_EQ(endScreens[0], first);
  EXPECT_EQ(endScreens[1].at(13), "Number correct: 7 out of 10");
  EXPECT_EQ(endScreens[1].at(17), "Best: 7 out of 10 (70%)");
  EXPECT_EQ(scoreAfterFirstQuestionOfRoundTwo, 0) << "the next round starts from a clear score";
  // The live log says each round's end once.
  int said = 0;
  for (const runtime::Announcement& a : game.heard) {
    if (a.kind == runtime::AnnouncementKind::kRoundEnd && a.text == "Number correct: 6 out of 9") {
      ++said;
    }
  }
  EXPECT_EQ(said, 1);
}

TEST(Rounds, APackShorterThanTheRoundGivesARoundAsLongAsThePack) {
  Game game;
  game.options.roundLength = 10;
  const auto bank = SmallBank(3);
  std::map<int, std::string> end;
  game.Play(
      bank, [](int) { return Move::kRight; },
      [&](const runtime::Screen& screen) {
        for (const int row : {9, 13}) end[row] = Row(screen, row);
        return false;
      });
  ASSERT_EQ(game.rounds.size(), 1u);
  // Compared as a set because the order of the questions does not matter here.
  EXPECT_EQ(std::set<int>(game.rounds[0].begin(), game.rounds[0].end()), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(end[9], "The pack has only 3 questions, so the round had 3.");
  EXPECT_EQ(end[13], "Number correct: 3 out of 3");
}

// A store that cannot keep anything.
class BrokenStore final : public BestScores {
 public:
  // An empty result is how a store says that it kept nothing; the end screen then shows a notice
  // in place of the best score.
  std::optional<RoundScore> Keep(const std::string&, int, const RoundScore&) override {
    return std::nullopt;
  }
};

TEST(Rounds, BestScoresLastAcrossGamesAndABrokenStoreLeavesTheGamePlaying) {
  BestScoresInMemory kept;
  const auto bank = SmallBank(4);
  const std::string key = PackKey("Four", bank);
  std::vector<std::string> bestRows;
  // The first game scores 2 of 2 and the second 0 of 2. Each has a fresh Game and shares only the
  // store, the key and the round length, so the second screen can show 100% only if the store held
  // it and the worse score did not replace it.
  for (const Move move : {Move::kRight, Move::kWrong}) {
    Game game;
    game.options.roundLength = 2;
    game.options.bestScores = &kept;
    game.options.packKey = key;
    game.Play(
        bank, [move](int) { return move; },
        [&](const runtime::Screen& screen) {
          bestRows.push_back(Row(screen, 17));
          return false;
        });
  }
  EXPECT_EQ(bestRows,
            (std::vector<std::string>{"Best: 2 out of 2 (100%)", "Best: 2 out of 2 (100%)"}));

  BrokenStore broken;
  Game game;
  game.options.roundLength = 2;
  game.options.bestScores = &broken;
  game.Play(
      bank, [](int) { return Move::kRight; },
      [&](const runtime::Screen& screen) {
        bestRows.push_back(Row(screen, 17));
        // The round just ended is already counted, so the first end screen gives 1 < 2 and plays
        // on, and the second stops.
        return game.rounds.size() < 2;
      });
  EXPECT_EQ(game.rounds.size(), 2u) << "the game plays on";
  EXPECT_EQ(bestRows.back(), "Best scores are not kept");
}

// "@round N" in the pack plays rounds of N; the player's own round goes before it.
TEST(Rounds, ThePacksRoundUnlessThePlayerAsksForAnother) {
  // 0 stands for no choice by the player, so the pack's 2 holds; 3 goes before it.
  for (const int chosen : {0, 3}) {
    Game game;
    game.s.settings.round = 2;
    game.options.roundLength = chosen;
    // The bank is a temporary that lives until Play returns, long enough for the span that refers
    // to it.
    game.Play(
        SmallBank(5), [](int) { return Move::kRight; },
        [](const runtime::Screen&) { return false; });
    ASSERT_EQ(game.rounds.size(), 1u);
    EXPECT_EQ(game.rounds[0].size(), chosen == 0 ? 2u : 3u);
  }
}

TEST(Rounds, WithoutARoundTheGameNeverEnds) {
  Game game;
  int asked = 0;
  game.Play(
      SmallBank(2),
      [&](int n) {
        // Noted before the stop is returned, so the last value is 31, the first number above 30.
        // With two questions in the bank, the game must have gone on repeating them.
        asked = n;
        return n > 30 ? Move::kStop : Move::kWrong;
      },
      [](const runtime::Screen&) {
        ADD_FAILURE() << "an end screen without a round";
        return false;
      });
  EXPECT_EQ(asked, 31);
}

TEST(ShuffledOptions, EveryOrderComesAndTheJudgeFollowsTheRightOption) {
  const std::vector<questions::QuestionRecord> bank = {
      {"Which is a prime number?", "Four", "Seven", "Nine", questions::RecordKind::kOptionB},
      questions::SentinelRecord()};
  Game game;
  game.s.settings.shuffleOptions = true;  // as "@shuffle options" asks; --shuffle-options alike
  std::set<std::string> orders;
  int rightOnes = 0;
  game.Play(
      bank,
      [&](int n) {
        if (n > 60) return Move::kStop;
        orders.insert(game.s.answer1 + "," + game.s.answer2 + "," + game.s.answer3);
        // Picks the text at the position the state now calls right, which must still be "Seven"
        // however the three options were dealt.
        const std::string& right = game.s.kind == 1   ? game.s.answer1
                                   : game.s.kind == 2 ? game.s.answer2
                                                      : game.s.answer3;
        EXPECT_EQ(right, "Seven");
        // Read when a question is asked, before its answer counts.
        rightOnes = static_cast<int>(game.s.correctCount);
        return n % 2 == 0 ? Move::kRight : Move::kWrong;
      },
      [](const runtime::Screen&) { return false; });
  // Three options have 3 x 2 x 1 = 6 orders.
  EXPECT_EQ(orders.size(), 6u);
  // The last reading is at question 60, when the even questions 2 to 58 have been answered
  // rightly: 29. The answer to 60 itself comes later.
  EXPECT_EQ(rightOnes, 29) << "the judge follows the option, not its letter";
  // Read after the game, so all the odd questions from 1 to 59 are in it.
  EXPECT_EQ(game.s.wrongCount, 30);
}

TEST(BestScores, BetterMeansMoreRightThenFewerAnswered) {
  EXPECT_TRUE(Beats({7, 10}, {6, 10}));
  EXPECT_TRUE(Beats({6, 9}, {6, 10}));
  // An equal score does not beat the one already held.
  EXPECT_FALSE(Beats({6, 10}, {6, 10}));
  // The number right decides first, so 5 of 5 loses to 6 of 10 in spite of its higher share.
  EXPECT_FALSE(Beats({5, 5}, {6, 10}));
}

TEST(BestScores, TheStoresTextReadsBackAndDamageIsNamed) {
  BestScoreTable table;
  KeepIn(table, PackKey("Chess: openings", SmallBank(3)), 10, {7, 10});
  KeepIn(table, PackKey("", questions::BuiltInRecords()), 5, {5, 5});
  // KeepIn returns the best that stands after the call: 3 of 5 loses, so the earlier 5 of 5 comes
  // back.
  EXPECT_EQ(KeepIn(table, PackKey("", questions::BuiltInRecords()), 5, {3, 5}), (RoundScore{5, 5}));
  // Starts at -1 so that the 0 expected below shows that parsing set it.
  int badLine = -1;
  const std::optional<BestScoreTable> back = ParseBestScores(FormatBestScores(table), badLine);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, table);
  EXPECT_EQ(badLine, 0);

  const struct {
    std::string_view text;
    int badLine;
  } damaged[] = {
      {"", 1},
      {"quelb best scores 2\n", 1},
      {"quelb best scores 1\n10 7 10 abc", 2},  // cut short
      {"quelb best scores 1\n10 7 10 \n", 2},   // no key
      {"quelb best scores 1\n10 11 10 abc\n", 2},
      {"quelb best scores 1\n10 7 12 abc\n", 2},
      {"quelb best scores 1\n0 0 0 abc\n", 2},
      {"quelb best scores 1\n10 -1 10 abc\n", 2},
      {"quelb best scores 1\n10 x 10 abc\n", 2},
      {"quelb best scores 1\n10 7 10 a\tb\n", 2},
      {"quelb best scores 1\n10 7 10 abc\n10 6 10 abc\n", 3},  // the same key twice
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.text);
    int line = 0;
    EXPECT_FALSE(ParseBestScores(d.text, line));
    EXPECT_EQ(line, d.badLine);
  }
}

TEST(BestScores, APacksKeyFollowsItsQuestionsAndTitle) {
  const auto three = SmallBank(3);
  auto edited = three;
  edited[1].answer1 = "OTHER";
  EXPECT_EQ(PackKey("A", three), PackKey("A", three));
  EXPECT_NE(PackKey("A", three), PackKey("A", edited));
  EXPECT_NE(PackKey("A", three), PackKey("B", three));
  // The title follows the first 16 characters and a space. Its line break has become a space,
  // since the stored table gives each key a single line.
  EXPECT_EQ(PackKey("A\nB", three).substr(16), " A B");
}

TEST(EndScreen, TheFinalScoreLine) {
  EXPECT_EQ(screen::FinalScoreLine(3, 5), "Number correct: 3 out of 5 (60 %)");
  // 66.7% is cut down, not rounded up.
  EXPECT_EQ(screen::FinalScoreLine(2, 3), "Number correct: 2 out of 3 (66 %)");
  // With nothing answered there is no share to work out, so the brackets are left off.
  EXPECT_EQ(screen::FinalScoreLine(0, 0), "Number correct: 0 out of 0");
  EXPECT_EQ(screen::FinalScoreLine(100, 100), "Number correct: 100 out of 100 (100 %)");
}

}  // namespace
}  // namespace quelb::game

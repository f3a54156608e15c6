// Long headless runs: a hundred thousand questions answered right, wrong or abandoned with F1, and
// the tune switched on and off ten thousand times. The suites are named LongRun... so that a quick
// run can leave them out (ctest -E '^LongRun').
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "game/game.h"
#include "tests/support/runtime_inspector.h"
#include "tests/support/scripted_player.h"
#include "watched_platform.h"

namespace quelb::game {
namespace {

using runtime::HeadlessPlatform;
using runtime::HotKey;
using runtime::KeyPress;
using runtime::Micros;
using runtime::RuntimeInspector;
using testing_support::IsSoundKey;
using testing_support::Move;
using testing_support::ScriptedPlayer;
using testing_support::WatchedPlatform;
namespace keys = runtime::keys;

constexpr Micros kSecond = 1'000'000;

// Checks the game's books at every question against what the scripted player did, and stops the
// run at the first fault (so that a fault does not flood the log) or after question `last`.
class LongRun {
 public:
  LongRun(HeadlessPlatform& headless, runtime::Runtime& rt, GameState& s,
          std::function<Move()> plan, int last)
      : rt_(rt), s_(s), plan_(std::move(plan)), last_(last), player_(headless, rt, s, [this](int) {
          if (!CheckQuestion() || s_.questionNumber > last_) return Move::kStop;
          return plan_();
        }) {}

  ScriptedPlayer& Player() { return player_; }
  int RoundsChecked() const { return roundsChecked_; }

 private:
  bool CheckQuestion() {
    const int n = s_.questionNumber;
    const bool helped = player_.LastMove() == Move::kHelp;
    if (n != lastAsked_ + 1 && !(n > lastAsked_ && helped)) {
      ADD_FAILURE() << "question " << n << " after " << lastAsked_;
      return false;
    }
    lastAsked_ = n;
    const std::vector<int>& expected = player_.ExpectedSlots();
    const int expectedBefore = n - 1 < static_cast<int>(expected.size()) ? expected[n - 1] : 0;
    if (s_.askedList.size() != static_cast<size_t>(n) + 1 || s_.askedList[n] != 0 ||
        s_.askedList[n - 1] != expectedBefore) {
      ADD_FAILURE() << "asked list wrong at question " << n;
      return false;
    }
    const float rights = player_.Rights(), wrongs = player_.Wrongs();
    if (s_.correctCount != rights || s_.rightCount != rights || s_.wrongCount != wrongs ||
        s_.answeredCount != rights + wrongs) {
      ADD_FAILURE() << "score at question " << n << ": " << s_.rightCount << "/" << s_.wrongCount;
      return false;
    }
    if (RuntimeInspector::HandlerDepth(rt_) != 0 ||
        RuntimeInspector::Music(rt_).Queued() > runtime::MusicPlayer::kQueueCapacity) {
      ADD_FAILURE() << "handler depth " << RuntimeInspector::HandlerDepth(rt_) << " at question "
                    << n;
      return false;
    }
    if (s_.round != round_) {
      // The round that ended had every record of the bank answered right exactly once.
      std::set<int> records;
      for (int slot = roundStart_ + 1; slot <= s_.roundStartQuestion; ++slot) {
        if (s_.askedList[slot] != 0 && !records.insert(s_.askedList[slot]).second) {
          ADD_FAILURE() << "record " << s_.askedList[slot] << " right twice in round " << round_;
        }
      }
      EXPECT_EQ(static_cast<int>(records.size()), s_.questionCount) << "round " << round_;
      round_ = s_.round;
      roundStart_ = s_.roundStartQuestion;
      ++roundsChecked_;
    }
    for (int slot = s_.roundStartQuestion + 1; slot < n; ++slot) {
      if (s_.askedList[slot] == s_.recordNumber) {
        ADD_FAILURE() << "question " << n << " repeats the record answered at " << slot;
        return false;
      }
    }
    return true;
  }

  runtime::Runtime& rt_;
  GameState& s_;
  std::function<Move()> plan_;
  int last_;
  ScriptedPlayer player_;
  int lastAsked_ = 0;
  int round_ = 1, roundStart_ = 0, roundsChecked_ = 0;
};

TEST(LongRunGame, AHundredThousandQuestions) {
  HeadlessPlatform headless;
  runtime::Runtime rt(headless);
  GameState s;
  std::mt19937 rng(100'000);
  const auto plan = [&rng] {
    const uint32_t roll = rng() % 100;
    return roll < 55 ? Move::kRight : roll < 85 ? Move::kWrong : Move::kHelp;
  };
  constexpr int kQuestions = 100'000;
  LongRun run(headless, rt, s, plan, kQuestions);
  ScriptedPlayer& player = run.Player();
  player.Play();
  ASSERT_FALSE(::testing::Test::HasFailure());
  EXPECT_EQ(s.questionNumber, kQuestions + 1);
  EXPECT_EQ(player.HelpsClosed(), player.Helps());
  EXPECT_GT(run.RoundsChecked(), 300);
  // Every slot holds the record of a right answer and nothing else.
  std::vector<int> expectedSlots = player.ExpectedSlots();
  expectedSlots.resize(s.askedList.size(), 0);
  EXPECT_TRUE(s.askedList == expectedSlots);
  std::printf("questions %d, rounds %d, right %.0f, wrong %.0f, helps %d, virtual %.0f s\n",
              s.questionNumber, s.round, s.rightCount, s.wrongCount, player.Helps(),
              static_cast<double>(rt.Now()) / kSecond);
}

// Shift+Esc at random moments, often while the notice of the last press still shows and now and
// then twice within a few milliseconds, while the player answers on.
TEST(LongRunGame, TheTuneSwitchedTenThousandTimes) {
  HeadlessPlatform headless;
  WatchedPlatform platform(headless);
  runtime::Runtime rt(platform);
  GameState s;
  std::mt19937 rng(10'000);

  constexpr long kToggles = 10'000;
  long reached = 0;       // presses that found no toggle waiting and so must each run it once
  long merged = 0;        // presses while one was still waiting: the hot key holds one event
  long duringNotice = 0;  // presses while a notice showed
  long runs = 0;          // ToggleSound runs, seen as flips of soundOn
  long dryPolls = 0;      // poll points with the tune on and nothing queued or sounding
  size_t maxQueued = 0;
  int lastSound = 0;
  Micros lastNow = -1;
  long stillPolls = 0;
  Micros pendingSince = -1;
  Micros longestPending = 0;  // longest time a press waited for its toggle to begin

  const auto nextGap = [&rng]() -> Micros {
    const uint32_t roll = rng() % 100;
    if (roll < 50) return 600'000 + static_cast<Micros>(rng() % (4'400'000));  // after the notice
    if (roll < 85) return static_cast<Micros>(rng() % 500'000);                // during the notice
    if (roll < 95) return static_cast<Micros>(rng() % 20'000);                 // a double press
    return 5 * kSecond + static_cast<Micros>(rng() % (10 * kSecond));          // passes play out
  };
  platform.onKey = [&](const KeyPress& key) {
    if (!IsSoundKey(key)) return;
    if (RuntimeInspector::Keys(rt).Enabled(HotKey::kSound)) {
      (RuntimeInspector::Keys(rt).Pending(HotKey::kSound) ? merged : reached) += 1;
      if (RuntimeInspector::HandlerDepth(rt) > 0 || rt.GetScreen().CellText(22, 36, 7) == "SOUND O")
        ++duringNotice;
    }
    if (reached < kToggles) headless.PressAt(headless.Now() + nextGap(), keys::ShiftEsc());
  };
  platform.onPoll = [&] {
    if (s.soundOn != lastSound) {
      ++runs;
      lastSound = s.soundOn;
    }
    maxQueued = std::max(maxQueued, RuntimeInspector::Music(rt).Queued());
    if (RuntimeInspector::Keys(rt).Pending(HotKey::kSound)) {
      if (pendingSince < 0) pendingSince = rt.Now();
      longestPending = std::max(longestPending, rt.Now() - pendingSince);
    } else {
      pendingSince = -1;
    }
    const bool help =
        RuntimeInspector::HandlerDepth(rt) == 1 && ScriptedPlayer::HelpShowing(rt.GetScreen());
    if (s.soundOn == 1 && (RuntimeInspector::HandlerDepth(rt) == 0 || help) &&
        RuntimeInspector::Music(rt).Silent())
      ++dryPolls;
    // Nothing may spin without the clock moving: every wait ends at a deadline.
    if (rt.Now() == lastNow) {
      if (++stillPolls > 5'000'000) throw std::runtime_error("the game spins without time passing");
    } else {
      stillPolls = 0;
      lastNow = rt.Now();
    }
  };
  headless.PressAt(3 * kSecond, keys::ShiftEsc());
  const auto plan = [&] {
    if (reached >= kToggles && !RuntimeInspector::Keys(rt).Pending(HotKey::kSound))
      return Move::kStop;
    const uint32_t roll = rng() % 100;
    return roll < 60 ? Move::kRight : roll < 90 ? Move::kWrong : Move::kHelp;
  };
  LongRun run(headless, rt, s, plan, 1'000'000);
  run.Player().Play();
  ASSERT_FALSE(::testing::Test::HasFailure());
  EXPECT_EQ(reached, kToggles);
  EXPECT_EQ(runs, reached) << "a toggle was lost or ran twice";
  EXPECT_EQ(s.soundOn, 0);
  EXPECT_EQ(dryPolls, 0) << "the tune ran dry while on";
  EXPECT_LE(maxQueued, runtime::MusicPlayer::kQueueCapacity);
  EXPECT_GT(duringNotice, kToggles / 5);
  EXPECT_GT(merged, 0);
  // A press waits at most for the notice of the toggle before it and for one pass of the tune
  // (6968 units, 11.96 s) to make room in a full queue, since PlayMusic runs no handler while it
  // waits.
  EXPECT_LE(longestPending, 13 * kSecond);
  // Off: what is still queued plays out (at most 100 entries of a quarter second or a second), and
  // nothing follows.
  rt.Wait(60);
  EXPECT_TRUE(RuntimeInspector::Music(rt).Silent());
  EXPECT_EQ(RuntimeInspector::Music(rt).Queued(), 0u);
  std::printf(
      "toggles %ld, merged presses %ld, during a notice %ld, queue max %zu, questions %d, longest "
      "wait for a toggle %.2f s\n",
      runs, merged, duringNotice, maxQueued, s.questionNumber,
      static_cast<double>(longestPending) / kSecond);
}

}  // namespace
}  // namespace quelb::game

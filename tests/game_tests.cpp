// Whole-game runs through the headless backend: a scripted player answers right and wrong, calls up
// help, switches the tune, and the test checks the game's state and screen at every question.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "answers/answer_judge.h"
#include "game/game.h"
#include "runtime/headless/headless_platform.h"
#include "tests/support/runtime_inspector.h"
#include "tests/support/scripted_player.h"

namespace quelb::game {
namespace {

using runtime::HeadlessPlatform;
using runtime::RuntimeInspector;
using testing_support::Move;
using testing_support::ScriptedPlayer;
namespace keys = runtime::keys;

std::string Number(float value) {
  return " " + std::to_string(static_cast<int>(value)) + " ";
}

class GameRun : public ::testing::Test {
 protected:
  // Plays until question `last` is reached, choosing each question's move with `plan`.
  void Play(int last, std::function<Move(int)> plan,
            std::span<const questions::QuestionRecord> bank = questions::BuiltInRecords()) {
    last_ = last;
    plan_ = std::move(plan);
    player_.Play(bank);
  }

  Move Decide(int n) {
    EXPECT_NE(n, asked_) << "the game waited twice for one answer";
    asked_ = n;
    CheckState();
    if (n > last_) return Move::kStop;
    return plan_(n);
  }

  // Shift+Esc, then the right answer.
  Move SoundThenRight() {
    platform_.Type(keys::ShiftEsc());
    return Move::kRight;
  }

  void CheckState() {
    const int n = s_.questionNumber;
    const std::vector<int>& expectedSlots = player_.ExpectedSlots();
    ASSERT_EQ(s_.askedList.size(), static_cast<size_t>(n) + 1);
    for (int slot = 1; slot < n; ++slot) {
      const int expected = slot < static_cast<int>(expectedSlots.size()) ? expectedSlots[slot] : 0;
      ASSERT_EQ(s_.askedList[slot], expected) << "slot " << slot;
    }
    EXPECT_EQ(s_.askedList[n], 0);
    // The record asked now was not answered correctly earlier in this round.
    for (int slot = s_.roundStartQuestion + 1; slot < n; ++slot) {
      EXPECT_NE(s_.askedList[slot], s_.recordNumber)
          << "question " << n << " repeats slot " << slot;
    }
    const float rights = player_.Rights(), wrongs = player_.Wrongs();
    EXPECT_EQ(s_.correctCount, rights);
    EXPECT_EQ(s_.rightCount, rights);
    EXPECT_EQ(s_.wrongCount, wrongs);
    EXPECT_EQ(s_.answeredCount, rights + wrongs);
    EXPECT_LE(RuntimeInspector::Music(rt_).Queued(), runtime::MusicPlayer::kQueueCapacity);
    EXPECT_EQ(RuntimeInspector::HandlerDepth(rt_), 0);
    const std::string score =
        "Number correct:" + Number(rights) + "out of" + Number(rights + wrongs);
    EXPECT_EQ(rt_.GetScreen().CellText(25, 26, static_cast<int>(score.size())), score) << n;
    EXPECT_EQ(rt_.GetScreen().CellText(2, 32, 16), "THE QUELB TRIVIA");
    EXPECT_EQ(rt_.GetScreen().CellText(22, 36, 13), std::string(13, ' '));
    ++checks_;
  }

  HeadlessPlatform platform_;
  runtime::Runtime rt_{platform_};
  GameState s_;
  ScriptedPlayer player_{platform_, rt_, s_, [this](int n) { return Decide(n); }};
  int last_ = 0;
  std::function<Move(int)> plan_;
  int asked_ = 0;
  int checks_ = 0;
};

TEST_F(GameRun, TwoHundredQuestionsRightWrongHelpAndSound) {
  Play(220, [this](int n) {
    if (n % 7 == 0) return Move::kHelp;
    if (n == 5 || n == 6 || n == 40 || n == 41) return SoundThenRight();
    return n % 3 == 0 ? Move::kWrong : Move::kRight;
  });
  EXPECT_EQ(checks_, 221);
  EXPECT_EQ(player_.HelpsClosed(), player_.Helps());
  EXPECT_GT(player_.Helps(), 25);
  EXPECT_EQ(s_.questionNumber, 221);
  EXPECT_GE(s_.round, 2);  // more right answers than the bank has records
}

// Asked to, the game names the right answer after every wrong one: a typed question's first
// accepted answer (even after the next accepted answers were tried), a choice's right option.
TEST_F(GameRun, ShowAnswersNamesTheRightAnswerAfterEveryWrongOne) {
  GameOptions options;
  options.showAnswers = true;
  s_.options = &options;
  std::vector<std::string> expected, heard;
  std::set<int> kinds;
  rt_.SetAnnouncementListener([&](const runtime::Announcement& a) {
    if (a.kind == runtime::AnnouncementKind::kRightAnswer) heard.push_back(a.text);
  });
  Play(40, [&](int n) {
    if (n % 2 == 0) return Move::kRight;
    kinds.insert(s_.kind);
    const std::string letters[] = {"", "A. ", "B. ", "C. "};
    const std::string options[] = {s_.answer1, s_.answer1, s_.answer2, s_.answer3};
    expected.push_back("Answer: " + letters[s_.kind] + options[s_.kind]);
    return Move::kWrong;
  });
  EXPECT_EQ(heard, expected);
  EXPECT_TRUE(kinds.contains(0));
  EXPECT_GT(kinds.size(), 1u);
}

TEST_F(GameRun, FirstQuestionStartsFromAClearScore) {
  Play(1, [&](int) {
    EXPECT_EQ(s_.questionNumber, 1);
    EXPECT_EQ(rt_.GetScreen().CellText(19, 16, 4), " 0% ");
    EXPECT_EQ(rt_.GetScreen().CellText(19, 57, 4), " 0% ");
    return Move::kRight;
  });
  EXPECT_EQ(checks_, 2);
}

TEST_F(GameRun, HelpOnTheFirstQuestionComputesNoPercentage) {
  Play(3, [&](int n) {
    if (n == 2) {  // the panel of question 2 computed nothing: still 0 and 0
      EXPECT_EQ(rt_.GetScreen().CellText(19, 16, 4), " 0% ");
      EXPECT_EQ(rt_.GetScreen().CellText(19, 57, 4), " 0% ");
    }
    if (n == 3) {  // after one wrong answer
      EXPECT_EQ(rt_.GetScreen().CellText(19, 16, 4), " 0% ");
      EXPECT_EQ(rt_.GetScreen().CellText(19, 57, 6), " 100% ");
    }
    return n == 1 ? Move::kHelp : Move::kWrong;
  });
  EXPECT_EQ(player_.HelpsClosed(), 1);
  EXPECT_EQ(s_.askedList[1], 0);
  EXPECT_EQ(s_.wrongCount, 2);
}

TEST_F(GameRun, AnsweringTheWholeBankStartsANewRound) {
  const auto bank = questions::BuiltInRecords();
  const int records = static_cast<int>(bank.size()) - 1;
  std::set<int> firstRound;
  std::set<int> secondRound;
  Play(records + 5, [&](int n) {
    (n <= records ? firstRound : secondRound).insert(s_.recordNumber);
    return Move::kRight;
  });
  EXPECT_EQ(static_cast<int>(firstRound.size()), records);
  EXPECT_EQ(s_.round, 2);
  EXPECT_EQ(s_.roundStartQuestion, records);
  EXPECT_EQ(secondRound.size(), 5u);
  EXPECT_EQ(s_.correctCount, records + 5);
}

TEST_F(GameRun, TheTuneLoopsWhileOnAndStopsAfterThePassWhenOff) {
  Play(12, [&](int n) {
    if (n >= 3 && n <= 8) {
      EXPECT_FALSE(RuntimeInspector::Music(rt_).Silent()) << n;  // looping, no gap
    }
    if (n == 2 || n == 9) return SoundThenRight();
    return Move::kRight;
  });
  EXPECT_EQ(s_.soundOn, 0);
  rt_.Wait(13);  // the pass in progress plays out
  EXPECT_TRUE(RuntimeInspector::Music(rt_).Silent());
}

TEST_F(GameRun, CtrlEscEndsTheGameFromAnyWhere) {
  platform_.PressAt(30'000'000, keys::CtrlEsc());
  platform_.SetPlayer([this](HeadlessPlatform&) {
    if (s_.questionNumber == 0) platform_.Type(keys::Char(' '));
    return true;  // then let time pass without answering
  });
  EXPECT_THROW(RunGame(rt_, s_), runtime::ProgramExit);
  EXPECT_GE(rt_.Now(), 30'000'000);
  EXPECT_LT(rt_.Now(), 30'100'000);
}

// Watches the presented frames for `text` on row 22 from column 36: when it first shows, and when
// the first frame without it follows.
struct NoticeWatch {
  std::string text;
  runtime::Micros shown = -1, gone = -1;
  int colour = -1;
  void operator()(const runtime::Screen& screen, runtime::Micros now) {
    const bool there = screen.CellText(22, 36, static_cast<int>(text.size())) == text;
    if (there && shown < 0) {
      shown = now;
      colour = screen.Cell(22, 36).colour;
    } else if (!there && shown >= 0 && gone < 0) {
      gone = now;
    }
  }
};

TEST_F(GameRun, SoundNoticesShowForHalfASecondAndTheTuneLoops) {
  NoticeWatch on{"SOUND ON"}, off{"SOUND OFF"};
  platform_.SetFrameObserver([&](const runtime::Screen& screen, runtime::Micros now) {
    on(screen, now);
    off(screen, now);
  });
  runtime::Micros onPressed = 0, offPressed = 0;
  Play(4, [&](int n) {
    if (n == 1) {
      onPressed = rt_.Now() + 100'000;
      offPressed = rt_.Now() + 9'000'000;  // some seconds later, during a later question
      platform_.PressAt(onPressed, keys::ShiftEsc());
      platform_.PressAt(offPressed, keys::ShiftEsc());
    }
    if (n == 2) {
      EXPECT_EQ(s_.soundOn, 1);
      EXPECT_FALSE(RuntimeInspector::Music(rt_).Silent());
    }
    return Move::kWrong;
  });
  EXPECT_EQ(s_.soundOn, 0);
  const runtime::Micros halfSecond = runtime::TicksToMicros(9);
  for (const NoticeWatch* notice : {&on, &off}) {
    ASSERT_GE(notice->gone, 0) << notice->text;
    EXPECT_EQ(notice->colour, 8);
    EXPECT_GE(notice->gone - notice->shown, halfSecond - 17'000) << notice->text;  // a frame
    EXPECT_LE(notice->gone - notice->shown, halfSecond + 17'000) << notice->text;
  }
  EXPECT_GE(on.shown, onPressed);
  EXPECT_LT(on.shown, onPressed + 20'000);
  EXPECT_GE(off.shown, offPressed);
  // Switched off: the pass in progress plays to its end, then silence.
  rt_.Wait(12.5);
  EXPECT_TRUE(RuntimeInspector::Music(rt_).Silent());
}

// Asked to start with its sound on, the game plays the tune from its first question, pass after
// pass, with no notice; Shift+Esc then switches it off as usual.
TEST_F(GameRun, SoundOnAtStartPlaysTheTuneWithoutANotice) {
  GameOptions options;
  options.soundOnAtStart = true;
  s_.options = &options;
  NoticeWatch on{"SOUND ON"};
  platform_.SetFrameObserver(
      [&](const runtime::Screen& screen, runtime::Micros now) { on(screen, now); });
  Play(3, [&](int n) {
    EXPECT_EQ(s_.soundOn, 1) << n;
    EXPECT_FALSE(RuntimeInspector::Music(rt_).Silent()) << n;
    if (n == 3) platform_.PressAt(rt_.Now() + 100'000, keys::ShiftEsc());
    return Move::kWrong;
  });
  EXPECT_LT(on.shown, 0);
  EXPECT_EQ(s_.soundOn, 0);
}

TEST_F(GameRun, CtrlEscEndsTheGameDuringHelpAndDuringTheSoundNotice) {
  for (const bool duringHelp : {true, false}) {
    HeadlessPlatform platform;
    runtime::Runtime rt(platform);
    GameState s;
    bool pressed = false;
    platform.SetPlayer([&](HeadlessPlatform& p) {
      if (s.questionNumber == 0) {
        p.Type(keys::Char(' '));
      } else if (pressed) {
        return true;  // let time pass until Ctrl+Esc arrives
      } else if (duringHelp) {
        pressed = true;
        p.Type(keys::F1());
        p.PressAt(rt.Now() + 200'000, keys::CtrlEsc());  // while help waits for a key
      } else {
        pressed = true;
        p.PressAt(rt.Now() + 10'000, keys::ShiftEsc());
        p.PressAt(rt.Now() + 200'000, keys::CtrlEsc());  // while "SOUND ON" shows
      }
      return true;
    });
    runtime::Micros pressedAt = 0;
    try {
      RunGame(rt, s);
      FAIL() << "the game went on";
    } catch (const runtime::ProgramExit& exit) {
      EXPECT_EQ(exit.status, 0);
      pressedAt = rt.Now();
    }
    if (duringHelp) {
      EXPECT_TRUE(ScriptedPlayer::HelpShowing(rt.GetScreen()));
    } else {
      EXPECT_EQ(rt.GetScreen().CellText(22, 36, 8), "SOUND ON");
    }
    EXPECT_GT(pressedAt, 0);
  }
}

TEST_F(GameRun, F1OutsideTheAnswerIsAnOrdinaryKey) {
  // Pressed while the question types out and during the feedback: thrown away, never help.
  Play(6, [&](int n) {
    platform_.PressAt(rt_.Now() + 1'000'000, keys::F1());  // lands in the feedback or later
    return n % 2 ? Move::kRight : Move::kWrong;
  });
  EXPECT_EQ(player_.HelpsClosed(), 0);
  EXPECT_EQ(s_.answeredCount, 6);
}

TEST(GameClose, TheCloseButtonEndsTheProgramInEveryPhase) {
  // From the title's first drawing to answers, feedback, help and the sound notice: every 0.37 s.
  for (runtime::Micros closeAt = 0; closeAt < 40'000'000; closeAt += 370'000) {
    HeadlessPlatform platform;
    int question = 0;
    platform.SetPlayer([&](HeadlessPlatform& p) {
      switch (++question % 4) {
        case 0:
          p.Type(keys::F1());
          break;
        case 1:
          p.Type(keys::ShiftEsc());
          p.Type("b");
          break;
        default:
          p.Type("x");
          p.Type(keys::Enter());
          break;
      }
      return true;
    });
    platform.CloseAt(closeAt);
    EXPECT_EQ(PlayProgram(platform), 0) << closeAt;
    EXPECT_LT(platform.Now() - closeAt, 20'000) << "closed late at " << closeAt;
  }
}

TEST_F(GameRun, PlayProgramExitsWithStatusZeroOnCtrlEsc) {
  HeadlessPlatform platform;
  platform.Type(keys::Char(' '));
  platform.Type(keys::CtrlEsc(), 1'000'000);
  EXPECT_EQ(PlayProgram(platform), 0);
}

// The score a game ends with (the desktop's last line, the page's ended text) is the one the game
// has at that moment: after a verdict its feedback already counts it, though the score line shows
// it only with the next question; on a round's end screen it is the round's.
TEST(FinalScore, IsTheLatestVerdictsEvenBeforeTheScoreLineShowsIt) {
  struct Case {
    const char* what;
    int round;
    std::vector<std::string> typed;
    runtime::AnnouncementKind endOn;  // Ctrl+Esc as soon as this is announced ...
    int seen;                         // ... for the seen-th time
    FinalScore expected;
  };
  using Kind = runtime::AnnouncementKind;
  const Case cases[] = {
      {"feedback after a right answer", 0, {"TWO"}, Kind::kScore, 1, {1, 1}},
      {"feedback after a wrong answer", 0, {"SIX"}, Kind::kScore, 1, {0, 1}},
      {"the next question", 0, {"TWO"}, Kind::kQuestion, 2, {1, 1}},
      {"a round's end screen", 2, {"TWO", "SIX"}, Kind::kRoundEnd, 1, {1, 2}},
      {"the next round's question", 2, {"TWO", "TWO", " "}, Kind::kQuestion, 3, {0, 0}},
  };
  // Two questions with the same answer, so the order they come in does not matter.
  const std::vector<questions::QuestionRecord> pack = {
      {"What is one and one?", "TWO", "0", "0", questions::RecordKind::kTypedAnswer},
      {"What is three less one?", "TWO", "0", "0", questions::RecordKind::kTypedAnswer},
      questions::SentinelRecord()};
  for (const Case& c : cases) {
    packs::PackSettings settings;
    settings.round = c.round;
    HeadlessPlatform platform;
    platform.Type(keys::Char(' '));  // the title
    for (const std::string& text : c.typed) {
      platform.Type(text);
      if (text != " ") platform.Type(keys::Enter());
    }
    int seen = 0;
    const auto listener = [&](const runtime::Announcement& a) {
      if (a.kind == c.endOn && ++seen == c.seen) platform.PressAt(platform.Now(), keys::CtrlEsc());
    };
    FinalScore score{-1, -1};
    ASSERT_EQ(PlayProgram(platform, listener, pack, {}, settings, &score), 0) << c.what;
    EXPECT_GE(seen, c.seen) << c.what;  // an end screen is announced line by line
    EXPECT_EQ(score.correctCount, c.expected.correctCount) << c.what;
    EXPECT_EQ(score.answeredCount, c.expected.answeredCount) << c.what;
  }
}

// The question loop (the entry line read once, its text compared with each accepted answer in
// turn) and AcceptingAnswer, by which the pack checker judges a pack's right and wrong forms, give
// the same verdict: each text is typed into a one-question pack's game, under both judges.
TEST(TypedVerdict, TheQuestionLoopAndThePackCheckerAgree) {
  struct Case {
    std::string typed;
    std::array<std::string, 3> accepted;
  };
  const std::array<std::string, 3> khan = {"GENGHIS KHAN", "CHINGGIS KHAN", "TEMUJIN"};
  const std::array<std::string, 3> mali = {"MALI", "0", "0"};
  const Case cases[] = {
      {"genghis khan", khan},
      {"genghis kan", khan},  // exact, near on the first
      {"chingis khan", khan},
      {"temujin", khan},  // near on the second, the third
      {"temujim", khan},
      {"kublai khan", khan},  // near on the third, none
      {"the temujin", khan},
      {"an temujin", khan},  // articles stripped, or not
      {"malta", mali},
      {"mal", mali},  // near for the game's judge only
      {"0", mali},
      {"", mali},                  // the unused field, nothing typed
      {"   ", {"   ", "0", "0"}},  // blanks never match
  };
  int rights = 0, wrongs = 0;
  for (const answers::Judge judge : {answers::Judge::kGame, answers::Judge::kStrict}) {
    packs::PackSettings settings;
    settings.judge = judge;
    for (const Case& c : cases) {
      const std::vector<questions::QuestionRecord> pack = {
          {"Who?", c.accepted[0], c.accepted[1], c.accepted[2],
           questions::RecordKind::kTypedAnswer},
          questions::SentinelRecord()};
      HeadlessPlatform platform;
      platform.Type(keys::Char(' '));  // the title
      platform.Type(c.typed);
      platform.Type(keys::Enter());
      platform.Type(keys::CtrlEsc());  // at the next question
      std::optional<bool> judgedRight;
      const auto listener = [&](const runtime::Announcement& a) {
        if (a.kind == runtime::AnnouncementKind::kVerdictRight) judgedRight = true;
        if (a.kind == runtime::AnnouncementKind::kVerdictWrong) judgedRight = false;
      };
      ASSERT_EQ(PlayProgram(platform, listener, pack, {}, settings), 0);
      ASSERT_TRUE(judgedRight.has_value()) << c.typed;
      const bool accepted =
          answers::AcceptingAnswer(c.typed, {c.accepted[0], c.accepted[1], c.accepted[2]}, judge)
              .has_value();
      EXPECT_EQ(*judgedRight, accepted)
          << '"' << c.typed << "\" for " << c.accepted[0] << ", judge " << static_cast<int>(judge);
      ++(*judgedRight ? rights : wrongs);
    }
  }
  EXPECT_GT(rights, 0);
  EXPECT_GT(wrongs, 0);
}

}  // namespace
}  // namespace quelb::game

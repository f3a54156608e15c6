// The announcements for a screen reader: a whole game with a small bank played by keys through the
// headless backend, where every announcement must say what the screen's text cells show at that
// moment; the entry line's echo; the search indicator; and the composing rules of the service.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "answers/typed_answer.h"
#include "game/game.h"
#include "questions/records.h"
#include "runtime/announcements.h"
#include "runtime/game_text.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "title/title_sequence.h"

namespace quelb::runtime {
void PrintTo(const Announcement& a, std::ostream* os) {
  *os << "{" << static_cast<int>(a.kind) << ", \"" << a.text << "\"";
  if (a.facts.score) *os << ", " << a.facts.score->correct << " of " << a.facts.score->answered;
  if (a.facts.soundOn) *os << ", sound " << (*a.facts.soundOn ? "on" : "off");
  *os << "}";
}
}  // namespace quelb::runtime

namespace quelb::game {
namespace {

using runtime::Announcement;
using runtime::HeadlessPlatform;
using runtime::KeyPress;
using title::TitlePictures;
using Kind = runtime::AnnouncementKind;
namespace keys = runtime::keys;

// One typed-answer record whose question wraps onto a second row and holds both markers, and one
// multiple-choice record.
const std::vector<questions::QuestionRecord> kBank = {
    {"^Quelb^ is the word on the title@ and this question runs on long enough to wrap onto a "
     "second row: which word is it?",
     "QUELB", "0", "0", questions::RecordKind::kTypedAnswer},
    {"Which colour is the sky on a clear day?", "Green", "Blue", "Red",
     questions::RecordKind::kOptionB},
    {"STOP", "0", "0", "0", questions::RecordKind::kTypedAnswer},
};

const std::vector<Announcement> kTitleLines = {
    {Kind::kTitle, "THE QUELB Trivia Game"},
    {Kind::kTitle, "Based on the novel by Marrowfenton"},
    {Kind::kTitle, "F1 for help"},
    {Kind::kTitle, "Press a key to continue..."},
};

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Shown(const std::string& questionText) {
  std::string shown = questionText;
  for (char& c : shown) {
    if (c == '^') c = '"';
    if (c == '@') c = ',';
  }
  return shown;
}

// The score as the panel's row 25 shows it, and as it is said: in words, with the share of right
// answers that row 19 shows under the left picture.
std::string ScoreLine(int right, int answered) {
  return "Number correct: " + std::to_string(right) + " out of " + std::to_string(answered);
}
runtime::AnnouncedFacts Score(int right, int answered) {
  return runtime::AnnouncedFacts::OfScore({right, answered});
}
std::string ScoreWords(int right, int answered) {
  return std::to_string(right) + " out of " + std::to_string(answered) + ", " +
         std::to_string(100 * right / answered) + " percent right";
}

class AnnouncedGame : public ::testing::Test {
 protected:
  AnnouncedGame() {
    rt_.SetAnnouncementListener([this](const Announcement& a) {
      heard_.push_back(a);
      CheckAgainstScreen(a);
    });
  }

  // Each announcement against the cells the screen shows as it is made.
  void CheckAgainstScreen(const Announcement& a) {
    const runtime::Screen& screen = rt_.GetScreen();
    switch (a.kind) {
      case Kind::kQuestion:  // said as its typing begins: the rows are blank yet
        for (int row = 7; row <= 9; ++row) EXPECT_EQ(Trim(screen.CellText(row, 1, 80)), "");
        questionSaid_ = a.text;
        // It carries the score the panel shows above it, 0 out of 0 at the first question.
        ASSERT_TRUE(a.facts.score.has_value());
        EXPECT_EQ(Trim(screen.CellText(25, 26, 40)),
                  ScoreLine(a.facts.score->correct, a.facts.score->answered));
        break;
      case Kind::kAwaitingTypedAnswer:
      case Kind::kAwaitingChoice: {  // by now the rows show what was said
        std::string shown;
        for (int row = 7; row <= 9; ++row) {
          const std::string line = Trim(screen.CellText(row, 1, 80));
          if (!line.empty()) shown += (shown.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(shown, questionSaid_);
        if (Trim(screen.CellText(8, 1, 80)) != "") ++wrappedQuestions_;
        break;
      }
      case Kind::kOption: {
        const int option = a.text[0] - 'A';  // 0, 1, 2
        const int row = 13 + 2 * option;
        const std::string& text = option == 0 ? s_.answer1 : option == 1 ? s_.answer2 : s_.answer3;
        const int column = option == 0   ? s_.optionColumn1
                           : option == 1 ? s_.optionColumn2
                                         : s_.optionColumn3;
        EXPECT_EQ(screen.CellText(row, column - 3, 1), a.text.substr(0, 1));
        EXPECT_EQ(screen.CellText(row, column, static_cast<int>(text.size())), text);
        if (option < 2) {  // the options appear one by one
          EXPECT_EQ(Trim(screen.CellText(row + 2, 22, 34)), "") << a.text;
        }
        break;
      }
      case Kind::kEntryLine: {
        const int length = static_cast<int>(a.text.size());
        EXPECT_EQ(screen.CellText(15, (80 - length) / 2 - 1, length + 2),
                  "\u00AB" + a.text + "\u00BB");
        break;
      }
      case Kind::kSoundNotice:
        EXPECT_EQ(screen.CellText(22, 36, static_cast<int>(a.text.size())), a.text);
        EXPECT_EQ(a.facts.soundOn, s_.soundOn == 1);
        break;
      case Kind::kHelp:
        EXPECT_EQ(Trim(screen.CellText(17, 27, 25)), "Hit a key to resume...");
        break;
      default:
        break;
    }
  }

  // Called whenever the game waits for the player: checks what was heard, then answers.
  bool Decide() {
    if (s_.questionNumber == 0) {  // the title screen
      expected_.insert(expected_.end(), kTitleLines.begin(), kTitleLines.end());
      EXPECT_EQ(heard_, expected_);
      platform_.Type(keys::Char(' '));
      return true;
    }
    if (rt_.GetScreen().CellText(17, 27, 25) == " Hit a key to resume...  ") {
      EXPECT_EQ(heard_, expected_);
      platform_.Type(keys::Char('z'));
      return true;
    }
    ExpectPresentation();
    EXPECT_EQ(heard_, expected_) << "question " << s_.questionNumber;
    if (rights_ + wrongs_ > 0) {  // the score said after the verdict is the one the panel shows
      EXPECT_EQ(Trim(rt_.GetScreen().CellText(25, 26, 40)), ScoreLine(rights_, rights_ + wrongs_));
      EXPECT_EQ(Trim(rt_.GetScreen().CellText(19, 16, 5)),
                std::to_string(100 * rights_ / (rights_ + wrongs_)) + "%");
    }
    Play(s_.questionNumber);
    return true;
  }

  void ExpectPresentation() {
    expected_.push_back(
        {Kind::kQuestion, Shown(s_.questionText), Score(rights_, rights_ + wrongs_)});
    if (s_.kind == 0) {
      expected_.push_back({Kind::kAwaitingTypedAnswer, "Type your answer, then Enter"});
      return;
    }
    expected_.push_back({Kind::kOption, "A. " + s_.answer1});
    expected_.push_back({Kind::kOption, "B. " + s_.answer2});
    expected_.push_back({Kind::kOption, "C. " + s_.answer3});
    expected_.push_back({Kind::kAwaitingChoice, "Press A, B or C"});
  }

  // 1: right (typed with a slip mended by Backspace), 2: sound on and wrong, 3: help, 4: sound off
  // and right, 5: Ctrl+Esc.
  void Play(int question) {
    const bool typed = s_.kind == 0;
    typed_.clear();  // every entry line starts empty
    if (question == 2 || question == 4) {
      platform_.Type(keys::ShiftEsc());
      expected_.push_back({Kind::kSoundNotice, question == 2 ? "SOUND ON" : "SOUND OFF",
                           runtime::AnnouncedFacts::OfSound(question == 2)});
    }
    if (question == 3) {
      if (typed) Echo({"a"});
      platform_.Type(keys::F1());
      expected_.push_back({Kind::kHelp, "Shift+Esc to toggle sound"});
      expected_.push_back({Kind::kHelp, "Ctrl+Esc to exit"});
      expected_.push_back({Kind::kHelp, "Hit a key to resume..."});
      return;
    }
    if (question == 5) {
      platform_.Type(keys::CtrlEsc());
      expected_.push_back({Kind::kEnded, "Game ended"});
      return;
    }
    const bool right = question != 2;
    if (typed && right) {
      Echo({"q", "qu", "que", "quel"});
      platform_.Type(keys::Backspace());
      Echo({"que", "quel", "quelb"});  // the first after the Backspace
      platform_.Type(keys::Enter());   // the line is redrawn unchanged and not said again
    } else if (typed) {
      Echo({"x", "xy"});
      platform_.Type(keys::Enter());
    } else {
      const int option = right ? s_.kind : s_.kind % 3 + 1;
      platform_.Type(keys::Char(static_cast<char>('a' + option - 1)));
    }
    (right ? rights_ : wrongs_) += 1;
    expected_.push_back(
        {right ? Kind::kVerdictRight : Kind::kVerdictWrong, right ? "Right" : "Wrong"});
    expected_.push_back(
        {Kind::kScore, ScoreWords(rights_, rights_ + wrongs_), Score(rights_, rights_ + wrongs_)});
  }

  // Expects the echo of each text; types the characters by which each outgrows the one before.
  void Echo(std::initializer_list<std::string> texts) {
    for (const std::string& text : texts) {
      if (text.size() > typed_.size()) platform_.Type(text.substr(typed_.size()));
      typed_ = text;
      expected_.push_back({Kind::kEntryLine, text});
    }
  }

  HeadlessPlatform platform_;
  runtime::Runtime rt_{platform_};
  GameState s_;
  std::vector<Announcement> heard_, expected_;
  std::string typed_, questionSaid_;
  int rights_ = 0, wrongs_ = 0, wrappedQuestions_ = 0;
};

TEST_F(AnnouncedGame, EveryStepSaysWhatTheScreenShows) {
  platform_.SetPlayer([this](HeadlessPlatform&) { return Decide(); });
  EXPECT_THROW(RunGame(rt_, s_, kBank), runtime::ProgramExit);
  EXPECT_EQ(heard_, expected_);
  EXPECT_EQ(s_.questionNumber, 5);
  EXPECT_EQ(s_.answeredCount, 3);
  EXPECT_GT(wrappedQuestions_, 0) << "the wrapped question was never asked";
  EXPECT_EQ(heard_.back().kind, Kind::kEnded);
}

TEST(AnnouncedProgram, ABackendsListenerHearsTheGameToItsEnd) {
  HeadlessPlatform platform;
  platform.Type(keys::Char(' '));
  platform.Type(keys::CtrlEsc(), 1'000'000);
  std::vector<Announcement> heard;
  EXPECT_EQ(PlayProgram(platform, [&](const Announcement& a) { heard.push_back(a); }), 0);
  ASSERT_GE(heard.size(), kTitleLines.size() + 1);
  EXPECT_EQ(heard.front(), kTitleLines.front());
  EXPECT_EQ(heard[kTitleLines.size()].kind, Kind::kQuestion);
  EXPECT_EQ(heard.back(), (Announcement{Kind::kEnded, "Game ended"}));
}

// A machine with a listener, for the procedures on their own.
struct Listened {
  HeadlessPlatform platform;
  runtime::Runtime rt{platform};
  std::vector<Announcement> heard;
  Listened() {
    rt.SetAnnouncementListener([this](const Announcement& a) { heard.push_back(a); });
  }
  std::vector<std::string> Texts(Kind kind) const {
    std::vector<std::string> texts;
    for (const Announcement& a : heard) {
      if (a.kind == kind) texts.push_back(a.text);
    }
    return texts;
  }
};

TEST(AnnouncedTitle, SaysItsLinesOnceTheSceneShowsThem) {
  Listened m;
  std::vector<int> captionPixels;  // lit pixels where the caption comes to rest, at each line
  m.rt.SetAnnouncementListener([&](const Announcement& a) {
    m.heard.push_back(a);
    const runtime::Screen& screen = m.rt.GetScreen();
    EXPECT_EQ(screen.Palette()[5], 4) << "the scene is shown in red: " << a.text;
    int lit = 0;
    for (int y = 107; y <= 138; ++y) {
      for (int x = 260; x <= 359; ++x) lit += screen.Pixels()[y * runtime::kScreenWidth + x] != 0;
    }
    captionPixels.push_back(lit);
    if (m.heard.size() > 1) {  // the three texts stand in the cells as they are said
      bool shown = false;
      for (int row = 19; row <= 24; ++row) shown |= Trim(screen.CellText(row, 1, 80)) == a.text;
      EXPECT_TRUE(shown) << a.text;
    }
  });
  m.platform.Type(keys::Char('x'));
  TitlePictures pictures;
  title::PlayTitleSequence(m.rt, pictures);
  EXPECT_EQ(m.heard, kTitleLines);
  ASSERT_FALSE(captionPixels.empty());
  EXPECT_GT(captionPixels.front(), 300) << "the caption is said after its slide, in its place";
}

TEST(AnnouncedEntryLine, EchoesWhatTheLineShowsAfterEveryEdit) {
  Listened m;
  std::string typedAnswer, accepted = "QUELB";
  int answerCorrect = 0, tryNextAnswer = 0;
  // Each echo is the text between the markers, read back from the screen as it is made.
  m.rt.SetAnnouncementListener([&](const Announcement& a) {
    m.heard.push_back(a);
    if (a.kind != Kind::kEntryLine) return;
    const int length = runtime::TextCells(typedAnswer);
    const runtime::Screen& screen = m.rt.GetScreen();
    EXPECT_EQ(runtime::GameTextToUtf8(screen.CellText(15, (80 - length) / 2, length)), a.text);
    EXPECT_EQ(screen.CellText(15, (80 - length) / 2 + length, 1), "\u00BB");
  });
  const KeyPress eAcute{0, 0x82, 0};
  for (const KeyPress& key :
       {keys::Backspace(), keys::Backspace(), keys::Char(' '), eAcute,
        keys::Extended(runtime::scan::kUp), keys::Backspace(), keys::Enter()}) {
    m.platform.Type(key);
  }
  answers::AskTypedAnswer(m.rt, accepted, answerCorrect, typedAnswer, tryNextAnswer);
  // Backspace on the empty line redraws it empty once; the cursor key shows a blank and its scan
  // code's character; Enter changes nothing and says nothing.
  EXPECT_EQ(m.Texts(Kind::kEntryLine),
            (std::vector<std::string>{"", " ", " \u00e9", " \u00e9 H", " \u00e9 "}));
  EXPECT_EQ(m.heard.front().kind, Kind::kAwaitingTypedAnswer);

  // A full line ignores further keys: 26 echoes, not 27.
  m.heard.clear();
  tryNextAnswer = 0;
  m.platform.Type(std::string(27, 'x'));
  m.platform.Type(keys::Enter());
  answers::AskTypedAnswer(m.rt, accepted, answerCorrect, typedAnswer, tryNextAnswer);
  const std::vector<std::string> echoes = m.Texts(Kind::kEntryLine);
  ASSERT_EQ(echoes.size(), 26u);
  EXPECT_EQ(echoes.back(), std::string(26, 'x'));
}

TEST(AnnouncedSearch, TheIndicatorIsSaidOnceWhileTheSearchGoesOn) {
  Listened m;
  m.rt.SetAnnouncementListener([&](const Announcement& a) {
    m.heard.push_back(a);
    EXPECT_EQ(m.rt.GetScreen().CellText(7, 34, 12), "Searching...");
  });
  // 999 of 1000 records answered: about a thousand tries, the indicator printed at every 16th.
  const int questionCount = 1000;
  questions::AskedList asked{0};
  for (int record = 1; record < questionCount; ++record) asked.push_back(record);
  asked.push_back(0);  // the slot of the question being chosen
  const int questionNumber = static_cast<int>(asked.size()) - 1;
  int recordNumber = 0;
  questions::SearchState search;
  m.rt.Seed(1);
  questions::ChooseRecord(m.rt, questionCount, questionNumber, asked, recordNumber, search);
  EXPECT_EQ(recordNumber, questionCount);
  EXPECT_EQ(m.heard, (std::vector<Announcement>{{Kind::kSearching, "Searching..."}}));
}

TEST(AnnouncementService, ComposesOneLineOfPlainTextForEachKind) {
  Listened m;
  struct Case {
    Kind kind;
    std::string printed;
    std::string said;
  };
  const Case cases[] = {
      {Kind::kOption, "B  Blue          ", "B. Blue"},  // an option row from its label on
      {Kind::kScore, "Number correct: 3 out of 5 ", "Number correct: 3 out of 5"},
      {Kind::kSoundNotice, "SOUND OFF", "SOUND OFF"},
      {Kind::kVerdictWrong, "", "Wrong"},
      {Kind::kAwaitingChoice, "", "Press A, B or C"},
      {Kind::kEntryLine, std::string(" \xAE\0H ", 5), " \u00ab H "},  // as typed, blanks kept
      {Kind::kSearching, "Searching...", "Searching..."},
      {Kind::kSearching, "Searching...", ""},                 // the same again is not said twice
      {Kind::kQuestion, "\x1B is \xDB", "\u2190 is \u2588"},  // code page 437 as UTF-8
  };
  for (const Case& c : cases) {
    m.heard.clear();
    m.rt.Announce(c.kind, c.printed);
    if (c.said.empty()) {
      EXPECT_TRUE(m.heard.empty()) << c.printed;
    } else {
      EXPECT_EQ(m.heard, (std::vector<Announcement>{{c.kind, c.said}})) << c.printed;
    }
  }

  // Screen areas: a question's wrapped rows make one sentence; the help rows one line each, the
  // blank rows between them left out.
  runtime::Screen& screen = m.rt.GetScreen();
  screen.MoveCursor(7, 7);
  screen.PrintText("A question whose first row ends here,");
  screen.MoveCursor(8, 20);
  screen.PrintText(" and whose second row starts with the break's blank?");
  screen.MoveCursor(13, 27);
  screen.PrintText("  first line ");
  screen.MoveCursor(15, 27);
  screen.PrintText("second line");
  m.heard.clear();
  m.rt.Announce(Kind::kQuestion, runtime::ScreenArea{7, 9});
  m.rt.Announce(Kind::kHelp, runtime::ScreenArea{13, 17, 27, 51});
  EXPECT_EQ(m.heard, (std::vector<Announcement>{
                         {Kind::kQuestion,
                          "A question whose first row ends here, and whose second row starts "
                          "with the break's blank?"},
                         {Kind::kHelp, "first line"},
                         {Kind::kHelp, "second line"},
                     }));

  // Every way out of the program ends through Terminate, which says so.
  EXPECT_THROW(m.rt.Terminate(), runtime::ProgramExit);
  EXPECT_EQ(m.heard.back(), (Announcement{Kind::kEnded, "Game ended"}));
}

}  // namespace
}  // namespace quelb::game

// Typed answers: the judging table run through the real entry line, the article stripping, the
// entry line editor on row 15, and the help key abandoning the entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answers/answer_judge.h"
#include "answers/typed_answer.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "tests/support/runtime_inspector.h"

namespace quelb::answers {
namespace {

using runtime::HotKey;
using runtime::KeyPress;
using runtime::RuntimeInspector;
namespace keys = runtime::keys;
namespace scan = runtime::scan;

struct Abandoned {};

// What ReadKey returns for a key without a character code.
std::string ExtendedText(uint8_t scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

// A headless machine and the question loop's variables for one typed-answer question.
struct TypedRig {
  runtime::HeadlessPlatform platform;
  runtime::Runtime rt{platform};
  std::string typedAnswer = "LEFT FROM BEFORE";
  int answerCorrect = 0;
  int tryNextAnswer = 0;

  // The first call for a question: the player types `text` and Enter.
  void TypeAndAsk(const std::string& text, const std::string& accepted) {
    platform.Type(text);
    platform.Type(keys::Enter());
    Ask(accepted);
  }
  void Ask(const std::string& accepted) {
    AskTypedAnswer(rt, accepted, answerCorrect, typedAnswer, tryNextAnswer);
  }
  // One question as the loop asks it: a first call, then the next accepted answers while asked for.
  void AskQuestion(const std::string& text, const std::vector<std::string>& accepted) {
    answerCorrect = 0;
    tryNextAnswer = 0;
    TypeAndAsk(text, accepted[0]);
    rt.DisableHotKey(HotKey::kHelp);
    for (size_t i = 1; i < accepted.size() && tryNextAnswer == 1; ++i) Ask(accepted[i]);
  }

  std::string Row15(int column, int length) { return rt.GetScreen().CellText(15, column, length); }
  int ColourAt(int column) { return rt.GetScreen().Cell(15, column).colour; }
  // The entry line for a text of `length` characters: where its cells are and what colour they
  // have.
  void ExpectLineAt(int length, const std::string& shown) {
    const int c = (80 - length) / 2 - 2;
    EXPECT_EQ(Row15(c, length + 4), " \u00AB" + shown + "\u00BB ") << "line at column " << c;
    EXPECT_EQ(ColourAt(c), 1);
    EXPECT_EQ(ColourAt(c + 1), 1);
    for (int i = 0; i < length; ++i) EXPECT_EQ(ColourAt(c + 2 + i), 3) << "text cell " << i;
    EXPECT_EQ(ColourAt(c + 2 + length), 1);
    EXPECT_EQ(ColourAt(c + 3 + length), 1);
    // No marker left anywhere else on the row.
    for (int column = 1; column <= 80; ++column) {
      if (column == c + 1 || column == c + 2 + length) continue;
      const uint8_t ch = rt.GetScreen().Cell(15, column).character;
      if (column >= c + 2 && column < c + 2 + length) continue;
      EXPECT_TRUE(ch != 0xAE && ch != 0xAF) << "stray marker at column " << column;
    }
  }
};

struct TypedAnswer : ::testing::Test, TypedRig {};

// --- Judging -----------------------------------------------------------------------------------

struct JudgeCase {
  const char* typed;  // as the player types it (through the editor, articles and all)
  const char* accepted;
  int answerCorrect;
  int tryNextAnswer;
};

std::string Describe(const JudgeCase& c) {
  return std::string("typed \"") + c.typed + "\" for \"" + c.accepted + "\"";
}

// BLACKSMITH has ten different letters; X, Q and 9 are none of them.
const JudgeCase kJudgeCases[] = {
    // Exact, in any case: the loop stops here.
    {"PACIFIC", "PACIFIC", 1, 0},
    {"pacific", "PACIFIC", 1, 0},
    {"PaCiFiC", "PACIFIC", 1, 0},
    // Typing faults in a ten-letter answer (score needed: 7).
    {"BLAXKSMITH", "BLACKSMITH", 1, 1},   // one wrong letter: 9
    {"BLACSMITH", "BLACKSMITH", 1, 1},    // one missing letter: 8
    {"BLACKSMIT", "BLACKSMITH", 1, 1},    // the last letter missing: 9
    {"BLACKXSMITH", "BLACKSMITH", 1, 1},  // one extra letter: 9
    {"BLACSKMITH", "BLACKSMITH", 1, 1},   // two neighbours swapped: 10
    {" BLACKSMITH", "BLACKSMITH", 1, 1},  // a blank typed first: 9
    {"BXAXKSXITH", "BLACKSMITH", 1, 1},   // three wrong: exactly 7
    {"BXAXKXXITH", "BLACKSMITH", 0, 1},   // four wrong: 6
    {"XLACKSMITH", "BLACKSMITH", 0, 1},   // the first letter wrong
    // Thresholds: the least score that passes and one less.
    {"CATS", "CAT", 1, 1},         // n = 3, score 3
    {"CAX", "CAT", 0, 1},          // n = 3, score 2
    {"EEK", "ELK", 0, 1},          // n = 3, score 2: the first letter counts only once
    {"CT", "CAT", 0, 1},           // n = 2, score 1: the rest of the answer is never looked at
    {"LIOX", "LION", 1, 1},        // n = 4, score 3
    {"LIXX", "LION", 0, 1},        // n = 4, score 2
    {"FALCOX", "FALCON", 1, 1},    // n = 6, score 5
    {"FALCXX", "FALCON", 0, 1},    // n = 6, score 4
    {"OSTRIXX", "OSTRICH", 1, 1},  // n = 7, score 5
    {"OSTRXXX", "OSTRICH", 0, 1},  // n = 7, score 4
    {"A9C9E9G9I9K9MNOPQRST", "ABCDEFGHIJKLMNOPQRST", 1, 1},  // n = 20, score 14
    {"A9C9E9G9I9K9M9OPQRST", "ABCDEFGHIJKLMNOPQRST", 0, 1},  // n = 20, score 13
    // First letters that sound alike: C with S or K either way, never S with K.
    {"KAT", "CAT", 1, 1},
    {"SAT", "CAT", 1, 1},
    {"CITE", "KITE", 1, 1},
    {"CEAL", "SEAL", 1, 1},
    {"SITE", "KITE", 0, 1},
    {"KEAL", "SEAL", 0, 1},
    // A beginning of at least a quarter of the answer.
    {"MIC", "MICHELANGELO", 1, 1},   // 12 characters: 3 is a quarter
    {"JUL", "JULIUS CAESAR", 0, 1},  // 13 characters: 3 is too short
    {"BLA", "BLACKSMITH", 1, 1},
    // The whole answer and more.
    {"PACIFIC OCEAN", "PACIFIC", 1, 1},
    // The unused-field placeholder is no answer, whatever is typed.
    {"0", "0", 0, 1},
    {"0ABC", "0", 0, 1},
    {" ", "0", 0, 1},
    // Nothing but blanks is never right, also against short answers.
    {" ", "CAT", 0, 1},
    {"   ", "FOAL", 0, 1},
    {"a  ", "CAT", 0, 1},  // the article goes and a blank is left
    {"", "CAT", 0, 1},
};

TEST_F(TypedAnswer, JudgesTheTypedTextAgainstOneAcceptedAnswer) {
  for (const JudgeCase& c : kJudgeCases) {
    TypedRig rig;
    rig.TypeAndAsk(c.typed, c.accepted);
    EXPECT_EQ(rig.answerCorrect, c.answerCorrect) << Describe(c);
    EXPECT_EQ(rig.tryNextAnswer, c.tryNextAnswer) << Describe(c);
  }
}

TEST_F(TypedAnswer, FollowUpCallOnlyComparesTheTextLeftByTheFirst) {
  platform.PressAt(0, keys::Char('q'));
  rt.Poll();  // the press now waits in the buffer
  const uint64_t generation = rt.GetScreen().Generation();
  typedAnswer = "CAESAR";
  tryNextAnswer = 1;
  Ask("CAESAR");
  EXPECT_EQ(answerCorrect, 1);
  EXPECT_EQ(tryNextAnswer, 0);
  EXPECT_EQ(rt.GetScreen().Generation(), generation) << "a follow-up call draws nothing";
  EXPECT_EQ(RuntimeInspector::Keys(rt).Buffered(), 1u) << "a follow-up call reads no key";
  EXPECT_FALSE(RuntimeInspector::Keys(rt).Enabled(HotKey::kHelp));

  typedAnswer = "CAESAR";
  tryNextAnswer = 1;
  answerCorrect = 1;
  Ask("JULIUS CAESAR");
  EXPECT_EQ(answerCorrect, 1) << "a miss never clears an earlier match";
  EXPECT_EQ(tryNextAnswer, 1);
}

TEST_F(TypedAnswer, QuestionLoopStopsOnlyAtAnExactMatch) {
  const std::vector<std::string> foal = {"FOAL", "COLT", "FILLY"};
  AskQuestion("colt", foal);  // no match, then exact: the third is not compared
  EXPECT_EQ(answerCorrect, 1);
  EXPECT_EQ(tryNextAnswer, 0);
  AskQuestion("fily", foal);  // near match with the third
  EXPECT_EQ(answerCorrect, 1);
  EXPECT_EQ(tryNextAnswer, 1);
  AskQuestion("pony", foal);
  EXPECT_EQ(answerCorrect, 0);
  EXPECT_EQ(tryNextAnswer, 1);
}

TEST_F(TypedAnswer, UnusedFieldsAndBlankTextsAcceptNothing) {
  // Each of these was judged right by the "0" fields of a one-answer record.
  for (const char* text : {"0", "0 DUCK", " ", "  ", " X", "A ", "THE ", "AN "}) {
    AskQuestion(text, {"PACIFIC", "0", "0"});
    EXPECT_EQ(answerCorrect, 0) << '"' << text << '"';
    EXPECT_EQ(tryNextAnswer, 1) << '"' << text << '"';
  }
  AskQuestion("PACIFIC", {"PACIFIC", "0", "0"});
  EXPECT_EQ(answerCorrect, 1);
  AskQuestion(" CAESAR", {"JULIUS CAESAR", "CAESAR", "0"});
  EXPECT_EQ(answerCorrect, 1) << "a blank before a real answer still counts";
}

TEST_F(TypedAnswer, LeadingArticlesGoInTheirOrderAndOnlyOnce) {
  struct Case {
    const char* typed;
    const char* left;
  };
  const Case cases[] = {
      {"a the pacific", "PACIFIC"},    // "A " then "THE "
      {"The a pacific", "A PACIFIC"},  // "A " is tested first, so it stays
      {"A A PACIFIC", "A PACIFIC"},
      {"an ostrich", "OSTRICH"},
      {"tHe AmAzOn", "AMAZON"},
      {"a the an ox", "OX"},
      {"the  sea", " SEA"},  // the blank after the removed article stays
      {"A", "A"},
      {"THEATRE", "THEATRE"},
      {"ANT", "ANT"},
      {"A ", ""},
      {"the ", ""},
      {"An ", ""},
  };
  for (const Case& c : cases) {
    TypedRig rig;
    rig.TypeAndAsk(c.typed, "PACIFIC");
    EXPECT_EQ(rig.typedAnswer, c.left) << '"' << c.typed << '"';
  }
  EXPECT_EQ(StripArticles("The Nile"), "Nile") << "the rest keeps its case";
}

TEST_F(TypedAnswer, TextOfOnlyAnArticleMatchesNoAcceptedAnswer) {
  AskQuestion("A ", {"A", "AN", "THE"});
  EXPECT_EQ(typedAnswer, "");
  EXPECT_EQ(answerCorrect, 0);
  EXPECT_EQ(tryNextAnswer, 1);
}

TEST(TypedAnswerJudge, SimilarityRuleOnItsOwn) {
  EXPECT_EQ(JudgeTypedAnswer("BLACKSMITH", "BLACKSMITH"), Judgement::kExact);
  EXPECT_EQ(JudgeTypedAnswer("BLACKSMITHS", "BLACKSMITH"), Judgement::kNear);
  EXPECT_EQ(JudgeTypedAnswer("AX", "AB"), Judgement::kNoMatch);  // n = 2 needs a score of 2
  // A doubled letter counts in more than one way: "BOOK" for "BOK" scores 1 + 1 + 1 = 3 at n = 3.
  EXPECT_EQ(JudgeTypedAnswer("BOOK", "BOK"), Judgement::kNear);
  EXPECT_EQ(JudgeTypedAnswer("CAT", ""), Judgement::kNoMatch);
}

// --- The entry line ----------------------------------------------------------------------------

TEST_F(TypedAnswer, EmptyLineShowsMarkersAndEnablesHelpBeforeReadingKeys) {
  bool looked = false;
  platform.SetPlayer([&](runtime::HeadlessPlatform& p) {
    if (looked) return false;
    looked = true;
    EXPECT_EQ(Row15(39, 2), "\u00AB\u00BB");
    EXPECT_EQ(ColourAt(39), 1);
    EXPECT_EQ(ColourAt(40), 1);
    EXPECT_TRUE(RuntimeInspector::Keys(rt).Enabled(HotKey::kHelp));
    p.Type(keys::Enter());
    return true;
  });
  EXPECT_FALSE(RuntimeInspector::Keys(rt).Enabled(HotKey::kHelp));
  Ask("CAT");
  EXPECT_TRUE(looked);
  EXPECT_EQ(typedAnswer, "") << "the text is emptied before the entry";
  EXPECT_TRUE(RuntimeInspector::Keys(rt).Enabled(HotKey::kHelp)) << "help stays enabled on return";
  ExpectLineAt(0, "");
  EXPECT_EQ(rt.GetScreen().TextColour(), 3);
}

TEST_F(TypedAnswer, RedrawsCentredAfterEveryKeyEnterIncluded) {
  // A hot key that scribbles over the text and changes the colour, as a sound notice might.
  rt.DefineHotKey(HotKey::kSound, 0, scan::kF12);
  rt.EnableHotKey(HotKey::kSound);
  rt.OnHotKey(HotKey::kSound, [this] {
    rt.SetTextColour(8);
    rt.MoveCursor(15, 38);
    rt.PrintText("###");
  });
  struct Step {
    KeyPress key;
    std::string shown;  // the line's text after the key
  };
  const std::string down = ExtendedText(scan::kDown);
  const std::vector<Step> steps = {
      {keys::Char('t'), "t"},
      {keys::Char('h'), "th"},
      {keys::Char('e'), "the"},
      {keys::Backspace(), "th"},
      {keys::Backspace(), "t"},
      {keys::Extended(scan::kDown), "t" + down},
      {keys::Backspace(), "t" + std::string(1, '\0')},
      {keys::Backspace(), "t"},
      {keys::Char('h'), "th"},
      {keys::Char('E'), "thE"},
  };
  size_t next = 0;
  platform.SetPlayer([&](runtime::HeadlessPlatform& p) {
    if (next > 0) {
      SCOPED_TRACE("after key " + std::to_string(next));
      ExpectLineAt(static_cast<int>(steps[next - 1].shown.size()), steps[next - 1].shown);
      EXPECT_EQ(rt.GetScreen().TextColour(), 3);
    }
    if (next == steps.size()) {
      p.Type(keys::Extended(scan::kF12));
      p.Type(keys::Enter());
      return true;
    }
    p.Type(steps[next++].key);
    return true;
  });
  Ask("THE");
  EXPECT_EQ(Row15(36, 7), " \u00ABthE\u00BB ") << "Enter redraws over the scribble";
  ExpectLineAt(3, "thE");
  EXPECT_EQ(rt.GetScreen().TextColour(), 3);
  EXPECT_EQ(answerCorrect, 1);

  TypedRig even;
  even.TypeAndAsk("ab", "AB");
  EXPECT_EQ(even.Row15(38, 4),
            "\u00AB"
            "ab"
            "\u00BB")
      << "an even length centres exactly";
}

TEST_F(TypedAnswer, ScreenKeepsTheTextAsTypedWhileTheAnswerIsNormalised) {
  TypeAndAsk("The pacific", "PACIFIC");
  ExpectLineAt(11, "The pacific");
  EXPECT_EQ(typedAnswer, "PACIFIC");
}

TEST_F(TypedAnswer, HoldsTwentySixCharactersAndIgnoresMore) {
  const std::string full(26, 'w');
  TypeAndAsk(full + "xyz", "W");
  EXPECT_EQ(typedAnswer, std::string(26, 'W'));
  ExpectLineAt(26, full);
  EXPECT_EQ(Row15(25, 1), " ");  // opening blank
  EXPECT_EQ(Row15(27, 26), full);
  EXPECT_EQ(Row15(54, 1), " ");  // closing blank

  TypedRig back;  // Backspace still works at the limit
  back.platform.Type(full);
  back.platform.Type(keys::Backspace());
  back.platform.Type("z");
  back.platform.Type(keys::Enter());
  back.Ask("W");
  EXPECT_EQ(back.typedAnswer, std::string(25, 'W') + "Z");
}

TEST(TypedAnswerEditor, ExtendedKeyAddsBothCharacters) {
  TypedRig rig;
  rig.platform.Type(std::string(25, 'k'));
  rig.platform.Type(keys::Extended(scan::kLeft));
  rig.platform.Type("z");  // ignored at 27
  rig.platform.Type(keys::Enter());
  rig.Ask("K");
  EXPECT_EQ(rig.typedAnswer, std::string(25, 'K') + ExtendedText(scan::kLeft));
  const std::string shown = std::string(25, 'k') + ExtendedText(scan::kLeft);
  rig.ExpectLineAt(27, shown);
  EXPECT_EQ(rig.Row15(24, 1), " ");
  EXPECT_EQ(rig.Row15(54, 1), " ");

  TypedRig back;
  back.platform.Type(std::string(25, 'k'));
  back.platform.Type(keys::Extended(scan::kLeft));
  back.platform.Type(keys::Backspace());
  back.platform.Type(keys::Enter());
  back.Ask("K");
  EXPECT_EQ(back.typedAnswer, std::string(25, 'K') + std::string(1, '\0'));
  back.ExpectLineAt(26, std::string(25, 'k') + std::string(1, '\0'));
}

TEST_F(TypedAnswer, BackspaceOnAnEmptyLineChangesNothing) {
  platform.Type(keys::Backspace());
  platform.Type(keys::Backspace());
  platform.Type(keys::Enter());
  Ask("CAT");
  EXPECT_EQ(typedAnswer, "");
  ExpectLineAt(0, "");
  EXPECT_EQ(Row15(39, 2), "\u00AB\u00BB");
}

TEST_F(TypedAnswer, OtherKeysEnterTheTextAsTheyAre) {
  platform.Type(keys::Esc());
  platform.Type(keys::Char('\t'));
  platform.Type(keys::Extended(scan::kF12));
  platform.Type(keys::Enter());
  Ask("CAT");
  // Upper-casing treats the scan code byte like any character: F12's 134 is a-ring and becomes 143.
  EXPECT_EQ(typedAnswer, std::string("\x1B\t\0\x8F", 4));
  EXPECT_EQ(answerCorrect, 0);
}

TEST_F(TypedAnswer, KeyLeftWaitingBeforeTheEntryIsThrownAway) {
  platform.PressAt(0, keys::Char('q'));  // waits in the buffer from the first poll on
  platform.PressAt(0, keys::F1());       // help is still disabled: an ordinary key, read next
  platform.Type("ok");
  platform.Type(keys::Enter());
  Ask("OK");
  EXPECT_EQ(typedAnswer, ExtendedText(scan::kF1) + "OK");

  TypedRig one;
  one.platform.PressAt(0, keys::Char('q'));
  one.platform.Type("ok");
  one.platform.Type(keys::Enter());
  one.Ask("OK");
  EXPECT_EQ(one.typedAnswer, "OK");
  EXPECT_EQ(one.answerCorrect, 1);
}

TEST_F(TypedAnswer, HelpKeyAbandonsTheEntryCleanlyEveryTime) {
  rt.OnHotKey(
      HotKey::kHelp, [] { throw Abandoned{}; }, runtime::HandlerRule::kNotInsideHandlers);
  for (int question = 0; question < 5; ++question) {
    rt.DisableHotKey(HotKey::kHelp);
    answerCorrect = 0;
    tryNextAnswer = 0;
    platform.Type("cat");
    platform.Type(keys::F1());
    EXPECT_THROW(Ask("CAT"), Abandoned);
    EXPECT_EQ(RuntimeInspector::HandlerDepth(rt), 0);
    EXPECT_EQ(answerCorrect, 0);
    EXPECT_EQ(tryNextAnswer, 0);
    EXPECT_EQ(typedAnswer, "cat") << "the partial text stays as typed";
  }
  rt.DisableHotKey(HotKey::kHelp);
  TypeAndAsk("cat", "CAT");
  EXPECT_EQ(answerCorrect, 1);
  EXPECT_EQ(typedAnswer, "CAT");
}

}  // namespace
}  // namespace quelb::answers

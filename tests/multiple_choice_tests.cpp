// Multiple choice: the timed reveal of the three options, their layout, the keys that choose, the
// keys that beep, and the help key abandoning the choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "answers/multiple_choice.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "runtime/timing.h"
#include "tests/support/runtime_inspector.h"

namespace quelb::answers {
namespace {

using runtime::HotKey;
using runtime::KeyPress;
using runtime::Micros;
using runtime::RuntimeInspector;
using runtime::TicksToMicros;
namespace keys = runtime::keys;
namespace scan = runtime::scan;

struct Abandoned {};

// A press of an otherwise unused key in the middle of clock tick `tick`.
Micros MidTick(int tick) {
  return TicksToMicros(tick) + TicksToMicros(1) / 2;
}

// Stretches of sound in captured audio, split by at least `gap` silent samples.
struct Burst {
  size_t length = 0;
  int edges = 0;  // sign changes: two per cycle of a square wave
};
std::vector<Burst> Bursts(const std::vector<int16_t>& audio, size_t gap = 200) {
  std::vector<Burst> bursts;
  size_t silent = gap;
  int lastSign = 0;
  for (const int16_t sample : audio) {
    if (sample == 0) {
      ++silent;
      continue;
    }
    if (silent >= gap) {
      bursts.push_back({});
      lastSign = 0;
    } else {
      bursts.back().length += silent;
    }
    silent = 0;
    ++bursts.back().length;
    const int sign = sample > 0 ? 1 : -1;
    if (lastSign != 0 && sign != lastSign) ++bursts.back().edges;
    lastSign = sign;
  }
  return bursts;
}

// A headless machine, one question's options and the loop's result variables.
struct ChoiceRig {
  runtime::HeadlessPlatform platform;
  runtime::Runtime rt{platform};
  std::string optionText1 = "Jupiter";           // column 36
  std::string optionText2 = "Saturn";            // column 37
  std::string optionText3 = "The giant planet";  // column 32
  int answerCorrect = 0;
  int chosenOption = 0;

  ChoiceRig() { platform.CaptureAudio(true); }

  static int Column(const std::string& text) { return (80 - static_cast<int>(text.size())) / 2; }
  void Ask(int correctOption) {
    AskMultipleChoice(rt, optionText1, optionText2, optionText3, correctOption, Column(optionText1),
                      Column(optionText2), Column(optionText3), answerCorrect, chosenOption);
  }
  // Lets the last beep play out, then counts the beeps heard.
  std::vector<Burst> Beeps() {
    rt.Wait(0.5);
    return Bursts(platform.Audio());
  }
  // Each probe of the run: the sound key redefined on F12, pressed at the given times.
  void ProbeAt(const std::vector<Micros>& times, std::function<void()> probe) {
    rt.DefineHotKey(HotKey::kSound, 0, scan::kF12);
    rt.OnHotKey(HotKey::kSound, std::move(probe));
    rt.EnableHotKey(HotKey::kSound);
    for (const Micros time : times) platform.PressAt(time, keys::Extended(scan::kF12));
  }
};

struct MultipleChoice : ::testing::Test, ChoiceRig {};

TEST_F(MultipleChoice, RevealsOptionsAfterEighteenThenFourteenThenFourteenTicks) {
  struct Sample {
    Micros time;
    bool a, b, c;
  };
  std::vector<Sample> samples;
  std::vector<Micros> times;
  for (int tick = 0; tick < 46; ++tick) times.push_back(MidTick(tick));
  ProbeAt(times, [this, &samples] {
    samples.push_back({rt.Now(), rt.GetScreen().CellText(13, 33, 1) == "A",
                       rt.GetScreen().CellText(15, 34, 1) == "B",
                       rt.GetScreen().CellText(17, 29, 1) == "C"});
  });
  platform.Type(keys::Char('a'));
  Ask(1);
  ASSERT_EQ(samples.size(), 46u);
  for (int tick = 0; tick < 46; ++tick) {
    EXPECT_EQ(samples[tick].time, MidTick(tick));
    EXPECT_EQ(samples[tick].a, tick >= 18) << "tick " << tick;
    EXPECT_EQ(samples[tick].b, tick >= 32) << "tick " << tick;
    EXPECT_FALSE(samples[tick].c) << "tick " << tick;
  }
  // C appears, and the key is taken, 46 ticks after the call.
  EXPECT_EQ(rt.Now(), TicksToMicros(18) + 2 * TicksToMicros(14));
  EXPECT_EQ(rt.GetScreen().CellText(17, 29, 1), "C");
  EXPECT_EQ(chosenOption, 1);
}

TEST_F(MultipleChoice, LabelsStandThreeColumnsLeftOfTheirTexts) {
  optionText1 = "Twenty-eight characters long";  // the longest the bank holds
  optionText2 = "Ox";
  platform.Type(keys::Char('c'));
  Ask(3);
  struct Row {
    int row;
    const char* label;
    const std::string& text;
  };
  for (const Row& r :
       {Row{13, "A", optionText1}, Row{15, "B", optionText2}, Row{17, "C", optionText3}}) {
    const int column = Column(r.text);
    const auto& screen = rt.GetScreen();
    EXPECT_EQ(screen.CellText(r.row, column - 3, 1), r.label);
    EXPECT_EQ(screen.Cell(r.row, column - 3).colour, 1);
    EXPECT_EQ(screen.CellText(r.row, column - 2, 2), "  ") << "two untouched cells";
    EXPECT_EQ(screen.Cell(r.row, column - 1).colour, 0);
    EXPECT_EQ(screen.CellText(r.row, column, static_cast<int>(r.text.size())), r.text);
    for (size_t i = 0; i < r.text.size(); ++i) {
      EXPECT_EQ(screen.Cell(r.row, column + static_cast<int>(i)).colour, 3);
    }
  }
  EXPECT_EQ(Column(optionText1), 26);
  EXPECT_EQ(rt.GetScreen().CellText(13, 23, 1), "A");
  EXPECT_EQ(rt.GetScreen().CellText(13, 53, 2), "g ") << "a 28-character option ends at column 53";
  EXPECT_EQ(Column(optionText2), 39);
  EXPECT_EQ(rt.GetScreen().CellText(15, 36, 1), "B");
  EXPECT_EQ(rt.GetScreen().TextColour(), 3);
  EXPECT_EQ(rt.GetScreen().CursorRow(), 18) << "each option text ends its line";
  EXPECT_EQ(rt.GetScreen().CursorColumn(), 1);
}

TEST_F(MultipleChoice, LetterChoosesInEitherCase) {
  struct Case {
    char key;
    int correctOption;
    int chosenOption;
    int answerCorrect;
  };
  const Case cases[] = {
      {'b', 2, 2, 1}, {'B', 2, 2, 1}, {'a', 3, 1, 0}, {'A', 1, 1, 1},
      {'c', 3, 3, 1}, {'C', 1, 3, 0}, {'a', 1, 1, 1}, {'b', 1, 2, 0},
  };
  for (const Case& c : cases) {
    ChoiceRig rig;
    rig.platform.Type(keys::Char(c.key));
    rig.Ask(c.correctOption);
    EXPECT_EQ(rig.chosenOption, c.chosenOption) << c.key << " for kind " << c.correctOption;
    EXPECT_EQ(rig.answerCorrect, c.answerCorrect) << c.key << " for kind " << c.correctOption;
    EXPECT_TRUE(rig.Beeps().empty());
  }
}

TEST_F(MultipleChoice, EveryOtherKeyBeepsOnceAndChangesNothing) {
  const KeyPress others[] = {
      keys::Char('D'),
      keys::Char('d'),
      keys::Char('x'),
      keys::Char('1'),
      keys::Char('3'),
      keys::Enter(),
      keys::Esc(),
      keys::Char(' '),
      keys::Backspace(),
      keys::Extended(scan::kF1 + 1),  // F2 (F1 is the help key by now)
      keys::Extended(scan::kLeft),
      keys::Extended(scan::kUp),
      keys::Extended(scan::kDown),
      keys::Extended(scan::kRight),
      // Extended keys whose scan byte is the code of a letter: "\0" "A" is not "A".
      keys::Extended(0x41),
      keys::Extended(0x62),
      keys::Extended(0x63),
  };
  for (const KeyPress& other : others) {
    ChoiceRig rig;
    rig.platform.Type(other);
    rig.platform.Type(keys::Char('b'), 300'000);  // a pause, so every beep stands alone
    rig.Ask(2);
    const std::string name = testing::PrintToString(runtime::KeystrokeText(other));
    EXPECT_EQ(rig.chosenOption, 2) << name;
    EXPECT_EQ(rig.answerCorrect, 1) << name;
    const std::vector<Burst> beeps = rig.Beeps();
    ASSERT_EQ(beeps.size(), 1u) << name;
    // 200 Hz for one tick: 48000 / 18.2065 = 2636 samples, about 11 cycles.
    EXPECT_NEAR(static_cast<double>(beeps[0].length), 2636, 60) << name;
    EXPECT_NEAR(beeps[0].edges, 22, 2) << name;
  }
}

TEST_F(MultipleChoice, KeysPressedDuringTheRevealAreThrownAwayOrBeep) {
  // X is thrown away, Y beeps, B is thrown away after the beep, and C, typed later, is the answer.
  platform.PressAt(MidTick(5), keys::Char('X'));
  platform.PressAt(MidTick(20), keys::Char('Y'));
  platform.PressAt(MidTick(40), keys::Char('B'));
  platform.Type(keys::Char('c'), 1'000'000);
  Ask(2);
  EXPECT_EQ(chosenOption, 3);
  EXPECT_EQ(answerCorrect, 0);
  EXPECT_EQ(platform.IdleTime(), 1'000'000) << "it waited for a further key";
  EXPECT_EQ(Beeps().size(), 1u);

  ChoiceRig two;  // of two keys pressed during the reveal the second is the answer
  two.platform.PressAt(MidTick(3), keys::Char('a'));
  two.platform.PressAt(MidTick(30), keys::Char('b'));
  two.Ask(2);
  EXPECT_EQ(two.chosenOption, 2);
  EXPECT_EQ(two.answerCorrect, 1);
  EXPECT_TRUE(two.Beeps().empty());
}

TEST_F(MultipleChoice, HelpKeyAbandonsTheChoiceOnlyOnceTheOptionsAreUp) {
  rt.OnHotKey(
      HotKey::kHelp, [] { throw Abandoned{}; }, runtime::HandlerRule::kNotInsideHandlers);
  for (int question = 0; question < 4; ++question) {
    rt.DisableHotKey(HotKey::kHelp);
    // During the reveal F1 is an ordinary key, thrown away; at the choice it calls up help.
    platform.PressAt(rt.Now() + MidTick(10), keys::F1());
    platform.Type(keys::F1());
    EXPECT_THROW(Ask(1), Abandoned);
    EXPECT_EQ(RuntimeInspector::HandlerDepth(rt), 0);
    EXPECT_EQ(chosenOption, 0);
    EXPECT_EQ(answerCorrect, 0);
    EXPECT_TRUE(RuntimeInspector::Keys(rt).Enabled(HotKey::kHelp));
  }
  rt.DisableHotKey(HotKey::kHelp);
  platform.Type(keys::Char('a'));
  Ask(1);
  EXPECT_EQ(chosenOption, 1);
  EXPECT_EQ(answerCorrect, 1);
  EXPECT_TRUE(Beeps().empty());
}

}  // namespace
}  // namespace quelb::answers

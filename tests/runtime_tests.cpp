// The machine model's services: text, palette, keyboard and hot keys, events, time and chance.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "runtime/font.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "tests/support/runtime_inspector.h"

namespace quelb::runtime {
namespace {

// Used to show that positions and waiting times that are not ordinary numbers still give a defined
// result.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The platform is declared before the runtime because members are built in that order and the
// runtime is built on it. GoogleTest makes a new fixture for each test, so a test starts with its
// own clock, keys and screen.
struct RuntimeFixture : ::testing::Test {
  HeadlessPlatform platform;
  Runtime rt{platform};
  int64_t Ticks() { return MicrosToTicks(rt.Now()); }
};

using Text = RuntimeFixture;

TEST_F(Text, PrintNumberForms) {
  const struct {
    float value;
    const char* shown;
  } cases[] = {{0, " 0 "},      {7, " 7 "},   {100, " 100 "},      {-3, "-3 "},
               {0.5f, " 0.5 "}, {53, " 53 "}, {100000, " 100000 "}};
  for (const auto& c : cases) {
    rt.ClearScreen();
    rt.MoveCursor(5, 10);
    rt.PrintNumber(c.value);
    const int length = static_cast<int>(std::string(c.shown).size());
    EXPECT_EQ(rt.GetScreen().CellText(5, 10, length), c.shown) << c.value;
    EXPECT_EQ(rt.CursorColumn(), 10 + length) << c.value;
  }
}

TEST_F(Text, CellsAreOpaqueAndSpacesErase) {
  rt.SetTextColour(3);
  rt.MoveCursor(2, 1);
  rt.PrintText("A");
  int lit = 0;
  for (int y = 16; y < 32; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int pixel = rt.GetScreen().Pixel(x, y);
      EXPECT_TRUE(pixel == 0 || pixel == 3);
      lit += pixel == 3;
    }
  }
  EXPECT_GT(lit, 10);
  EXPECT_EQ(rt.GetScreen().Cell(2, 1).colour, 3);
  rt.SetTextColour(12);
  rt.MoveCursor(2, 1);
  rt.PrintText(" ");
  for (int y = 16; y < 32; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(rt.GetScreen().Pixel(x, y), 0);
  }
}

TEST_F(Text, MoveCursorRoundsHalfToEvenAndStaysOnTheGrid) {
  const struct {
    double column;
    int expected;
  } cases[] = {{38.5, 38},
               {39.5, 40},
               {7.0, 7},
               {36.5, 36},
               {4.4, 4},
               {4.6, 5},
               {0, 1},
               {99, 80},
               // a value that is not a number counts as 0, an infinite one as the grid's edge
               {kNaN, 1},
               {kInfinity, 80},
               {-kInfinity, 1}};
  for (const auto& c : cases) {
    rt.MoveCursor(1, c.column);
    EXPECT_EQ(rt.CursorColumn(), c.expected) << c.column;
  }
  rt.MoveCursor(31, 1);
  EXPECT_EQ(rt.GetScreen().CursorRow(), 30);
  rt.MoveCursor(kNaN, 5);
  EXPECT_EQ(rt.GetScreen().CursorRow(), 1);
}

TEST_F(Text, NewLineAndWrapAtTheLastColumn) {
  rt.MoveCursor(4, 79);
  rt.PrintText("ab");
  EXPECT_EQ(rt.GetScreen().CursorRow(), 5);
  EXPECT_EQ(rt.CursorColumn(), 1);
  rt.NewLine();
  EXPECT_EQ(rt.GetScreen().CursorRow(), 6);
}

// Glyphs as they are drawn, a string a row, '#' for a lit pixel: a letter, one of code page 437's
// accented capitals with its cedilla below the baseline, a face from the control codes, the block
// characters and the blank.
TEST(Font, GlyphsOfCodePage437) {
  using Picture = std::array<const char*, 16>;
  const Picture blank = {"........", "........", "........", "........", "........", "........",
                         "........", "........", "........", "........", "........", "........",
                         "........", "........", "........", "........"};
  const Picture full = {"########", "########", "########", "########", "########", "########",
                        "########", "########", "########", "########", "########", "########",
                        "########", "########", "########", "########"};
  const struct {
    int code;
    Picture rows;
  } cases[] = {
      {'A',
       {"........", "........", "........", "........", "...##...", "..#..#..", "..#..#..",
        ".#....#.", ".#....#.", ".######.", ".#....#.", ".#....#.", ".#....#.", ".#....#.",
        "........", "........"}},
      {0x80,  // C-cedilla
       {"........", "........", "........", "........", "..####..", ".#....#.", ".#....#.",
        ".#......", ".#......", ".#......", ".#......", ".#....#.", ".#....#.", "..####..",
        "....#...", "..##...."}},
      {0xAE,  // the left guillemet
       {"........", "........", "........", "........", "........", "...#..#.", "...#..#.",
        "..#..#..", "..#..#..", ".#..#...", "..#..#..", "..#..#..", "...#..#.", "...#..#.",
        "........", "........"}},
      {0x01,  // the smiling face
       {"........", "........", "........", "........", "..####..", ".#....#.", "#......#",
        "#.#..#.#", "#......#", "#.#..#.#", "#..##..#", ".#....#.", "..####..", "........",
        "........", "........"}},
      {0xDB, full},
      {0xDC,  // the lower half block
       {"........", "........", "........", "........", "........", "........", "........",
        "........", "########", "########", "########", "########", "########", "########",
        "########", "########"}},
      {' ', blank},
  };
  for (const auto& c : cases) {
    for (int row = 0; row < 16; ++row) {
      std::string drawn;
      for (int bit = 7; bit >= 0; --bit) drawn += (kFont[c.code][row] >> bit) & 1 ? '#' : '.';
      EXPECT_EQ(drawn, c.rows[row]) << "code " << c.code << ", row " << row;
    }
  }
}

TEST(Palette, ColourNumbersFollowTheSixtyFourColourScheme) {
  // The low three bits add blue, green and red at 0xAA, the next three add the same colours at
  // 0x55. So 20 is 4 + 16: red at 0xAA and green at 0x55. And 15 is 7 + 8: grey with the blue
  // raised to 0xFF.
  EXPECT_EQ(ColourRgb(0), 0x000000u);
  EXPECT_EQ(ColourRgb(1), 0x0000AAu);
  EXPECT_EQ(ColourRgb(4), 0xAA0000u);
  EXPECT_EQ(ColourRgb(7), 0xAAAAAAu);
  EXPECT_EQ(ColourRgb(20), 0xAA5500u);  // brown: red plus low green
  EXPECT_EQ(ColourRgb(56), 0x555555u);
  EXPECT_EQ(ColourRgb(63), 0xFFFFFFu);
  EXPECT_EQ(ColourRgb(15), 0xAAAAFFu);  // light blue-grey
}

TEST_F(RuntimeFixture, PaletteChangeShowsOnWhatIsAlreadyDrawn) {
  rt.SetPixel(10, 10, 5);
  std::vector<uint32_t> argb(kScreenWidth * kScreenHeight);
  rt.GetScreen().ToArgb(argb);
  EXPECT_EQ(argb[10 * kScreenWidth + 10], 0xFF000000u | ColourRgb(5));
  rt.SetPalette(5, 4);
  rt.GetScreen().ToArgb(argb);
  EXPECT_EQ(argb[10 * kScreenWidth + 10], 0xFFAA0000u);
  rt.ResetPalette();
  EXPECT_EQ(rt.GetScreen().Palette(), kDefaultPalette);
}

using Keys = RuntimeFixture;

TEST_F(Keys, ExtendedKeysReadAsZeroAndScanCode) {
  // A key that has no character reads as a zero byte and its scan code. For F1 that is 59, the
  // code of ";". The expected string needs its length given, because it starts with the zero byte.
  platform.PressAt(0, keys::F1());
  platform.PressAt(0, keys::Char('q'));
  // Nothing has polled yet, so KeyWaiting has to take in the keys that are due by itself.
  EXPECT_TRUE(rt.KeyWaiting());
  EXPECT_EQ(rt.ReadKey(), std::string("\0;", 2));
  EXPECT_EQ(rt.ReadKey(), "q");
  // With nothing left, ReadKey returns an empty string instead of waiting.
  EXPECT_EQ(rt.ReadKey(), "");
  EXPECT_FALSE(rt.KeyWaiting());
}

TEST_F(Keys, AFullBufferDropsTheKey) {
  for (int i = 0; i < 20; ++i) platform.PressAt(0, keys::Char(static_cast<char>('a' + i)));
  rt.Poll();
  EXPECT_EQ(RuntimeInspector::Keys(rt).Buffered(), 15u);
  std::string read;
  for (std::string key = rt.ReadKey(); !key.empty(); key = rt.ReadKey()) read += key;
  EXPECT_EQ(read, "abcdefghijklmno");
}

TEST_F(Keys, HotKeyRecognition) {
  int quits = 0, toggles = 0, helps = 0;
  rt.DefineHotKey(HotKey::kQuit, modifier::kCtrl, scan::kEsc);
  rt.DefineHotKey(HotKey::kSound, modifier::kShift, scan::kEsc);
  rt.OnHotKey(HotKey::kQuit, [&] { ++quits; });
  rt.OnHotKey(HotKey::kSound, [&] { ++toggles; });
  rt.OnHotKey(HotKey::kHelp, [&] { ++helps; });

  // Disabled: ordinary keys.
  platform.PressAt(0, keys::CtrlEsc());
  platform.PressAt(0, keys::F1());
  rt.Poll();
  EXPECT_EQ(rt.ReadKey(), "\x1b");
  EXPECT_EQ(rt.ReadKey(), std::string("\0;", 2));

  rt.EnableHotKey(HotKey::kQuit);
  rt.EnableHotKey(HotKey::kSound);
  rt.EnableHotKey(HotKey::kHelp);
  const struct {
    KeyPress key;
    int quits, toggles, helps;
    bool reachesBuffer;
  } cases[] = {
      {keys::CtrlEsc(), 1, 0, 0, false},
      {keys::Esc(modifier::kRightShift), 0, 1, 0, false},
      {keys::Esc(modifier::kLeftShift), 0, 1, 0, false},
      {keys::Esc(modifier::kShift | modifier::kCtrl), 0, 0, 0, true},  // matches neither
      {keys::CtrlEsc(modifier::kCapsLock), 0, 0, 0, true},
      {keys::CtrlEsc(modifier::kNumLock), 0, 0, 0, true},
      {keys::Esc(modifier::kCtrl | modifier::kAlt), 0, 0, 0, true},
      {keys::Esc(), 0, 0, 0, true},
      {keys::F1(), 0, 0, 1, false},
      {keys::F1(modifier::kShift | modifier::kCtrl | modifier::kCapsLock), 0, 0, 1, false},
      {keys::CtrlEsc(16 | 128), 1, 0, 0, false},  // bits the rule does not know are left out
  };
  for (const auto& c : cases) {
    quits = toggles = helps = 0;
    platform.PressAt(rt.Now(), c.key);
    rt.Poll();
    EXPECT_EQ(quits, c.quits) << int(c.key.modifiers);
    EXPECT_EQ(toggles, c.toggles) << int(c.key.modifiers);
    EXPECT_EQ(helps, c.helps) << int(c.key.modifiers);
    EXPECT_EQ(!rt.ReadKey().empty(), c.reachesBuffer) << int(c.key.modifiers);
  }
}

TEST_F(RuntimeFixture, WaitHalfASecondIsNineTicksAndRunsPendingHandlers) {
  int runs = 0;
  rt.DefineHotKey(HotKey::kSound, modifier::kShift, scan::kEsc);
  rt.OnHotKey(HotKey::kSound, [&] { ++runs; });
  rt.EnableHotKey(HotKey::kSound);
  // Three ticks fall inside the nine of the wait. The handler must run without making the wait
  // longer.
  platform.PressAt(TicksToMicros(3), keys::ShiftEsc());
  const Micros start = rt.Now();
  rt.Wait(0.5);
  EXPECT_EQ(rt.Now() - start, TicksToMicros(9));
  EXPECT_EQ(runs, 1);
  // There are about 18.2 ticks in a second, and the product is rounded to the nearest whole tick:
  // 0.75 s is 13.65 ticks and waits 14, 1.4 s is 25.49 and waits 25. Negative times and NaN do not
  // wait.
  const struct {
    double seconds;
    int64_t ticks;
  } waits[] = {
      {1, 18},         {0.75, 14},           {1.4, 25}, {0.05, 1}, {0, 0}, {-3, 0}, {kNaN, 0},
      {-kInfinity, 0}, {kInfinity, 18206480}};  // the longest wait: a million seconds
  for (const auto& w : waits) {
    const Micros before = rt.Now();
    rt.Wait(w.seconds);
    EXPECT_EQ(rt.Now() - before, TicksToMicros(w.ticks)) << w.seconds;
  }
}

// A backend that records the waits the runtime asks for, jumps its clock to each deadline, and
// answers the first wait with no deadline with a key.
struct WaitRecorder final : Platform {
  std::vector<Micros> deadlines;
  Micros now = 0;
  Micros Now() override { return now; }
  double SecondsSinceMidnight() override { return 0; }
  void PumpEvents(InputSink&) override {}
  void WaitUntil(Micros deadline, InputSink& sink, bool) override {
    deadlines.push_back(deadline);
    // The clock stays where it is, as a wait without a deadline has no time to jump to. Without
    // the key, WaitForKey would have nothing to return for.
    if (deadline == kNoDeadline) {
      sink.KeyDown(keys::Char('k'));
    } else {
      // The maximum keeps the clock from running backwards when a deadline has already passed.
      now = std::max(now, deadline);
    }
  }
  void Present(const Screen&) override {}
  int StartAudio(MusicPlayer&) override { return 48000; }
  void StopAudio() override {}
};

// Waiting for a key wakes for the frame still to be shown and the next music entry, and then
// blocks with no deadline at all.
TEST(RuntimeWaits, WaitingForAKeyBlocksWithNoDeadlineOnceNothingIsDue) {
  WaitRecorder platform;
  Runtime rt(platform);
  rt.SetGraphicsMode();
  rt.SetTextColour(0);
  rt.PrintText("x");  // drawn in black after the first frame: shown a frame later
  rt.Tone(440, 1);
  rt.WaitForKey();
  ASSERT_EQ(platform.deadlines.size(), 4u);
  EXPECT_LT(platform.deadlines[0], 100);  // the tone is taken at the next sample
  EXPECT_EQ(platform.deadlines[1], 16'667);
  EXPECT_GT(platform.deadlines[2], TicksToMicros(1));  // and ends a tick later
  EXPECT_LT(platform.deadlines[2], TicksToMicros(1) + 1'000);
  EXPECT_EQ(platform.deadlines[3], kNoDeadline);
  EXPECT_EQ(rt.ReadKey(), "k");
}

// The first frame is not held for a frame interval, nor the first with anything lit after black
// ones (the title draws its figures in black); later ones come at most one an interval.
TEST_F(RuntimeFixture, TheFirstFrameAndTheFirstLitOneAreShownAsSoonAsTheyAreDrawn) {
  std::vector<Micros> presented;
  platform.SetFrameObserver([&](const Screen&, Micros now) { presented.push_back(now); });
  rt.SetGraphicsMode();  // the first frame, black
  rt.SetTextColour(0);
  rt.PrintText("b");  // black on black: held for the interval...
  rt.SetTextColour(15);
  rt.PrintText("x");  // ...until the first lit frame, shown before the wait
  rt.Wait(0.1);
  const Micros waited = rt.Now();
  rt.PrintText("y");
  rt.PrintText("z");
  rt.Wait(0.1);
  ASSERT_EQ(presented.size(), 4u);
  EXPECT_EQ(presented[0], 0);
  EXPECT_EQ(presented[1], 0);
  EXPECT_EQ(presented[2], waited);           // "y", the interval long over
  EXPECT_GE(presented[3], waited + 16'000);  // "z", an interval later
  EXPECT_LE(presented[3], waited + 17'000);
}

TEST_F(RuntimeFixture, AHandlersOwnEventIsHeldUntilItReturns) {
  std::vector<int> depths;
  rt.DefineHotKey(HotKey::kSound, modifier::kShift, scan::kEsc);
  rt.OnHotKey(HotKey::kSound, [&] {
    depths.push_back(RuntimeInspector::HandlerDepth(rt));
    rt.Wait(0.5);
  });
  rt.EnableHotKey(HotKey::kSound);
  platform.PressAt(0, keys::ShiftEsc());
  platform.PressAt(TicksToMicros(2), keys::ShiftEsc());  // during the first run's wait
  rt.Wait(2);
  EXPECT_EQ(depths, (std::vector<int>{1, 1}));  // ran twice, one after the other
}

TEST_F(RuntimeFixture, AnUnwindingHandlerLeavesNothingBehind) {
  struct Unwound {};
  rt.OnHotKey(
      HotKey::kHelp, [] { throw Unwound{}; }, HandlerRule::kNotInsideHandlers);
  int caught = 0;
  for (int i = 0; i < 100000; ++i) {
    rt.EnableHotKey(HotKey::kHelp);
    platform.PressAt(rt.Now(), keys::F1());
    try {
      rt.Wait(0.05);
    } catch (const Unwound&) {
      ++caught;
    }
    EXPECT_EQ(RuntimeInspector::HandlerDepth(rt), 0);
    if (RuntimeInspector::HandlerDepth(rt) != 0) break;
  }
  EXPECT_EQ(caught, 100000);
}

TEST_F(RuntimeFixture, HandlersThatDoNotInterruptWaitForTheRunningOne) {
  std::vector<std::string> order;
  rt.DefineHotKey(HotKey::kSound, modifier::kShift, scan::kEsc);
  rt.OnHotKey(HotKey::kSound, [&] {
    order.push_back("notice");
    rt.Wait(0.5);
    order.push_back("notice done");
  });
  rt.OnHotKey(
      HotKey::kHelp, [&] { order.push_back("help"); }, HandlerRule::kNotInsideHandlers);
  rt.EnableHotKey(HotKey::kSound);
  rt.EnableHotKey(HotKey::kHelp);
  platform.PressAt(0, keys::ShiftEsc());
  // At tick 2 the sound handler is still in its nine-tick wait, so the help has to come after
  // "notice done" rather than between the two entries.
  platform.PressAt(TicksToMicros(2), keys::F1());
  rt.Wait(1);
  EXPECT_EQ(order, (std::vector<std::string>{"notice", "notice done", "help"}));
}

TEST_F(RuntimeFixture, DisablingAHotKeyForgetsItsPendingPress) {
  int helps = 0;
  rt.OnHotKey(
      HotKey::kHelp, [&] { ++helps; }, HandlerRule::kNotInsideHandlers);
  rt.EnableHotKey(HotKey::kHelp);
  rt.OnHotKey(HotKey::kSound, [&] {
    platform.PressAt(rt.Now(), keys::F1());
    rt.Wait(0.05);  // F1 pressed while this handler runs: consumed, pending
    // The press is waiting at this point, since the help handler may not run inside this one.
    // Disabling must drop it before this handler returns and it could run.
    rt.DisableHotKey(HotKey::kHelp);
  });
  rt.DefineHotKey(HotKey::kSound, modifier::kShift, scan::kEsc);
  rt.EnableHotKey(HotKey::kSound);
  platform.PressAt(0, keys::ShiftEsc());
  rt.Wait(0.2);
  // The key is enabled again so that a press that was merely held back would now reach the handler
  // and be counted.
  rt.EnableHotKey(HotKey::kHelp);
  rt.Wait(0.2);
  EXPECT_EQ(helps, 0);
}

TEST_F(RuntimeFixture, AFullMusicQueueHoldsOrdinaryHandlersButNotTheWayOut) {
  int toggles = 0;
  rt.DefineHotKey(HotKey::kSound, modifier::kShift, scan::kEsc);
  rt.OnHotKey(HotKey::kSound, [&] { ++toggles; });
  rt.EnableHotKey(HotKey::kSound);
  rt.DefineHotKey(HotKey::kQuit, modifier::kCtrl, scan::kEsc);
  rt.OnHotKey(
      HotKey::kQuit, [&] { rt.Terminate(); }, HandlerRule::kAlways);
  rt.EnableHotKey(HotKey::kQuit);
  platform.PressAt(500'000, keys::ShiftEsc());
  platform.PressAt(1'000'000, keys::CtrlEsc());
  std::string longScript = "t60 l4";
  for (int i = 0; i < 150; ++i) longScript += "c";  // 150 notes of a second: 50 wait for room
  EXPECT_THROW(rt.PlayMusic(longScript), ProgramExit);
  EXPECT_EQ(toggles, 0);  // held while PlayMusic waits
  EXPECT_GE(rt.Now(), 1'000'000);
  EXPECT_LT(rt.Now(), 1'010'000);
}

TEST_F(RuntimeFixture, TerminateAndTheCloseButtonLeaveThroughProgramExit) {
  EXPECT_THROW(rt.Terminate(), ProgramExit);
  platform.CloseAt(TicksToMicros(2));
  try {
    rt.Wait(1);
    // FAIL returns from the test and does not throw, so the catch below cannot take it for the
    // expected exit.
    FAIL() << "the close button did not end the program";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
}

TEST_F(RuntimeFixture, WaitingForAKeyWithNothingScriptedEndsTheRun) {
  // With no key to come, the headless platform throws instead of waiting for ever.
  EXPECT_THROW(rt.WaitForKey(), ScriptEnded);
  platform.Type(keys::Char('k'), 2'000'000);
  // WaitForKey leaves the key in the buffer, where ReadKey then finds it.
  rt.WaitForKey();
  EXPECT_EQ(rt.Now(), 2'000'000);
  EXPECT_EQ(rt.ReadKey(), "k");
}

TEST_F(RuntimeFixture, RandomIsSeededAndUniform) {
  rt.Seed(rt.SecondsSinceMidnight());
  std::vector<float> first;
  for (int i = 0; i < 5; ++i) first.push_back(rt.Random());
  // No time passes between the two calls, so the seed is the same and the five numbers must
  // repeat.
  rt.Seed(rt.SecondsSinceMidnight());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rt.Random(), first[i]);
  std::vector<int> buckets(84, 0);
  for (int i = 0; i < 84000; ++i) {
    const float r = rt.Random();
    // The bounds stop the test when they fail, because the number is used as an index just below,
    // and 1.0 would give 84, one past the last bucket.
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    ++buckets[static_cast<int>(r * 84)];
  }
  // A bucket expects 84000 / 84 = 1000 draws with a standard deviation of about 31, so 150 is
  // nearly five of them. The seed comes from the scripted clock, so the result does not vary
  // between runs.
  for (const int count : buckets) EXPECT_NEAR(count, 1000, 150);
}

TEST_F(RuntimeFixture, SecondsSinceMidnightCountsWholeTicks) {
  // The ticks are the clock's own (1193182 / 65536 a second, as TicksToMicros counts them): a
  // second before midnight there are 1573024 (a rate of 18.2065 would make them 1573023).
  for (const double sinceMidnight : {3600.0, 86399.0}) {
    platform.SetSecondsSinceMidnight(sinceMidnight);
    const int64_t ticks = MicrosToTicks(static_cast<Micros>(sinceMidnight * 1'000'000));
    EXPECT_FLOAT_EQ(rt.SecondsSinceMidnight(), static_cast<float>(ticks * 0.0549255))
        << sinceMidnight;
  }
  EXPECT_EQ(MicrosToTicks(86'399'000'000), 1573024);
  platform.SetSecondsSinceMidnight(3600);
  EXPECT_NEAR(rt.SecondsSinceMidnight(), 3600, 0.06);
}

TEST(TextHelpers, UpperCaseCoversTheAccentedLetters) {
  EXPECT_EQ(UpperCase("abc xyz 09,-."), "ABC XYZ 09,-.");
  EXPECT_EQ(UpperCase("\x84\x94\x81\x82\xA4\x86\x87"), "\x8E\x99\x9A\x90\xA5\x8F\x80");
  EXPECT_EQ(UpperCase("\x85\xE1"), "\x85\xE1");  // other characters stay
  // The same seven in UTF-8; Unicode's mapping upper-cases every letter.
  EXPECT_EQ(UpperCase("\u00E4\u00F6\u00FC\u00E9\u00F1\u00E5\u00E7 \u00E6\u03B1"),
            "\u00C4\u00D6\u00DC\u00C9\u00D1\u00C5\u00C7 \u00E6\u03B1");
  EXPECT_EQ(UnicodeUpperCase("\u00E6\u03B1\u00DF\u0434"), "\u00C6\u0391\u00DF\u0414");
}

}  // namespace
}  // namespace quelb::runtime

// Browser key events through the PC keyboard's rules: the same presses the desktop's mapping gives
// for the same keys, and which keys keep the browser's own action.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/game.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "runtime/web/browser_keys.h"
#include "runtime/web/input_phase.h"
#include "tests/support/scripted_player.h"

namespace quelb::runtime::web {
namespace {

constexpr unsigned kShift = browser_state::kShift;
constexpr unsigned kCtrl = browser_state::kControl;
constexpr unsigned kAlt = browser_state::kAlt;
constexpr unsigned kNum = browser_state::kNumLock;
constexpr unsigned kCaps = browser_state::kCapsLock;

struct Case {
  const char* code;
  const char* key;  // KeyboardEvent.key, UTF-8
  unsigned state;
  std::optional<KeyPress> expected;
  bool preventDefault;
};

TEST(BrowserKeys, KeyEventsBecomeTheKeystrokesOfAPcKeyboard) {
  const Case cases[] = {
      {"KeyA", "a", 0, KeyPress{30, 'a', 0}, true},
      {"KeyA", "A", kShift, KeyPress{30, 'A', modifier::kLeftShift}, true},
      {"KeyA", "A", kCaps, KeyPress{30, 'A', modifier::kCapsLock}, true},
      {"KeyQ", "a", 0, KeyPress{16, 'a', 0}, true},  // a French layout: position and text differ
      {"Digit1", "1", 0, KeyPress{2, '1', 0}, true},
      {"Digit0", "0", 0, KeyPress{11, '0', 0}, true},
      {"Space", " ", 0, KeyPress{57, ' ', 0}, true},
      {"Semicolon", "\xC3\xB6", 0, KeyPress{39, 0x94, 0}, true},  // a German o-umlaut
      {"Digit2", "\xE2\x82\xAC", kCtrl | kAlt, KeyPress{3, 0, 12, U'\u20AC'},
       true},                                                        // AltGr: Ctrl+Alt
      {"Digit2", "\xEE\x80\x80", kCtrl | kAlt, std::nullopt, true},  // the screen cannot show it
      {"Enter", "Enter", 0, KeyPress{28, 13, 0}, true},
      {"NumpadEnter", "Enter", kNum, KeyPress{28, 13, modifier::kNumLock}, true},
      {"Backspace", "Backspace", 0, KeyPress{14, 8, 0}, true},
      {"Escape", "Escape", kShift, KeyPress{1, 27, modifier::kLeftShift}, true},
      {"Escape", "Escape", kCtrl, KeyPress{1, 27, modifier::kCtrl}, true},
      {"F1", "F1", 0, KeyPress{59, 0, 0}, true},
      {"F10", "F10", 0, KeyPress{68, 0, 0}, true},
      {"ArrowUp", "ArrowUp", kAlt, KeyPress{72, 0, modifier::kAlt}, true},  // not history
      {"Delete", "Delete", 0, KeyPress{83, 0, 0}, true},
      {"Numpad7", "7", kNum, KeyPress{71, '7', modifier::kNumLock}, true},
      {"NumpadAdd", "+", 0, KeyPress{78, '+', 0}, true},
      {"KeyC", "c", kCtrl, KeyPress{46, 3, modifier::kCtrl}, false},  // Ctrl+C: code 3
      {"KeyX", "x", kAlt, KeyPress{45, 0, modifier::kAlt}, true},     // Alt+X: the scan code
      {"Quote", "Dead", 0, std::nullopt, true},  // a dead key types nothing yet
      // Keys the page or the browser keeps.
      {"Tab", "Tab", 0, std::nullopt, false},  // moves focus to the page's buttons
      // The caret keys move in the answer field, keypad ones without Num Lock too.
      {"ArrowLeft", "ArrowLeft", 0, std::nullopt, false},
      {"ArrowRight", "ArrowRight", kShift, std::nullopt, false},
      {"ArrowUp", "ArrowUp", 0, std::nullopt, false},
      {"ArrowDown", "ArrowDown", 0, std::nullopt, false},
      {"Home", "Home", kCtrl, std::nullopt, false},
      {"End", "End", 0, std::nullopt, false},
      {"Numpad7", "Home", 0, std::nullopt, false},
      {"Enter", "Enter", kAlt, std::nullopt, true},  // the page's full-screen switch
      {"F5", "F5", 0, KeyPress{63, 0, 0}, false},
      {"F12", "F12", 0, KeyPress{134, 0, 0}, false},
      {"ShiftLeft", "Shift", kShift, std::nullopt, false},
      {"CapsLock", "CapsLock", kCaps, std::nullopt, false},
      {"MetaLeft", "Meta", 0, std::nullopt, false},
      {"Lang1", "Unidentified", 0, std::nullopt, false},
      {"", "", 0, std::nullopt, false},
  };
  for (const Case& c : cases) {
    BrowserKeyboard keyboard;
    const BrowserKeyResult result = keyboard.KeyDown(c.code, c.key, c.state);
    EXPECT_EQ(result.press, c.expected) << c.code << " " << c.key;
    EXPECT_EQ(result.preventDefault, c.preventDefault) << c.code << " " << c.key;
  }
}

TEST(BrowserKeys, AltEnterSwitchesFullScreenOnFirstPressAndNeverReachesTheGame) {
  struct Verdict {
    const char* code;
    unsigned state;
    int verdict;
  };
  const Verdict cases[] = {
      {"Enter", kAlt, key_verdict::kPreventDefault | key_verdict::kToggleFullscreen},
      {"NumpadEnter", kAlt | kNum, key_verdict::kPreventDefault | key_verdict::kToggleFullscreen},
      {"Enter", kAlt | browser_state::kRepeat, key_verdict::kPreventDefault},  // held down
      {"Enter", 0, key_verdict::kPreventDefault},  // Enter alone is the game's
  };
  for (const Verdict& c : cases) {
    BrowserKeyboard keyboard;
    const BrowserKeyResult result = keyboard.KeyDown(c.code, "Enter", c.state);
    EXPECT_EQ(result.Verdict(), c.verdict) << c.code << " " << c.state;
    EXPECT_EQ(result.press.has_value(), (c.state & kAlt) == 0) << c.code << " " << c.state;
  }
}

TEST(BrowserKeys, ShiftSidesFollowTheShiftKeysAndForgetReleasesUnseen) {
  BrowserKeyboard keyboard;
  const auto esc = [&](unsigned state) {
    return keyboard.KeyDown("Escape", "Escape", state).press;
  };
  keyboard.KeyDown("ShiftRight", "Shift", kShift);
  EXPECT_EQ(esc(kShift), (KeyPress{1, 27, modifier::kRightShift}));
  keyboard.KeyDown("ShiftLeft", "Shift", kShift);
  EXPECT_EQ(esc(kShift), (KeyPress{1, 27, modifier::kShift}));
  keyboard.KeyUp("ShiftRight");
  EXPECT_EQ(esc(kShift), (KeyPress{1, 27, modifier::kLeftShift}));
  // Shift released while the page had no focus: the state says so, the sides are forgotten.
  EXPECT_EQ(esc(0), (KeyPress{1, 27, 0}));
  // Shift held since before the page had focus: counted as the left one.
  keyboard.Blur();
  EXPECT_EQ(esc(kShift), (KeyPress{1, 27, modifier::kLeftShift}));
}

TEST(BrowserKeys, CodeNamesAreHidUsages) {
  EXPECT_EQ(UsageForCode("KeyA"), 4);
  EXPECT_EQ(UsageForCode("KeyZ"), 29);
  EXPECT_EQ(UsageForCode("Digit1"), 30);
  EXPECT_EQ(UsageForCode("Digit0"), 39);
  EXPECT_EQ(UsageForCode("F1"), 58);
  EXPECT_EQ(UsageForCode("F12"), 69);
  EXPECT_EQ(UsageForCode("Numpad0"), 98);
  EXPECT_EQ(UsageForCode("IntlBackslash"), 100);
  for (const char* unknown : {"F0", "F13", "F01", "Key", "Keya", "Digit", "KeyAB", "Fn", ""}) {
    EXPECT_EQ(UsageForCode(unknown), 0) << unknown;
  }
  // Every usage that has a name gets it back (the page's shortcuts are named this way).
  int named = 0;
  for (uint16_t usage = 1; usage < 256; ++usage) {
    const std::string code = CodeForUsage(usage);
    if (code.empty()) continue;
    ++named;
    EXPECT_EQ(UsageForCode(code), usage) << code;
  }
  EXPECT_GT(named, 100);
  EXPECT_EQ(CodeForUsage(41), "Escape");
  EXPECT_EQ(CodeForUsage(58), "F1");
  EXPECT_EQ(CodeForUsage(0), "");
}

// A text field's input as the keys a keyboard sends for it: the entry line then takes what it
// takes from a keyboard.
TEST(BrowserKeys, TextFromAFieldBecomesTheKeysThatTypeIt) {
  const std::vector<KeyPress> typed = KeyPressesForText("aZ1 ?\b\r");
  const std::vector<KeyPress> expected = {
      {30, 'a', 0}, {44, 'Z', modifier::kLeftShift}, {2, '1', 0},
      {57, ' ', 0}, {53, '?', modifier::kLeftShift}, keys::Backspace(),
      keys::Enter()};
  EXPECT_EQ(typed, expected);
  // A German o-umlaut is in code page 437 (no key of a US keyboard types it); an emoji, a euro, a
  // tab and a lone continuation byte are not, and type nothing.
  EXPECT_EQ(KeyPressesForText("\xC3\xB6"), (std::vector<KeyPress>{{0, 0x94, 0}}));
  EXPECT_TRUE(KeyPressesForText("\xF0\x9F\x98\x80\xEE\x80\x80\t\x80").empty());
  EXPECT_EQ(KeyPressesForText("\xCE\xBB"), std::vector<KeyPress>({{0, 0, 0, U'\u03BB'}}));
}

// The phase the page reads from the announcements is what the game waits for, at every wait of a
// whole game: a key at the title and under the help, and the answer of the question's kind (with
// F1 offered), also after a typed character has redrawn the entry line and after the sound notice
// has come and gone.
TEST(InputPhase, IsWhatTheGameWaitsForThroughAWholeGame) {
  using testing_support::Move;
  HeadlessPlatform platform;
  Runtime rt(platform);
  game::GameState state;
  InputPhase phase = InputPhase::kNone;
  rt.SetAnnouncementListener([&phase](const Announcement& announcement) {
    if (const std::optional<InputPhase> next = PhaseAfter(announcement.kind)) phase = *next;
  });
  int waitsThisQuestion = 0, lastQuestion = 0, keyWaits = 0;
  int answerWaits[2] = {0, 0};  // typed, choice
  testing_support::ScriptedPlayer player(platform, rt, state, [&](int n) {
    const InputPhase awaited = state.kind == 0 ? InputPhase::kTypedAnswer : InputPhase::kChoice;
    EXPECT_EQ(PhaseName(phase), PhaseName(awaited)) << "question " << n;
    EXPECT_TRUE(OffersHelp(phase)) << "question " << n;
    ++answerWaits[state.kind == 0 ? 0 : 1];
    waitsThisQuestion = n == lastQuestion ? waitsThisQuestion + 1 : 0;
    lastQuestion = n;
    if (n > 12) return Move::kStop;
    // Every third question: a typed character, then Shift+Esc, before the answer.
    if (n % 3 == 0 && waitsThisQuestion == 0) {
      if (state.kind == 0) platform.Type("x");
      platform.Type(keys::ShiftEsc());
      return Move::kOwnKeys;
    }
    return n % 4 == 1 ? Move::kHelp : n % 2 == 0 ? Move::kRight : Move::kWrong;
  });
  const auto anyKey = [&](const char* where) {
    EXPECT_EQ(PhaseName(phase), PhaseName(InputPhase::kAnyKey)) << where;
    EXPECT_FALSE(OffersHelp(phase)) << where;
    ++keyWaits;
  };
  player.onTitle = [&] { anyKey("the title"); };
  player.onHelp = [&] { anyKey("the help"); };
  player.Play();
  EXPECT_GT(player.HelpsClosed(), 2);
  EXPECT_GT(keyWaits, player.HelpsClosed());
  EXPECT_GT(answerWaits[0], 4);
  EXPECT_GT(answerWaits[1], 2);
}

}  // namespace
}  // namespace quelb::runtime::web

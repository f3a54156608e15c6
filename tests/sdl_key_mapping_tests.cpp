// The SDL keyboard mapping: event sequences in, PC key presses out. No display needed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/sdl/key_mapping.h"

namespace quelb::runtime::sdl {
namespace {

// Builds the key-down event SDL would deliver for one key. The modifier state is passed in as it
// is and not derived from the key, so a modifier key that should report itself needs its own bit
// given. The timestamp stays 0 from the initialisation; a test about time has to set it
// afterwards.
SDL_Event KeyDown(SDL_Scancode scancode, uint16_t mod = KMOD_NONE, uint8_t repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  event.key.keysym.mod = mod;
  return event;
}

// Builds the event that carries typed text. The copy stops one byte short of SDL's fixed buffer,
// and the zeroed event supplies the closing NUL, so longer text would be cut, perhaps inside a
// UTF-8 sequence.
SDL_Event Text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
  return event;
}

// Runs one sequence through a translator of its own, so no held key-down leaks from one case into
// the next. The final Flush gives out a press still waiting for text: keypad 8 with no text after
// it arrives as {72, 0, 0} that way. A held key that needs text to mean anything, such as a lone
// dead key, yields nothing even then.
std::vector<KeyPress> Translate(const std::vector<SDL_Event>& events) {
  KeyTranslator translator;
  std::vector<KeyPress> out;
  for (const SDL_Event& event : events) translator.Feed(event, out);
  translator.Flush(out);
  return out;
}

// An expected press lists scan code, character code and modifier bits. A fourth value, the Unicode
// code point, is given only where the character has no code page 437 code; the character code is
// then 0.
struct Case {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<KeyPress> expected;
};

// Lock states add their bit to the held modifiers: right Ctrl (4) with Caps Lock (64) gives 68,
// left Ctrl with Num Lock (32) gives 36.
constexpr uint16_t kCaps = KMOD_CAPS;
constexpr uint16_t kNum = KMOD_NUM;

// Whole vectors are compared, so a surplus press fails as surely as a wrong one. That matters
// where text must not count twice: Ctrl+C followed by "c" stays the single press {46, 3, 4}, and
// Alt+X keeps character 0 despite its text. With Ctrl and Alt both down (4 + 8 = 12) the text does
// win, or AltGr characters such as @ could not be typed.
TEST(SdlKeyMapping, EventSequencesBecomeTheKeystrokesOfAPcKeyboard) {
  // In the dead-key row the first key-down gets no text before the next key-down comes, so it is
  // dropped and the accented letter takes scan code 18 from the E key. The bytes E2 82 AC are
  // U+20AC, which has no code page 437 code and so travels as a code point, while EE 80 80
  // (U+E000) yields no press at all.
  const Case cases[] = {
      // Characters come from the text event and merge with the key-down before it.
      {"letter", {KeyDown(SDL_SCANCODE_A), Text("a")}, {{30, 'a', 0}}},
      {"left shift", {KeyDown(SDL_SCANCODE_A, KMOD_LSHIFT), Text("A")}, {{30, 'A', 2}}},
      {"right shift", {KeyDown(SDL_SCANCODE_A, KMOD_RSHIFT), Text("A")}, {{30, 'A', 1}}},
      {"caps lock", {KeyDown(SDL_SCANCODE_Q, kCaps), Text("Q")}, {{16, 'Q', 64}}},
      {"digit", {KeyDown(SDL_SCANCODE_1), Text("1")}, {{2, '1', 0}}},
      {"zero", {KeyDown(SDL_SCANCODE_0), Text("0")}, {{11, '0', 0}}},
      {"space", {KeyDown(SDL_SCANCODE_SPACE), Text(" ")}, {{57, ' ', 0}}},
      {"shifted symbol", {KeyDown(SDL_SCANCODE_SLASH, KMOD_LSHIFT), Text("?")}, {{53, '?', 2}}},
      {"repeat as delivered",
       {KeyDown(SDL_SCANCODE_B), Text("b"), KeyDown(SDL_SCANCODE_B, 0, 1), Text("b")},
       {{48, 'b', 0}, {48, 'b', 0}}},
      // Other layouts: the scan code is the key's position, the character what the key says.
      {"german o-umlaut", {KeyDown(SDL_SCANCODE_SEMICOLON), Text("\xC3\xB6")}, {{39, 0x94, 0}}},
      {"german y on the z key", {KeyDown(SDL_SCANCODE_Z), Text("y")}, {{44, 'y', 0}}},
      {"dead key then e-acute",
       {KeyDown(SDL_SCANCODE_EQUALS), KeyDown(SDL_SCANCODE_E), Text("\xC3\xA9")},
       {{18, 0x82, 0}}},
      {"AltGr as Ctrl+Alt types its character",
       {KeyDown(SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_RALT), Text("@")},
       {{16, '@', 12}}},
      {"character beyond code page 437",
       {KeyDown(SDL_SCANCODE_E), Text("\xE2\x82\xAC")},
       {{18, 0, 0, U'\u20AC'}}},
      {"an input method's Greek without key-downs",
       {Text("\xCE\xBB\xCE\xB5")},
       {{0, 0, 0, U'\u03BB'}, {0, 0xEE, 0}}},  // epsilon is code 238
      {"character the screen cannot show", {KeyDown(SDL_SCANCODE_E), Text("\xEE\x80\x80")}, {}},
      {"text without a key-down", {Text("\xC3\xB1")}, {{0, 0xA4, 0}}},
      {"two characters from one key",
       {KeyDown(SDL_SCANCODE_X), Text("^x")},
       {{45, '^', 0}, {45, 'x', 0}}},
      // Keys with fixed codes.
      {"enter", {KeyDown(SDL_SCANCODE_RETURN)}, {{28, 13, 0}}},
      {"keypad enter", {KeyDown(SDL_SCANCODE_KP_ENTER, kNum)}, {{28, 13, 32}}},
      {"backspace", {KeyDown(SDL_SCANCODE_BACKSPACE)}, {{14, 8, 0}}},
      {"tab", {KeyDown(SDL_SCANCODE_TAB)}, {{15, 9, 0}}},
      {"esc", {KeyDown(SDL_SCANCODE_ESCAPE)}, {{1, 27, 0}}},
      {"shift+esc", {KeyDown(SDL_SCANCODE_ESCAPE, KMOD_LSHIFT)}, {{1, 27, 2}}},
      {"ctrl+esc", {KeyDown(SDL_SCANCODE_ESCAPE, KMOD_LCTRL)}, {{1, 27, 4}}},
      {"ctrl+esc with caps lock",
       {KeyDown(SDL_SCANCODE_ESCAPE, KMOD_RCTRL | kCaps)},
       {{1, 27, 68}}},
      {"ctrl+esc with num lock", {KeyDown(SDL_SCANCODE_ESCAPE, KMOD_LCTRL | kNum)}, {{1, 27, 36}}},
      {"ctrl+shift+esc", {KeyDown(SDL_SCANCODE_ESCAPE, KMOD_LCTRL | KMOD_RSHIFT)}, {{1, 27, 5}}},
      // Ctrl+letter types the control codes 1-26, whether or not text follows.
      {"ctrl+a", {KeyDown(SDL_SCANCODE_A, KMOD_LCTRL)}, {{30, 1, 4}}},
      {"ctrl+z", {KeyDown(SDL_SCANCODE_Z, KMOD_RCTRL)}, {{44, 26, 4}}},
      {"ctrl+c with stray text", {KeyDown(SDL_SCANCODE_C, KMOD_LCTRL), Text("c")}, {{46, 3, 4}}},
      {"alt+x", {KeyDown(SDL_SCANCODE_X, KMOD_LALT), Text("x")}, {{45, 0, 8}}},
      // Keys without a character code.
      {"F1", {KeyDown(SDL_SCANCODE_F1)}, {{59, 0, 0}}},
      {"shift+F1", {KeyDown(SDL_SCANCODE_F1, KMOD_LSHIFT)}, {{59, 0, 2}}},
      {"F10", {KeyDown(SDL_SCANCODE_F10)}, {{68, 0, 0}}},
      {"F11", {KeyDown(SDL_SCANCODE_F11)}, {{133, 0, 0}}},
      {"F12", {KeyDown(SDL_SCANCODE_F12)}, {{134, 0, 0}}},
      {"cursor keys",
       {KeyDown(SDL_SCANCODE_HOME), KeyDown(SDL_SCANCODE_UP), KeyDown(SDL_SCANCODE_PAGEUP),
        KeyDown(SDL_SCANCODE_LEFT), KeyDown(SDL_SCANCODE_RIGHT), KeyDown(SDL_SCANCODE_END),
        KeyDown(SDL_SCANCODE_DOWN), KeyDown(SDL_SCANCODE_PAGEDOWN), KeyDown(SDL_SCANCODE_INSERT),
        KeyDown(SDL_SCANCODE_DELETE)},
       {{71, 0, 0},
        {72, 0, 0},
        {73, 0, 0},
        {75, 0, 0},
        {77, 0, 0},
        {79, 0, 0},
        {80, 0, 0},
        {81, 0, 0},
        {82, 0, 0},
        {83, 0, 0}}},
      // The keypad: digits with Num Lock on, cursor keys with it off or with Shift.
      {"keypad 8 with num lock", {KeyDown(SDL_SCANCODE_KP_8, kNum), Text("8")}, {{72, '8', 32}}},
      {"keypad 8 without num lock", {KeyDown(SDL_SCANCODE_KP_8)}, {{72, 0, 0}}},
      {"keypad 8 typing its digit is one press",
       {KeyDown(SDL_SCANCODE_KP_8), Text("8")},
       {{72, '8', 0}}},
      {"keypad 8 with num lock and shift",
       {KeyDown(SDL_SCANCODE_KP_8, kNum | KMOD_LSHIFT)},
       {{72, 0, 34}}},
      {"keypad period without num lock", {KeyDown(SDL_SCANCODE_KP_PERIOD)}, {{83, 0, 0}}},
      {"keypad plus", {KeyDown(SDL_SCANCODE_KP_PLUS), Text("+")}, {{78, '+', 0}}},
      // Keys that type nothing on their own.
      {"modifier and lock keys",
       {KeyDown(SDL_SCANCODE_LSHIFT), KeyDown(SDL_SCANCODE_RCTRL, KMOD_RCTRL),
        KeyDown(SDL_SCANCODE_CAPSLOCK, kCaps), KeyDown(SDL_SCANCODE_NUMLOCKCLEAR, kNum),
        KeyDown(SDL_SCANCODE_LALT, KMOD_LALT)},
       {}},
      {"dead key alone", {KeyDown(SDL_SCANCODE_GRAVE)}, {}},
      {"dead key before F1", {KeyDown(SDL_SCANCODE_GRAVE), KeyDown(SDL_SCANCODE_F1)}, {{59, 0, 0}}},
      {"alt+enter belongs to the window", {KeyDown(SDL_SCANCODE_RETURN, KMOD_LALT)}, {}},
      {"alt+enter repeat too", {KeyDown(SDL_SCANCODE_RETURN, KMOD_RALT, 1)}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Translate(c.events), c.expected) << c.name;
  }
}

// The text of a key-down may come in a later pump: the key-down is held for it, up to a bound.
TEST(SdlKeyMapping, AKeyDownWaitsForItsTextUpToABound) {
  // Taken from the translator, so the checks below follow a changed bound. The last case starts 16
  // ms before the 32-bit tick counter returns to 0, so its deadline wraps only while the bound is
  // at least 16.
  constexpr uint32_t kBound = KeyTranslator::kTextWaitMs;
  // Takes the event by value, so the stamp goes on a copy and the table row stays as written.
  const auto at = [](SDL_Event event, uint32_t ms) {
    event.key.timestamp = ms;
    return event;
  };
  struct Held {
    const char* name;
    SDL_Event keyDown;
    uint32_t downMs;
    const char* text;  // nullptr: none comes
    KeyPress expected;
  };
  const Held cases[] = {
      {"keypad 7 with num lock", KeyDown(SDL_SCANCODE_KP_7, kNum), 1000, "7", {71, '7', 32}},
      {"keypad 7 without num lock", KeyDown(SDL_SCANCODE_KP_7), 1000, nullptr, {71, 0, 0}},
      {"letter", KeyDown(SDL_SCANCODE_A), 1000, "a", {30, 'a', 0}},
      {"across the tick counter's wrap",
       KeyDown(SDL_SCANCODE_KP_7),
       0xFFFFFFF0u,
       nullptr,
       {71, 0, 0}},
  };
  for (const Held& c : cases) {
    KeyTranslator translator;
    std::vector<KeyPress> out;
    translator.Feed(at(c.keyDown, c.downMs), out);
    // The remaining steps are timed from this deadline, so a wrong one ends the test here.
    ASSERT_EQ(translator.HeldUntilMs(), c.downMs + kBound) << c.name;
    // One millisecond before the deadline nothing may come out; the call further down, at exactly
    // the deadline, must release the press. Both sums are unsigned and wrap as the tick counter
    // does.
    translator.FinishOverdue(c.downMs + kBound - 1, out);  // the pump ends: still held
    EXPECT_TRUE(out.empty()) << c.name;
    if (c.text != nullptr) {
      // The text completes the held press instead of adding another: keypad 7 comes out once, as
      // {71, '7', 32}.
      translator.Feed(Text(c.text), out);  // the next pump brings the text
    } else {
      translator.FinishOverdue(c.downMs + kBound, out);
    }
    // Flush is left out here because it would give out a held press itself and hide a failure of
    // either path above.
    EXPECT_EQ(out, std::vector<KeyPress>{c.expected}) << c.name;
    // With the press delivered no deadline may remain, or the same key-down could be given out a
    // second time.
    EXPECT_FALSE(translator.HeldUntilMs()) << c.name;
  }
}

// Two separate mappings must agree: one goes from SDL's key position to the PC code, the other
// from the US character to the PC code. For the A key both have to give 30.
TEST(SdlKeyMapping, PrintableKeysHaveThePcScanCodesOfTheirPositions) {
  // Row by row, as on a PC keyboard: the same codes the key builders of the machine model use.
  struct Key {
    SDL_Scancode scancode;
    char character;  // what it types on a US layout
  };
  std::vector<Key> keys = {{SDL_SCANCODE_MINUS, '-'},       {SDL_SCANCODE_EQUALS, '='},
                           {SDL_SCANCODE_LEFTBRACKET, '['}, {SDL_SCANCODE_RIGHTBRACKET, ']'},
                           {SDL_SCANCODE_BACKSLASH, '\\'},  {SDL_SCANCODE_SEMICOLON, ';'},
                           {SDL_SCANCODE_APOSTROPHE, '\''}, {SDL_SCANCODE_GRAVE, '`'},
                           {SDL_SCANCODE_COMMA, ','},       {SDL_SCANCODE_PERIOD, '.'},
                           {SDL_SCANCODE_SLASH, '/'},       {SDL_SCANCODE_SPACE, ' '}};
  // SDL numbers its letter keys alphabetically, so one offset serves both key and character. The
  // PC codes follow the keyboard rows instead: A is 30 but B is 48.
  for (int i = 0; i < 26; ++i) {
    keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), static_cast<char>('a' + i)});
  }
  // SDL places 0 after 9, hence the order of the string: i = 9 pairs the 0 key with '0', whose PC
  // code is 11.
  for (int i = 0; i < 10; ++i) {
    keys.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), "1234567890"[i]});
  }
  for (const Key& key : keys) {
    EXPECT_EQ(PcScanCode(key.scancode), ScanCodeForCharacter(static_cast<uint8_t>(key.character)))
        << key.character;
  }
  // This key has no place on a US layout, so there is no character to compare by and the code is
  // checked as a number.
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_NONUSBACKSLASH), 86);
  // 0 means the key has no PC scan code here.
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_LSHIFT), 0);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_PRINTSCREEN), 0);
}

// The two Shift keys keep separate bits, 1 for right and 2 for left, so both together give 3. Left
// and right Ctrl share bit 4, and left and right Alt share bit 8, so their side is lost.
TEST(SdlKeyMapping, ModifierStateBecomesTheBiosBits) {
  EXPECT_EQ(ModifierBits(KMOD_NONE), 0);
  EXPECT_EQ(ModifierBits(KMOD_RSHIFT), 1);
  EXPECT_EQ(ModifierBits(KMOD_LSHIFT), 2);
  EXPECT_EQ(ModifierBits(KMOD_LSHIFT | KMOD_RSHIFT), 3);
  EXPECT_EQ(ModifierBits(KMOD_LCTRL), 4);
  EXPECT_EQ(ModifierBits(KMOD_RCTRL), 4);
  EXPECT_EQ(ModifierBits(KMOD_LALT), 8);
  EXPECT_EQ(ModifierBits(KMOD_RALT), 8);
  EXPECT_EQ(ModifierBits(KMOD_NUM), 32);
  EXPECT_EQ(ModifierBits(KMOD_CAPS), 64);
  EXPECT_EQ(ModifierBits(KMOD_GUI | KMOD_MODE | KMOD_SCROLL), 0);  // no PC bit for these
}

// A repeat must not count, or holding the keys down would flip the window back and forth. Either
// Alt works with either Enter key, but neither Enter without Alt nor Alt with another key does.
TEST(SdlKeyMapping, OnlyAFirstAltEnterSwitchesFullScreen) {
  EXPECT_TRUE(IsFullscreenToggle(KeyDown(SDL_SCANCODE_RETURN, KMOD_LALT).key));
  EXPECT_TRUE(IsFullscreenToggle(KeyDown(SDL_SCANCODE_KP_ENTER, KMOD_RALT).key));
  EXPECT_FALSE(IsFullscreenToggle(KeyDown(SDL_SCANCODE_RETURN, KMOD_LALT, 1).key));
  EXPECT_FALSE(IsFullscreenToggle(KeyDown(SDL_SCANCODE_RETURN).key));
  EXPECT_FALSE(IsFullscreenToggle(KeyDown(SDL_SCANCODE_F, KMOD_LALT).key));
}

TEST(SdlKeyMapping, TextBecomesCodePage437) {
  // The literals are split because a hex escape takes in every hex digit that follows: unsplit,
  // the "e" would become part of \x9F.
  EXPECT_EQ(Utf8ToCp437("Gr\xC3\xBC\xC3\x9F"
                        "e"),
            "Gr\x81\xE1"
            "e");
  EXPECT_EQ(Utf8ToCp437("\xC3\x84\xC3\x96\xC3\x9C\xC3\x89\xC3\x91\xC3\x85\xC3\x87"),
            "\x8E\x99\x9A\x90\xA5\x8F\x80");
  // Unlike a key press, which can carry the euro as a code point, this string result has no place
  // for it, and the text on both sides closes up.
  EXPECT_EQ(Utf8ToCp437("a\xE2\x82\xAC"
                        "b"),
            "ab");                                 // the euro sign is not in the code page
  EXPECT_EQ(Utf8ToCp437("\x7F\x01x"), "x");        // control characters are the keyboard's
  // C3 announces a continuation byte, but "(" is not one. Only the C3 is lost; "(" is read again
  // as a character of its own.
  EXPECT_EQ(Utf8ToCp437("\xC3(z"), "(z");          // a broken sequence is dropped
  // All four bytes form one character and must be consumed together, leaving nothing behind.
  EXPECT_EQ(Utf8ToCp437("\xF0\x9F\x98\x80"), "");  // so is a character beyond the code page
}

}  // namespace
}  // namespace quelb::runtime::sdl

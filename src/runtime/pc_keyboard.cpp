// The PC keyboard as a table by HID usage, the character rules of a press, and the characters of
// typed text.
#include "runtime/pc_keyboard.h"

#include <array>

#include "runtime/cp437.h"
#include "runtime/unicode.h"
#include "runtime/utf8.h"

namespace quelb::runtime {

namespace {

struct Entry {
  uint16_t usage;
  PcKey key;
};

constexpr PcKey Fixed(uint8_t scanCode, uint8_t character) {
  return {scanCode, KeyRule::kFixed, character};
}
constexpr PcKey Extended(uint8_t scanCode) {
  return {scanCode, KeyRule::kExtended, 0};
}
constexpr PcKey Keypad(uint8_t scanCode) {
  return {scanCode, KeyRule::kKeypad, 0};
}
constexpr PcKey Text(uint8_t scanCode) {
  return {scanCode, KeyRule::kText, 0};
}

// Every key a PC keyboard reports, but the letters and the digit row, which follow in order.
constexpr Entry kKeys[] = {
    {hid::kEnter, Fixed(scan::kEnter, 13)},
    {hid::kEscape, Fixed(scan::kEsc, 27)},
    {hid::kBackspace, Fixed(scan::kBackspace, 8)},
    {hid::kTab, Fixed(scan::kTab, 9)},
    {hid::kSpace, Text(scan::kSpace)},
    {45, Text(12)},  // - and _
    {46, Text(13)},  // = and +
    {47, Text(26)},  // [
    {48, Text(27)},  // ]
    {49, Text(43)},  // backslash
    {50, Text(43)},  // the ISO keyboard's # beside Enter, where the US backslash is
    {51, Text(39)},  // ;
    {52, Text(40)},  // '
    {53, Text(41)},  // `
    {54, Text(51)},  // ,
    {55, Text(52)},  // .
    {56, Text(53)},  // /
    {hid::kF11, Extended(scan::kF11)},
    {hid::kF12, Extended(scan::kF12)},
    {hid::kInsert, Extended(scan::kInsert)},
    {74, Extended(scan::kHome)},
    {75, Extended(scan::kPageUp)},
    {76, Extended(scan::kDelete)},
    {77, Extended(scan::kEnd)},
    {78, Extended(scan::kPageDown)},
    {79, Extended(scan::kRight)},
    {80, Extended(scan::kLeft)},
    {81, Extended(scan::kDown)},
    {hid::kUp, Extended(scan::kUp)},
    {84, Text(53)},  // keypad /
    {85, Text(55)},  // keypad *
    {86, Text(74)},  // keypad -
    {87, Text(78)},  // keypad +
    {hid::kKeypadEnter, Fixed(scan::kEnter, 13)},
    {hid::kKeypad1, Keypad(scan::kEnd)},
    {90, Keypad(scan::kDown)},
    {91, Keypad(scan::kPageDown)},
    {92, Keypad(scan::kLeft)},
    {93, Keypad(76)},  // keypad 5
    {94, Keypad(scan::kRight)},
    {95, Keypad(scan::kHome)},
    {96, Keypad(scan::kUp)},
    {97, Keypad(scan::kPageUp)},
    {hid::kKeypad0, Keypad(scan::kInsert)},
    {hid::kKeypadPeriod, Keypad(scan::kDelete)},
    {100, Text(86)},  // the ISO keyboard's extra key beside left Shift
};

constexpr size_t kTableSize = 232;  // usages up to the right-hand modifiers

constexpr std::array<PcKey, kTableSize> BuildTable() {
  std::array<PcKey, kTableSize> table{};
  // Letters in alphabetical order, as a PC keyboard numbers them.
  constexpr uint8_t kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (uint16_t i = 0; i < 26; ++i) {
    table[hid::kA + i] = {kLetters[i], KeyRule::kLetter, static_cast<uint8_t>(1 + i)};
  }
  for (uint16_t i = 0; i < 10; ++i) {
    table[hid::k1 + i] = Text(static_cast<uint8_t>(2 + i));  // '1' 2 ... '0' 11
  }
  for (uint16_t i = 0; i < 10; ++i) {
    table[hid::kF1 + i] = Extended(static_cast<uint8_t>(scan::kF1 + i));
  }
  for (const Entry& entry : kKeys) table[entry.usage] = entry.key;
  return table;
}

constexpr std::array<PcKey, kTableSize> kTable = BuildTable();

bool CtrlOnly(uint8_t modifiers) {
  return (modifiers & modifier::kCtrl) != 0 && (modifiers & modifier::kAlt) == 0;
}
bool AltOnly(uint8_t modifiers) {
  return (modifiers & modifier::kAlt) != 0 && (modifiers & modifier::kCtrl) == 0;
}

}  // namespace

PcKey PcKeyForUsage(uint16_t usage) {
  return usage < kTableSize ? kTable[usage] : PcKey{};
}

std::optional<KeyPress> KeyPressWithoutText(const PcKey& key, uint8_t modifiers) {
  switch (key.rule) {
    case KeyRule::kIgnored:
      return std::nullopt;
    case KeyRule::kFixed:
      return KeyPress{key.scanCode, key.character, modifiers};
    case KeyRule::kExtended:
      return KeyPress{key.scanCode, 0, modifiers};
    case KeyRule::kLetter:
    case KeyRule::kKeypad:
    case KeyRule::kText:
      break;
  }
  if (key.rule == KeyRule::kLetter && CtrlOnly(modifiers)) {
    return KeyPress{key.scanCode, key.character, modifiers};  // Ctrl+A ... Ctrl+Z: codes 1 ... 26
  }
  // Alt+key, and keypad keys with Shift or without Num Lock: character 0 and the scan code.
  if (AltOnly(modifiers) || key.rule == KeyRule::kKeypad) {
    return KeyPress{key.scanCode, 0, modifiers};
  }
  return std::nullopt;  // a key that typed no text (a dead key) types nothing
}

std::optional<KeyPress> KeyPressWithText(const PcKey& key, uint8_t modifiers,
                                         std::u32string_view typed) {
  if (key.rule == KeyRule::kIgnored || key.rule == KeyRule::kFixed ||
      key.rule == KeyRule::kExtended || (key.rule == KeyRule::kLetter && CtrlOnly(modifiers)) ||
      AltOnly(modifiers)) {
    return KeyPressWithoutText(key, modifiers);
  }
  if (typed.empty()) return std::nullopt;  // a character the screen cannot show
  return TypedPress(key.scanCode, typed.front(), modifiers);
}

bool IsFullscreenSwitch(uint16_t usage, uint8_t modifiers) {
  return (usage == hid::kEnter || usage == hid::kKeypadEnter) && (modifiers & modifier::kAlt) != 0;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    const DecodedCharacter decoded = DecodeUtf8(utf8);
    utf8.remove_prefix(decoded.length);
    const char32_t code = decoded.code;  // a malformed sequence: no character of the code page
    if (code < 0x20 || code == 0x7F) continue;  // control characters are the keyboard's own
    if (const std::optional<uint8_t> cp437 = UnicodeToCp437(code)) {
      out.push_back(static_cast<char>(*cp437));
    }
  }
  return out;
}

std::u32string TypedCharacters(std::string_view utf8) {
  std::u32string out;
  while (!utf8.empty()) {
    const DecodedCharacter decoded = DecodeUtf8(utf8);
    utf8.remove_prefix(decoded.length);
    if (decoded.code == kMalformedUtf8) continue;
    if (UnicodeToCp437(decoded.code) || ScreenShows(decoded.code)) out += decoded.code;
  }
  return out;
}

KeyPress TypedPress(uint8_t scanCode, char32_t character, uint8_t modifiers) {
  if (const std::optional<uint8_t> code = UnicodeToCp437(character)) {
    return KeyPress{scanCode, *code, modifiers};
  }
  return KeyPress{scanCode, 0, modifiers, character};
}

}  // namespace quelb::runtime

// KeyboardEvent.code names by HID usage, and the browser's key events through the PC keyboard's
// rules.
#include "runtime/web/browser_keys.h"

#include <algorithm>
#include <array>
#include <string>

#include "runtime/pc_keyboard.h"
#include "runtime/utf8.h"

namespace quelb::runtime::web {

namespace {

// One row of a table that is searched both ways, by name in UsageForCode and by usage in
// CodeForUsage. Letters, digits and F1 to F12 have no row because UsageForCode works them out from
// their pattern.
struct CodeName {
  std::string_view code;
  uint16_t usage;
};

// The names of the UI Events KeyboardEvent code values, each with its HID usage.
constexpr CodeName kCodeNames[] = {
    {"Enter", 40},
    {"Escape", 41},
    {"Backspace", 42},
    {"Tab", 43},
    {"Space", 44},
    {"Minus", 45},
    {"Equal", 46},
    {"BracketLeft", 47},
    {"BracketRight", 48},
    {"Backslash", 49},
    {"Semicolon", 51},
    {"Quote", 52},
    {"Backquote", 53},
    {"Comma", 54},
    {"Period", 55},
    {"Slash", 56},
    {"CapsLock", 57},
    {"PrintScreen", 70},
    {"ScrollLock", 71},
    {"Pause", 72},
    {"Insert", 73},
    {"Home", 74},
    {"PageUp", 75},
    {"Delete", 76},
    {"End", 77},
    {"PageDown", 78},
    {"ArrowRight", 79},
    {"ArrowLeft", 80},
    {"ArrowDown", 81},
    {"ArrowUp", 82},
    {"NumLock", 83},
    {"NumpadDivide", 84},
    {"NumpadMultiply", 85},
    {"NumpadSubtract", 86},
    {"NumpadAdd", 87},
    {"NumpadEnter", 88},
    {"Numpad1", 89},
    {"Numpad2", 90},
    {"Numpad3", 91},
    {"Numpad4", 92},
    {"Numpad5", 93},
    {"Numpad6", 94},
    {"Numpad7", 95},
    {"Numpad8", 96},
    {"Numpad9", 97},
    {"Numpad0", 98},
    {"NumpadDecimal", 99},
    {"IntlBackslash", 100},
    {"ContextMenu", 101},
    {"ControlLeft", 224},
    {"ShiftLeft", hid::kLeftShift},
    {"AltLeft", 226},
    {"MetaLeft", 227},
    {"ControlRight", 228},
    {"ShiftRight", hid::kRightShift},
    {"AltRight", 230},
    {"MetaRight", 231},
};

// Whether `text` is a single Unicode character (KeyboardEvent.key is the name of the key
// otherwise, such as "Enter", "Dead" or "Unidentified").
bool IsOneCharacter(std::string_view text) {
  // DecodeUtf8 reads the first byte without a check, so empty text has to be turned away here.
  if (text.empty()) return false;
  const DecodedCharacter decoded = DecodeUtf8(text);
  // The character must fill the whole text: "Enter" decodes as "E" with length 1 of 5 and fails,
  // while a two-byte letter alone has length 2 of 2 and passes.
  return decoded.code != kMalformedUtf8 && decoded.length == text.size();
}

// The keys that move the caret of a text field (KeyboardEvent.key, so the keypad's cursor keys
// without Num Lock count too): a screen reader's player reviews what they typed with them.
bool MovesTheCaret(std::string_view key) {
  constexpr std::string_view kCaretKeys[] = {"ArrowLeft", "ArrowRight", "ArrowUp",
                                             "ArrowDown", "Home",       "End"};
  return std::find(std::begin(kCaretKeys), std::end(kCaretKeys), key) != std::end(kCaretKeys);
}

}  // namespace

// Tries the three patterned families first, then the table. A name that fits neither gives 0.
uint16_t UsageForCode(std::string_view code) {
  // The length is tested first, so code[3] exists when it is read. "KeyC" gives hid::kA + 2.
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<uint16_t>(hid::kA + (code[3] - 'A'));
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    // HID usages run from 1 to 9 and then 0, so "Digit0" can't share the sum: "Digit3" is hid::k1
    // + 2.
    return code[5] == '0' ? hid::k0 : static_cast<uint16_t>(hid::k1 + (code[5] - '1'));
  }
  if ((code.size() == 2 || code.size() == 3) && code[0] == 'F') {
    const std::string digits(code.substr(1));
    // Keeps std::stoi from throwing, since one or two plain digits always convert. Refusing a
    // leading zero means "F05" is not taken for F5; "F13" gets through here but fails the range
    // test and finds no row in the table.
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits[0] != '0') {
      const int number = std::stoi(digits);
      if (number >= 1 && number <= 12) return static_cast<uint16_t>(hid::kF1 + number - 1);
    }
  }
  const auto* found = std::find_if(std::begin(kCodeNames), std::end(kCodeNames),
                                   [code](const CodeName& name) { return name.code == code; });
  return found == std::end(kCodeNames) ? 0 : found->usage;
}

std::string CodeForUsage(uint16_t usage) {
  const auto* found = std::find_if(std::begin(kCodeNames), std::end(kCodeNames),
                                   [usage](const CodeName& name) { return name.usage == usage; });
  if (found != std::end(kCodeNames)) return std::string(found->code);
  // The names UsageForCode reads by their pattern: letters, digits and function keys.
  std::vector<std::string> patterned;
  for (char letter = 'A'; letter <= 'Z'; ++letter) patterned.push_back(std::string("Key") + letter);
  for (char digit = '0'; digit <= '9'; ++digit) patterned.push_back(std::string("Digit") + digit);
  for (int number = 1; number <= 12; ++number) patterned.push_back("F" + std::to_string(number));
  // Each candidate goes back through UsageForCode, so the two directions agree without a second
  // copy of the arithmetic.
  for (const std::string& name : patterned) {
    if (UsageForCode(name) == usage) return name;
  }
  return {};
}

std::vector<KeyPress> KeyPressesForText(std::string_view utf8) {
  std::vector<KeyPress> presses;
  for (size_t at = 0; at < utf8.size();) {
    const DecodedCharacter decoded = DecodeUtf8(utf8.substr(at));
    const std::string_view character = utf8.substr(at, decoded.length);
    at += decoded.length;
    if (decoded.code == kMalformedUtf8) continue;  // types nothing
    if (character == "\b") {
      presses.push_back(keys::Backspace());
    } else if (character == "\r") {
      presses.push_back(keys::Enter());
    } else {
      for (const char32_t code : TypedCharacters(character)) {
        const KeyPress typed = TypedPress(0, code, 0);
        presses.push_back(typed.character != 0 ? keys::Char(static_cast<char>(typed.character))
                                               : typed);
      }
    }
  }
  return presses;
}

uint8_t BrowserKeyboard::ModifierBits(unsigned state) {
  uint8_t bits = 0;
  if (state & browser_state::kShift) {
    if (!leftShift_ && !rightShift_) leftShift_ = true;  // held since before the page had focus
    if (rightShift_) bits |= modifier::kRightShift;
    if (leftShift_) bits |= modifier::kLeftShift;
  } else {
    leftShift_ = rightShift_ = false;  // released while the page did not see it
  }
  if (state & browser_state::kControl) bits |= modifier::kCtrl;
  if (state & browser_state::kAlt) bits |= modifier::kAlt;
  if (state & browser_state::kNumLock) bits |= modifier::kNumLock;
  if (state & browser_state::kCapsLock) bits |= modifier::kCapsLock;
  return bits;
}

BrowserKeyResult BrowserKeyboard::KeyDown(std::string_view code, std::string_view key,
                                          unsigned state) {
  const uint16_t usage = UsageForCode(code);
  if (usage == hid::kLeftShift) leftShift_ = true;
  if (usage == hid::kRightShift) rightShift_ = true;
  const uint8_t modifiers = ModifierBits(state);
  // Tab moves the page's focus to its buttons; Alt+Enter is the page's full-screen switch.
  if (usage == hid::kTab) return {};
  // The caret keys move in the answer field, as in any text field, and never reach the game
  // (Alt with them is the browser's history, which the game keeps from leaving the page).
  if (MovesTheCaret(key) && !(modifiers & modifier::kAlt)) return {};
  if (IsFullscreenSwitch(usage, modifiers)) {
    return {.press = std::nullopt,
            .preventDefault = true,
            .toggleFullscreen = (state & browser_state::kRepeat) == 0};
  }

  const PcKey pcKey = PcKeyForUsage(usage);
  BrowserKeyResult result;
  result.press = IsOneCharacter(key) ? KeyPressWithText(pcKey, modifiers, TypedCharacters(key))
                                     : KeyPressWithoutText(pcKey, modifiers);
  // The browser keeps reload, full screen, its tools and its Ctrl shortcuts; the game has no use
  // for them.
  const bool ctrlOnly = (modifiers & modifier::kCtrl) && !(modifiers & modifier::kAlt);
  const bool browserShortcut =
      usage == hid::kF5 || usage == hid::kF11 || usage == hid::kF12 ||
      (ctrlOnly && pcKey.rule != KeyRule::kFixed && pcKey.rule != KeyRule::kExtended);
  result.preventDefault = pcKey.rule != KeyRule::kIgnored && !browserShortcut;
  return result;
}

void BrowserKeyboard::KeyUp(std::string_view code) {
  const uint16_t usage = UsageForCode(code);
  if (usage == hid::kLeftShift) leftShift_ = false;
  if (usage == hid::kRightShift) rightShift_ = false;
}

void BrowserKeyboard::Blur() {
  leftShift_ = rightShift_ = false;
}

}  // namespace quelb::runtime::web

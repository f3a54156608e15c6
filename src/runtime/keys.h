// A key press as the machine sees it: the PC scan code, the character code it types (0 for keys
// without one) and the modifier and lock state, with the bit values of the hot-key rule.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/cp437.h"
#include "runtime/utf8.h"

namespace quelb::runtime {

namespace modifier {
inline constexpr uint8_t kRightShift = 1;
inline constexpr uint8_t kLeftShift = 2;
inline constexpr uint8_t kShift = 3;  // either Shift key
inline constexpr uint8_t kCtrl = 4;
inline constexpr uint8_t kAlt = 8;
inline constexpr uint8_t kNumLock = 32;
inline constexpr uint8_t kCapsLock = 64;
inline constexpr uint8_t kAll = kShift | kCtrl | kAlt | kNumLock | kCapsLock;
}  // namespace modifier

namespace scan {
inline constexpr uint8_t kEsc = 1;
inline constexpr uint8_t kBackspace = 14;
inline constexpr uint8_t kTab = 15;
inline constexpr uint8_t kEnter = 28;
inline constexpr uint8_t kSpace = 57;
inline constexpr uint8_t kF1 = 59;  // F2 60 ... F10 68
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPageUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPageDown = 81;
inline constexpr uint8_t kInsert = 82;
inline constexpr uint8_t kDelete = 83;
inline constexpr uint8_t kF11 = 133;
inline constexpr uint8_t kF12 = 134;
}  // namespace scan

struct KeyPress {
  uint8_t scanCode = 0;
  uint8_t character = 0;  // code page 437 code; 0 for a key without a character code
  uint8_t modifiers = 0;  // modifier:: bits
  // A character beyond code page 437 that the key typed (an input method's, a layout's), with
  // `character` 0; only a pack's game takes it.
  char32_t unicode = 0;
  bool operator==(const KeyPress&) const = default;
};

// The hot keys, by the numbers the hot-key services know them by: 1 is the fixed trap key F1, 15
// and 16 are the user-defined keys, which the game gives to Ctrl+Esc and Shift+Esc.
enum class HotKey : uint8_t {
  kHelp = 1,
  kQuit = 15,
  kSound = 16,
};

// The modifier state the hot-key rule compares: the five bits it knows, either Shift counting as
// both (value 3).
constexpr uint8_t HotKeyModifierState(int modifiers) {
  auto state = static_cast<uint8_t>(modifiers & modifier::kAll);
  if (state & modifier::kShift) state |= modifier::kShift;
  return state;
}

// What a hot key reacts to: a scan code and the modifier flags that must be held with it, exactly
// (after HotKeyModifierState), unless any modifiers will do.
struct HotKeyDefinition {
  int flags = 0;
  int scanCode = 0;
  bool anyModifiers = false;  // the fixed trap key fires whatever is held
  constexpr bool Matches(const KeyPress& key) const {
    return key.scanCode == scanCode &&
           (anyModifiers || HotKeyModifierState(key.modifiers) == HotKeyModifierState(flags));
  }
};

// F1, the fixed trap key of HotKey::kHelp.
inline constexpr HotKeyDefinition kHelpKeyDefinition{0, scan::kF1, true};

// The keystroke text ReadKey returns for a press, a game text (runtime/game_text.h): one
// character in UTF-8 (a control code as its byte), or code 0 followed by the scan code.
inline std::string KeystrokeText(const KeyPress& key) {
  if (key.character == 0 && key.unicode != 0) {
    std::string text;
    AppendUtf8(text, key.unicode);
    return text;
  }
  if (key.character == 0) return std::string{'\0', static_cast<char>(key.scanCode)};
  if (key.character < 0x80) return std::string(1, static_cast<char>(key.character));
  std::string text;
  AppendUtf8(text, kCp437ToUnicode[key.character]);
  return text;
}

// Scan codes of the printable keys of a US keyboard, for building presses in tools and tests.
uint8_t ScanCodeForCharacter(uint8_t character);

namespace keys {
// A character typed on its key; upper-case letters and shifted symbols carry Shift.
KeyPress Char(char character, uint8_t locks = 0);
KeyPress Extended(uint8_t scanCode, uint8_t modifiers = 0);  // a key without a character code
inline KeyPress F1(uint8_t modifiers = 0) {
  return Extended(scan::kF1, modifiers);
}
inline KeyPress Enter() {
  return KeyPress{scan::kEnter, 13, 0};
}
inline KeyPress Backspace() {
  return KeyPress{scan::kBackspace, 8, 0};
}
inline KeyPress Esc(uint8_t modifiers = 0) {
  return KeyPress{scan::kEsc, 27, modifiers};
}
inline KeyPress ShiftEsc(uint8_t locks = 0) {
  return Esc(static_cast<uint8_t>(modifier::kLeftShift | locks));
}
inline KeyPress CtrlEsc(uint8_t locks = 0) {
  return Esc(static_cast<uint8_t>(modifier::kCtrl | locks));
}
}  // namespace keys

}  // namespace quelb::runtime

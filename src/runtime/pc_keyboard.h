// The PC keyboard's rules for each key, found by the key's USB HID usage ID (its position, the same
// on every layout): the scan code it reports and how its press gets a character. SDL scan codes and
// the browser's KeyboardEvent.code names are both HID usages, so both backends translate here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/keys.h"

namespace quelb::runtime {

// The HID usages the rules single out (keyboard page 7).
namespace hid {
inline constexpr uint16_t kA = 4;  // B 5 ... Z 29
inline constexpr uint16_t kZ = 29;
inline constexpr uint16_t k1 = 30;  // 2 31 ... 9 38
inline constexpr uint16_t k0 = 39;
inline constexpr uint16_t kEnter = 40;
inline constexpr uint16_t kEscape = 41;
inline constexpr uint16_t kBackspace = 42;
inline constexpr uint16_t kTab = 43;
inline constexpr uint16_t kSpace = 44;
inline constexpr uint16_t kF1 = 58;  // F2 59 ... F12 69
inline constexpr uint16_t kF5 = 62;
inline constexpr uint16_t kF11 = 68;
inline constexpr uint16_t kF12 = 69;
inline constexpr uint16_t kInsert = 73;  // Home, Page Up, Delete, End, Page Down, arrows: 74-82
inline constexpr uint16_t kUp = 82;
inline constexpr uint16_t kKeypadEnter = 88;
inline constexpr uint16_t kKeypad1 = 89;  // 2 90 ... 9 97
inline constexpr uint16_t kKeypad0 = 98;
inline constexpr uint16_t kKeypadPeriod = 99;
inline constexpr uint16_t kLeftShift = 225;
inline constexpr uint16_t kRightShift = 229;
}  // namespace hid

// How a key's press gets its character code.
enum class KeyRule {
  kIgnored,   // not reported to programs on its own (modifier and lock keys, unknown keys)
  kFixed,     // always the same character (Enter 13, Backspace 8, Esc 27, Tab 9)
  kExtended,  // character 0 and the scan code (function and cursor keys)
  kLetter,    // types its text; Ctrl turns it into a control code 1-26
  kKeypad,    // types its digit when the lock state gives one, else a cursor key
  kText,      // types its text, or nothing (a dead key)
};

struct PcKey {
  uint8_t scanCode = 0;
  KeyRule rule = KeyRule::kIgnored;
  uint8_t character = 0;  // kFixed: the character; kLetter: the control code Ctrl gives
};

PcKey PcKeyForUsage(uint16_t usage);

// The press of `key` held with `modifiers` (modifier:: bits) that typed no text, or that typed
// `cp437_text` (empty when the code page lacks what it typed). Nullopt when the press types
// nothing.
std::optional<KeyPress> KeyPressWithoutText(const PcKey& key, uint8_t modifiers);
std::optional<KeyPress> KeyPressWithText(const PcKey& key, uint8_t modifiers,
                                         std::u32string_view typed);

// Alt+Enter (either Enter key) is the windowed backends' full-screen switch: the game never sees
// it, its repeats included.
bool IsFullscreenSwitch(uint16_t usage, uint8_t modifiers);

// The code page 437 characters of UTF-8 text; control characters and characters the code page
// lacks are dropped.
std::string Utf8ToCp437(std::string_view utf8);

// The characters of UTF-8 text that keys type: control characters, malformed sequences and
// characters the screen cannot show are dropped.
std::u32string TypedCharacters(std::string_view utf8);

// A press that types `character`: its code page 437 code, or code 0 and the character itself.
KeyPress TypedPress(uint8_t scanCode, char32_t character, uint8_t modifiers);

}  // namespace quelb::runtime

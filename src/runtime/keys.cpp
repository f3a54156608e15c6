// Building key presses from characters, for tools and tests.
#include "runtime/keys.h"

#include <string_view>

namespace quelb::runtime {

namespace {

// Characters in the order of their keys' scan codes, unshifted and shifted.
struct KeyRow {
  uint8_t firstScan;
  std::string_view plain;
  // Must be as long as `plain`: ScanCodeForCharacter indexes both strings with one counter,
  // bounded by the length of `plain`.
  std::string_view shifted;
};
constexpr KeyRow kRows[] = {
    {2, "1234567890-=", "!@#$%^&*()_+"},
    {16, "qwertyuiop[]", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

}  // namespace

uint8_t ScanCodeForCharacter(uint8_t character) {
  if (character == ' ') return scan::kSpace;
  for (const KeyRow& row : kRows) {
    for (size_t i = 0; i < row.plain.size(); ++i) {
      if (static_cast<uint8_t>(row.plain[i]) == character ||
          static_cast<uint8_t>(row.shifted[i]) == character) {
        // A place in the row is the offset from its first scan code, so '?' at index 10 of the row
        // starting at 43 gives 53, the same as '/'.
        return static_cast<uint8_t>(row.firstScan + i);
      }
    }
  }
  return 0;
}

namespace keys {

KeyPress Char(char character, uint8_t locks) {
  const auto code = static_cast<uint8_t>(character);
  uint8_t modifiers = locks;
  for (const KeyRow& row : kRows) {
    // Decided by the character alone: 'A' with kCapsLock passed in still gains kLeftShift, giving
    // 66.
    if (row.shifted.find(character) != std::string_view::npos) modifiers |= modifier::kLeftShift;
  }
  switch (code) {
    case 8:
      return KeyPress{scan::kBackspace, 8, modifiers};
    case 9:
      return KeyPress{scan::kTab, 9, modifiers};
    case 13:
      return KeyPress{scan::kEnter, 13, modifiers};
    case 27:
      return KeyPress{scan::kEsc, 27, modifiers};
    default:
      // A character on no row keeps its code but gets scan code 0.
      return KeyPress{ScanCodeForCharacter(code), code, modifiers};
  }
}

KeyPress Extended(uint8_t scanCode, uint8_t modifiers) {
  // Character 0 makes KeystrokeText return a zero byte followed by the scan code.
  return KeyPress{scanCode, 0, modifiers};
}

}  // namespace keys

}  // namespace quelb::runtime

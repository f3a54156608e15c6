// Browser key events to PC key presses: KeyboardEvent.code names the key's position (a HID
// usage), KeyboardEvent.key the text it types, getModifierState the Shift, Ctrl, Alt and lock
// state. Plain C++, so the rules are tested without a browser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/keys.h"

namespace quelb::runtime::web {

// The getModifierState flags the page passes along with each key event.
namespace browser_state {
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kControl = 2;
inline constexpr unsigned kAlt = 4;
inline constexpr unsigned kNumLock = 8;
inline constexpr unsigned kCapsLock = 16;
inline constexpr unsigned kRepeat = 32;  // not a modifier: KeyboardEvent.repeat
}  // namespace browser_state

// What the page does with a keydown event, the bits quelb_key_down returns.
namespace key_verdict {
inline constexpr int kPreventDefault = 1;    // the browser's own action for the key is suppressed
inline constexpr int kToggleFullscreen = 2;  // the page switches full screen (Alt+Enter)
}  // namespace key_verdict

// The HID usage of a KeyboardEvent.code name; 0 for a name that is not a key of a PC keyboard.
uint16_t UsageForCode(std::string_view code);
// The KeyboardEvent.code name of a HID usage, the inverse of UsageForCode; empty for a usage
// that no name has.
std::string CodeForUsage(uint16_t usage);

struct BrowserKeyResult {
  std::optional<KeyPress> press;  // what the game receives, if anything
  bool preventDefault = false;    // whether the browser's own action for the key is suppressed
  bool toggleFullscreen = false;  // Alt+Enter, not a repeat
  // The key_verdict bits of this result.
  int Verdict() const {
    return (preventDefault ? key_verdict::kPreventDefault : 0) |
           (toggleFullscreen ? key_verdict::kToggleFullscreen : 0);
  }
};

// The keystrokes that type `utf8` (what a text field received) on a PC keyboard: U+0008 is
// Backspace, U+000D is Enter, every other character is the key that types it; characters code
// page 437 lacks, and other control characters, type nothing.
std::vector<KeyPress> KeyPressesForText(std::string_view utf8);

// Follows the held Shift keys (the state flags do not tell left from right) and turns key-downs
// into presses by the same rules as the desktop.
class BrowserKeyboard {
 public:
  BrowserKeyboard() = default;
  // A keydown event; `key` is KeyboardEvent.key in UTF-8.
  BrowserKeyResult KeyDown(std::string_view code, std::string_view key, unsigned state);
  void KeyUp(std::string_view code);
  // The page lost focus: keys released elsewhere never report their key-up.
  void Blur();

 private:
  uint8_t ModifierBits(unsigned state);

  bool leftShift_ = false;
  bool rightShift_ = false;
};

}  // namespace quelb::runtime::web

// Turning SDL keyboard events into the key presses of a PC keyboard: scan codes by key position
// (runtime/pc_keyboard.h), characters from text input in code page 437, and the BIOS modifier and
// lock bits.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/keys.h"
#include "runtime/pc_keyboard.h"

namespace quelb::runtime::sdl {

// The PC scan code of the key at `scancode`'s position (0 for keys a PC keyboard does not report
// to programs, such as the modifier and lock keys themselves).
uint8_t PcScanCode(SDL_Scancode scancode);

// modifier:: bits of an SDL modifier state: right Shift 1, left Shift 2, Ctrl 4, Alt 8, Num Lock
// 32, Caps Lock 64.
uint8_t ModifierBits(uint16_t sdlMod);

// Alt+Enter (first press, not a repeat) switches full screen; the game never sees it.
bool IsFullscreenToggle(const SDL_KeyboardEvent& key);

// Merges each key-down with the text input that follows it. Feed every event in order. A key-down
// that may type text is held for its text event, which need not come in the same pump: it is
// finished without text by the next key-down, by FinishOverdue once kTextWaitMs have passed, or by
// Flush (the window lost focus).
class KeyTranslator {
 public:
  // How long a key-down waits for its text: text follows its key at once, in the same batch of the
  // window system's events, or in the next.
  static constexpr uint32_t kTextWaitMs = 50;

  void Feed(const SDL_Event& event, std::vector<KeyPress>& out);
  // Finishes a held key-down whose text has not come by `nowMs` (SDL_GetTicks()).
  void FinishOverdue(uint32_t nowMs, std::vector<KeyPress>& out);
  // The SDL_GetTicks() moment FinishOverdue would finish the held key-down, if one is held.
  std::optional<uint32_t> HeldUntilMs() const;
  void Flush(std::vector<KeyPress>& out);

 private:
  struct Pending {
    PcKey key;
    uint8_t modifiers = 0;
    uint32_t timestampMs = 0;  // the key-down's
  };
  void FinishWithoutText(std::vector<KeyPress>& out);

  std::optional<Pending> pending_;
  uint8_t lastModifiers_ = 0;
};

}  // namespace quelb::runtime::sdl

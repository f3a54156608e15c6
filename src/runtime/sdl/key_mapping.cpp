// SDL keyboard events to PC key presses. The scan code comes from the key's position, the character
// from the text input event that SDL sends right after the key-down, so other layouts type what
// their keys say; keys that type no text get their character from the PC's rules.
#include "runtime/sdl/key_mapping.h"

namespace quelb::runtime::sdl {

namespace {

void Append(const std::optional<KeyPress>& press, std::vector<KeyPress>& out) {
  if (press) out.push_back(*press);
}

}  // namespace

uint8_t PcScanCode(SDL_Scancode scancode) {
  return PcKeyForUsage(static_cast<uint16_t>(scancode)).scanCode;  // SDL scan codes are HID usages
}

uint8_t ModifierBits(uint16_t sdlMod) {
  uint8_t bits = 0;
  if (sdlMod & KMOD_RSHIFT) bits |= modifier::kRightShift;
  if (sdlMod & KMOD_LSHIFT) bits |= modifier::kLeftShift;
  if (sdlMod & KMOD_CTRL) bits |= modifier::kCtrl;
  if (sdlMod & KMOD_ALT) bits |= modifier::kAlt;
  if (sdlMod & KMOD_NUM) bits |= modifier::kNumLock;
  if (sdlMod & KMOD_CAPS) bits |= modifier::kCapsLock;
  return bits;
}

namespace {

bool IsAltEnter(const SDL_Keysym& keysym) {
  return IsFullscreenSwitch(static_cast<uint16_t>(keysym.scancode), ModifierBits(keysym.mod));
}

}  // namespace

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
  return key.type == SDL_KEYDOWN && key.repeat == 0 && IsAltEnter(key.keysym);
}

void KeyTranslator::Feed(const SDL_Event& event, std::vector<KeyPress>& out) {
  if (event.type == SDL_KEYDOWN) {
    FinishWithoutText(out);
    const SDL_Keysym& keysym = event.key.keysym;
    const uint8_t modifiers = ModifierBits(keysym.mod);
    lastModifiers_ = modifiers;
    if (IsAltEnter(keysym)) return;  // Alt+Enter, repeats too, belongs to the window
    const PcKey key = PcKeyForUsage(static_cast<uint16_t>(keysym.scancode));
    switch (key.rule) {
      case KeyRule::kIgnored:
        return;  // modifier and lock keys type nothing on their own
      case KeyRule::kFixed:
      case KeyRule::kExtended:
        Append(KeyPressWithoutText(key, modifiers), out);
        return;
      default:
        // The keypad digits wait for text too: whether one types its digit follows the lock state
        // the text comes from, and without text it is a cursor key.
        pending_ = Pending{key, modifiers, event.key.timestamp};
        return;
    }
  }
  if (event.type == SDL_TEXTINPUT) {
    const std::u32string characters = TypedCharacters(event.text.text);
    size_t next = 0;
    if (pending_) {
      const Pending pending = *pending_;
      pending_.reset();
      Append(KeyPressWithText(pending.key, pending.modifiers, characters), out);
      next = 1;
    }
    // Text without a key-down of its own (an input method, or a dead key's leftover accent).
    for (; next < characters.size(); ++next) {
      const KeyPress typed = TypedPress(0, characters[next], lastModifiers_);
      out.push_back(
          TypedPress(ScanCodeForCharacter(typed.character), characters[next], lastModifiers_));
    }
  }
}

void KeyTranslator::FinishOverdue(uint32_t nowMs, std::vector<KeyPress>& out) {
  // Unsigned differences, so the tick counter's wrap does no harm.
  if (pending_ && nowMs - pending_->timestampMs >= kTextWaitMs) FinishWithoutText(out);
}

std::optional<uint32_t> KeyTranslator::HeldUntilMs() const {
  if (!pending_) return std::nullopt;
  return pending_->timestampMs + kTextWaitMs;
}

void KeyTranslator::Flush(std::vector<KeyPress>& out) {
  FinishWithoutText(out);
}

void KeyTranslator::FinishWithoutText(std::vector<KeyPress>& out) {
  if (!pending_) return;
  const Pending pending = *pending_;
  pending_.reset();
  Append(KeyPressWithoutText(pending.key, pending.modifiers), out);
}

}  // namespace quelb::runtime::sdl

// SDL keyboard events to PC key presses. The scan code comes from the key's position, the character
// from the text input event that SDL sends right after the key-down, so other layouts type what
// their keys say; keys that type no text get their character from the PC's rules.
#include "runtime/sdl/key_mapping.h"

#include "runtime/cp437.h"

namespace quelb::runtime::sdl {

namespace {

// Keys whose presses carry a fixed character code and never wait for text.
std::optional<KeyPress> FixedCharacterKey(SDL_Scancode scancode, uint8_t modifiers) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return KeyPress{scan::kEnter, 13, modifiers};
    case SDL_SCANCODE_BACKSPACE:
      return KeyPress{scan::kBackspace, 8, modifiers};
    case SDL_SCANCODE_ESCAPE:
      return KeyPress{scan::kEsc, 27, modifiers};
    case SDL_SCANCODE_TAB:
      return KeyPress{scan::kTab, 9, modifiers};
    default:
      return std::nullopt;
  }
}

// Function and cursor keys: character 0 and the scan code.
bool IsExtendedKey(SDL_Scancode scancode) {
  return (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) ||
         (scancode >= SDL_SCANCODE_INSERT && scancode <= SDL_SCANCODE_UP);
}

// The keypad keys that are digits with Num Lock on and cursor keys with it off.
bool IsKeypadDualKey(SDL_Scancode scancode) {
  return (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) ||
         scancode == SDL_SCANCODE_KP_PERIOD;
}

bool CtrlOnly(uint8_t modifiers) {
  return (modifiers & modifier::kCtrl) != 0 && (modifiers & modifier::kAlt) == 0;
}
bool AltOnly(uint8_t modifiers) {
  return (modifiers & modifier::kAlt) != 0 && (modifiers & modifier::kCtrl) == 0;
}

// Decodes one UTF-8 sequence at `text`, advancing it; U+FFFD for a malformed one.
char32_t NextCodePoint(const unsigned char*& text) {
  const unsigned char lead = *text++;
  int extra = 0;
  char32_t code = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int i = 0; i < extra; ++i) {
    if ((*text & 0xC0) != 0x80) return 0xFFFD;
    code = (code << 6) | (*text++ & 0x3F);
  }
  return code;
}

}  // namespace

uint8_t PcScanCode(SDL_Scancode scancode) {
  // Letters in alphabetical order, as a PC keyboard numbers them.
  static constexpr uint8_t kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return kLetters[scancode - SDL_SCANCODE_A];
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    return static_cast<uint8_t>(2 + (scancode - SDL_SCANCODE_1));  // '1' 2 ... '0' 11
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return static_cast<uint8_t>(scan::kF1 + (scancode - SDL_SCANCODE_F1));
  }
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
      return scan::kEsc;
    case SDL_SCANCODE_MINUS:
      return 12;
    case SDL_SCANCODE_EQUALS:
      return 13;
    case SDL_SCANCODE_BACKSPACE:
      return scan::kBackspace;
    case SDL_SCANCODE_TAB:
      return scan::kTab;
    case SDL_SCANCODE_LEFTBRACKET:
      return 26;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 27;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return scan::kEnter;
    case SDL_SCANCODE_SEMICOLON:
      return 39;
    case SDL_SCANCODE_APOSTROPHE:
      return 40;
    case SDL_SCANCODE_GRAVE:
      return 41;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return 43;
    case SDL_SCANCODE_COMMA:
      return 51;
    case SDL_SCANCODE_PERIOD:
      return 52;
    case SDL_SCANCODE_SLASH:
    case SDL_SCANCODE_KP_DIVIDE:
      return 53;
    case SDL_SCANCODE_KP_MULTIPLY:
      return 55;
    case SDL_SCANCODE_SPACE:
      return scan::kSpace;
    case SDL_SCANCODE_KP_7:
    case SDL_SCANCODE_HOME:
      return scan::kHome;
    case SDL_SCANCODE_KP_8:
    case SDL_SCANCODE_UP:
      return scan::kUp;
    case SDL_SCANCODE_KP_9:
    case SDL_SCANCODE_PAGEUP:
      return scan::kPageUp;
    case SDL_SCANCODE_KP_MINUS:
      return 74;
    case SDL_SCANCODE_KP_4:
    case SDL_SCANCODE_LEFT:
      return scan::kLeft;
    case SDL_SCANCODE_KP_5:
      return 76;
    case SDL_SCANCODE_KP_6:
    case SDL_SCANCODE_RIGHT:
      return scan::kRight;
    case SDL_SCANCODE_KP_PLUS:
      return 78;
    case SDL_SCANCODE_KP_1:
    case SDL_SCANCODE_END:
      return scan::kEnd;
    case SDL_SCANCODE_KP_2:
    case SDL_SCANCODE_DOWN:
      return scan::kDown;
    case SDL_SCANCODE_KP_3:
    case SDL_SCANCODE_PAGEDOWN:
      return scan::kPageDown;
    case SDL_SCANCODE_KP_0:
    case SDL_SCANCODE_INSERT:
      return scan::kInsert;
    case SDL_SCANCODE_KP_PERIOD:
    case SDL_SCANCODE_DELETE:
      return scan::kDelete;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 86;
    case SDL_SCANCODE_F11:
      return scan::kF11;
    case SDL_SCANCODE_F12:
      return scan::kF12;
    default:
      return 0;
  }
}

uint8_t ModifierBits(uint16_t sdl_mod) {
  uint8_t bits = 0;
  if (sdl_mod & KMOD_RSHIFT) bits |= modifier::kRightShift;
  if (sdl_mod & KMOD_LSHIFT) bits |= modifier::kLeftShift;
  if (sdl_mod & KMOD_CTRL) bits |= modifier::kCtrl;
  if (sdl_mod & KMOD_ALT) bits |= modifier::kAlt;
  if (sdl_mod & KMOD_NUM) bits |= modifier::kNumLock;
  if (sdl_mod & KMOD_CAPS) bits |= modifier::kCapsLock;
  return bits;
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
  return key.type == SDL_KEYDOWN && key.repeat == 0 &&
         (key.keysym.scancode == SDL_SCANCODE_RETURN ||
          key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
         (key.keysym.mod & KMOD_ALT) != 0;
}

std::string Utf8ToCp437(const char* utf8) {
  std::string out;
  const auto* text = reinterpret_cast<const unsigned char*>(utf8);
  while (*text != 0) {
    const char32_t code = NextCodePoint(text);
    if (code < 0x20 || code == 0x7F) continue;  // control characters are the keyboard's own
    if (const std::optional<uint8_t> cp437 = UnicodeToCp437(code)) {
      out.push_back(static_cast<char>(*cp437));
    }
  }
  return out;
}

void KeyTranslator::Feed(const SDL_Event& event, std::vector<KeyPress>& out) {
  if (event.type == SDL_KEYDOWN) {
    FinishWithoutText(out);
    const SDL_Keysym& keysym = event.key.keysym;
    const uint8_t modifiers = ModifierBits(keysym.mod);
    last_modifiers_ = modifiers;
    if ((keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
        (keysym.mod & KMOD_ALT) != 0) {
      return;  // Alt+Enter belongs to the window
    }
    if (const std::optional<KeyPress> fixed = FixedCharacterKey(keysym.scancode, modifiers)) {
      out.push_back(*fixed);
      return;
    }
    const uint8_t scan_code = PcScanCode(keysym.scancode);
    if (scan_code == 0) return;  // modifier and lock keys type nothing on their own
    const KeyPress extended{scan_code, 0, modifiers};
    // The keypad digits wait for text too: whether one types its digit follows the lock state the
    // text comes from, and without text it is a cursor key.
    if (IsExtendedKey(keysym.scancode)) {
      out.push_back(extended);
      return;
    }
    const bool letter = keysym.scancode >= SDL_SCANCODE_A && keysym.scancode <= SDL_SCANCODE_Z;
    pending_ = Pending{
        extended, letter ? static_cast<uint8_t>(1 + keysym.scancode - SDL_SCANCODE_A) : uint8_t{0},
        IsKeypadDualKey(keysym.scancode)};
    return;
  }
  if (event.type == SDL_TEXTINPUT) {
    const std::string characters = Utf8ToCp437(event.text.text);
    size_t next = 0;
    if (pending_) {
      const Pending key = *pending_;
      pending_.reset();
      const uint8_t modifiers = key.press.modifiers;
      if ((CtrlOnly(modifiers) && key.control_code != 0) || AltOnly(modifiers)) {
        FinishWithoutText(key, out);
        return;
      }
      if (characters.empty()) return;  // a character code page 437 lacks
      KeyPress press = key.press;
      press.character = static_cast<uint8_t>(characters[0]);
      out.push_back(press);
      next = 1;
    }
    // Text without a key-down of its own (an input method, or a dead key's leftover accent).
    for (; next < characters.size(); ++next) {
      const auto character = static_cast<uint8_t>(characters[next]);
      out.push_back(KeyPress{ScanCodeForCharacter(character), character, last_modifiers_});
    }
  }
}

void KeyTranslator::Flush(std::vector<KeyPress>& out) {
  FinishWithoutText(out);
}

void KeyTranslator::FinishWithoutText(std::vector<KeyPress>& out) {
  if (!pending_) return;
  const Pending key = *pending_;
  pending_.reset();
  FinishWithoutText(key, out);
}

void KeyTranslator::FinishWithoutText(const Pending& key, std::vector<KeyPress>& out) {
  const uint8_t modifiers = key.press.modifiers;
  if (CtrlOnly(modifiers) && key.control_code != 0) {
    // Ctrl+A ... Ctrl+Z type the control codes 1 ... 26.
    out.push_back(KeyPress{key.press.scan_code, key.control_code, modifiers});
    return;
  }
  if (AltOnly(modifiers) || key.keypad) {
    out.push_back(key.press);  // Alt+key, and keypad keys with Shift: character 0 and the scan code
  }
  // Anything else that typed no text (a dead key) types nothing.
}

}  // namespace quelb::runtime::sdl

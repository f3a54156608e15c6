// The game's texts (questions, answers, options, what the entry line holds) are UTF-8 in NFC. The
// keys add two kinds of bytes no UTF-8 text has: a control code below 32 (code 0 before an
// extended key's scan code) and a scan code of 128 or more. Such a byte stands for its code page
// 437 character wherever the text is shown or said, as it always has on the screen.
#pragma once

#include <string>
#include <string_view>

#include "runtime/cp437.h"
#include "runtime/utf8.h"

namespace quelb::runtime {

// One character of a game text: a well-formed UTF-8 sequence, or one byte that begins none.
struct TextUnit {
  char32_t code = 0;  // the byte itself below 128; a byte beginning no sequence: its code page
                      // 437 character
  size_t length = 1;
};

// The unit at the front of `text` (not empty).
inline TextUnit NextUnit(std::string_view text) {
  const DecodedCharacter decoded = DecodeUtf8(text);
  if (decoded.code != kMalformedUtf8) return {decoded.code, decoded.length};
  return {kCp437ToUnicode[static_cast<uint8_t>(text.front())], 1};
}

// The characters of a game text, one a unit.
inline std::u32string TextCharacters(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());  // a unit is one byte at least
  while (!text.empty()) {
    const TextUnit unit = NextUnit(text);
    out += unit.code;
    text.remove_prefix(unit.length);
  }
  return out;
}

// Where the last unit of `text` begins (0 for an empty text).
inline size_t LastUnitStart(std::string_view text) {
  size_t start = 0;
  for (size_t at = 0; at < text.size(); at += NextUnit(text.substr(at)).length) start = at;
  return start;
}

// The character a person sees for a unit's code: a control code shows its code page glyph.
constexpr char32_t ShownCharacter(char32_t code) {
  return code < 0x20 || code == 0x7F ? kCp437ToUnicode[code] : code;
}

// A game text as valid UTF-8, every unit as the character the screen shows for it.
inline std::string GameTextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const TextUnit unit = NextUnit(text);
    AppendUtf8(out, ShownCharacter(unit.code));
    text.remove_prefix(unit.length);
  }
  return out;
}

}  // namespace quelb::runtime

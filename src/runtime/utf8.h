// UTF-8 both ways, one strict decoder for every text that comes in (typed keys, the page's text
// field, question packs) and the encoder for the text the game hands to people and files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quelb::runtime {

// The code of a malformed sequence: no Unicode character has it.
inline constexpr char32_t kMalformedUtf8 = 0xFFFFFFFF;

struct DecodedCharacter {
  char32_t code = 0;  // kMalformedUtf8 for a malformed sequence
  size_t length = 1;  // bytes taken
};

// One strict UTF-8 sequence at the front of `bytes` (not empty): no overlong forms, no surrogates,
// nothing past U+10FFFF. A malformed sequence takes one byte, so decoding resumes at the next.
constexpr DecodedCharacter DecodeUtf8(std::string_view bytes) {
  const auto byte = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return {kMalformedUtf8, 1};
  }
  if (bytes.size() < length) return {kMalformedUtf8, 1};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {kMalformedUtf8, 1};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {kMalformedUtf8, 1};
  }
  return {code, length};
}

// Appends `code` (at most U+10FFFF) to `out` as UTF-8.
inline void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace quelb::runtime

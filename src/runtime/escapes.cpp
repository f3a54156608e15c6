// The escape rule: which characters cannot show as themselves in a line, and the escapes that stand
// for them.
#include "runtime/escapes.h"

#include <algorithm>
#include <cstdint>

#include "runtime/utf8.h"

namespace quelb::runtime {

std::span<const CodePointRange> UnprintableRanges() {
  // The controls, then Unicode's default-ignorable code points (which show nothing), the
  // separators and the bidirectional controls among them.
  static constexpr CodePointRange kUnprintable[] = {
      {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},
      {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
      {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
      {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},
      {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
  };
  return kUnprintable;
}

bool IsUnprintable(char32_t code) {
  if (code >= 0x20 && code < 0x7F) return false;  // printable ASCII, before the ranges' walk
  const std::span<const CodePointRange> ranges = UnprintableRanges();
  return std::any_of(ranges.begin(), ranges.end(),
                     [code](const CodePointRange& r) { return code >= r.first && code <= r.last; });
}

std::string UpperHex(char32_t code, size_t digits) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char32_t rest = code; rest != 0 || out.size() < digits; rest >>= 4) {
    out.insert(out.begin(), kHex[rest & 0xF]);
  }
  return out;
}

std::string EscapeUnprintable(std::string_view text) {
  // The letter of the escapes that have one, the backslash's own included.
  const auto letter = [](char32_t code) -> char {
    for (const NamedEscape& named : kNamedEscapes) {
      if (named.code == code) return named.letter;
    }
    return 0;
  };
  const auto numbered = [](char32_t code) -> std::string {
    for (const NumberedEscape& form : kNumberedEscapes) {
      if (code <= form.last) return std::string(form.prefix) + UpperHex(code, form.digits);
    }
    return {};
  };
  std::string out;
  while (!text.empty()) {
    const DecodedCharacter decoded = DecodeUtf8(text);
    const char32_t code = decoded.code;
    if (const char named = letter(code); named != 0) {
      out += {'\\', named};
    } else if (code == kMalformedUtf8) {
      // A byte that is not UTF-8 takes the bytes' escape, as an ASCII control does: \xFF.
      const NumberedEscape& bytes = kNumberedEscapes[0];
      out += std::string(bytes.prefix) + UpperHex(static_cast<uint8_t>(text[0]), bytes.digits);
    } else if (IsUnprintable(code)) {
      out += numbered(code);
    } else {
      out += text.substr(0, decoded.length);
    }
    text.remove_prefix(decoded.length);
  }
  return out;
}

}  // namespace quelb::runtime

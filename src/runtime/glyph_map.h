// The screen's glyphs beyond code page 437: how many cells each character of the Basic Multilingual
// Plane takes (a map both builds carry) and its bitmap from GNU Unifont, in blocks of 256
// characters that the desktop compiles in and the page fetches when a text needs them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quelb::runtime {

enum class GlyphWidth : uint8_t {
  kNone,      // no glyph: the screen cannot show the character
  kNarrow,    // 8x16 from a block, one cell
  kWide,      // 16x16 from a block, two cells
  kCodePage,  // a character of code page 437, drawn with its own 8x16 glyph in one cell
};

inline constexpr size_t kGlyphMapSize = 0x10000;
inline constexpr unsigned kGlyphBlockSize = 256;
// Two bits a character, four characters a byte, the lowest bits first.
extern const std::array<uint8_t, kGlyphMapSize / 4> kGlyphMap;

constexpr GlyphWidth WidthOf(char32_t code,
                             const std::array<uint8_t, kGlyphMapSize / 4>& map) noexcept {
  if (code >= kGlyphMapSize) return GlyphWidth::kNone;
  return static_cast<GlyphWidth>((map[code / 4] >> (2 * (code % 4))) & 3);
}
inline GlyphWidth GlyphWidthOf(char32_t code) noexcept {
  return WidthOf(code, kGlyphMap);
}
// The cells a character takes on the screen: 0 when it has no glyph.
inline int GlyphCells(char32_t code) noexcept {
  switch (GlyphWidthOf(code)) {
    case GlyphWidth::kNone:
      return 0;
    case GlyphWidth::kWide:
      return 2;
    default:
      return 1;
  }
}

// The bytes of block `block` (its kNarrow glyphs 16 bytes, its kWide ones 32, two bytes a row, in
// the order of their characters); empty while the block is not at hand.
std::span<const uint8_t> GlyphBlockBytes(unsigned block);

// Counts the glyph blocks that arrived after the start (the page's); the runtime redraws the
// characters drawn blank while their block was missing whenever the count changes.
// The count is read at every poll point, so it is read where it is kept, in one load.
inline unsigned glyphBlocksArrived = 0;
inline void NoteGlyphBlockArrived() {
  ++glyphBlocksArrived;
}
inline unsigned GlyphBlocksArrived() {
  return glyphBlocksArrived;
}

// The bitmap of a kNarrow or kWide character: 16 rows of one or two bytes, bit 7 of each byte the
// leftmost pixel; empty while its block is not at hand.
std::span<const uint8_t> BlockGlyph(char32_t code);

}  // namespace quelb::runtime

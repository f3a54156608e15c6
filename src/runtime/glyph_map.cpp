// Finding a character's bitmap in its glyph block.
#include "runtime/glyph_map.h"

namespace quelb::runtime {

// The glyph's offset is the summed size of the glyphs before it in its block.
std::span<const uint8_t> BlockGlyph(char32_t code) {
  const GlyphWidth width = GlyphWidthOf(code);
  if (width != GlyphWidth::kNarrow && width != GlyphWidth::kWide) return {};
  const std::span<const uint8_t> block = GlyphBlockBytes(code / kGlyphBlockSize);
  if (block.empty()) return {};
  size_t offset = 0;
  // Characters without block bytes, kCodePage ones included, add 0: two narrow and one wide before
  // `code` give 64.
  for (char32_t before = code - code % kGlyphBlockSize; before < code; ++before) {
    const GlyphWidth other = GlyphWidthOf(before);
    offset += other == GlyphWidth::kWide ? 32 : other == GlyphWidth::kNarrow ? 16 : 0;
  }
  const size_t size = width == GlyphWidth::kWide ? 32 : 16;
  // A block shorter than the map implies yields an empty span.
  if (offset + size > block.size()) return {};
  return block.subspan(offset, size);
}

}  // namespace quelb::runtime

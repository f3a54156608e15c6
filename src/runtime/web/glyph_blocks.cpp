// The page's glyph blocks: none at start. The first character drawn from a block the page lacks
// asks the page for it (glyphs/XX.bin, glyphs.js); until it arrives the screen draws a blank
// there, and redraws the character once it has.
#include <emscripten/emscripten.h>

#include <array>
#include <vector>

#include "runtime/glyph_map.h"

namespace quelb::runtime {

namespace {

constexpr unsigned kBlocks = kGlyphMapSize / kGlyphBlockSize;

struct Blocks {
  std::array<std::vector<uint8_t>, kBlocks> bytes;
  std::array<bool, kBlocks> installed{};
  std::array<bool, kBlocks> asked{};
};

Blocks& TheBlocks() {
  static Blocks blocks;
  return blocks;
}

// The bytes the map says block `block` holds.
size_t ExpectedSize(unsigned block) {
  size_t size = 0;
  for (char32_t code = block * kGlyphBlockSize; code < (block + 1) * kGlyphBlockSize; ++code) {
    const GlyphWidth width = GlyphWidthOf(code);
    size += width == GlyphWidth::kWide ? 32 : width == GlyphWidth::kNarrow ? 16 : 0;
  }
  return size;
}

}  // namespace

std::span<const uint8_t> GlyphBlockBytes(unsigned block) {
  Blocks& blocks = TheBlocks();
  if (block >= kBlocks) return {};
  if (blocks.installed[block]) return blocks.bytes[block];
  if (!blocks.asked[block]) {
    blocks.asked[block] = true;
    // The page fetches the block; the page's tools under node have no page and draw nothing.
    EM_ASM(
        {
          if (Module['page'] && Module['page'].wantGlyphBlock) Module['page'].wantGlyphBlock($0);
        },
        block);
  }
  return {};
}

}  // namespace quelb::runtime

extern "C" {

// Room for block `block`'s `size` bytes, which the page writes before quelb_glyph_block_arrived.
EMSCRIPTEN_KEEPALIVE uint8_t* quelb_glyph_block_buffer(int block, int size) {
  using namespace quelb::runtime;
  if (block < 0 || static_cast<unsigned>(block) >= kBlocks || size < 0) return nullptr;
  std::vector<uint8_t>& bytes = TheBlocks().bytes[static_cast<unsigned>(block)];
  bytes.assign(static_cast<size_t>(size), 0);
  return bytes.data();
}

// 1 when the block's bytes are what the glyph map expects, and the screen may draw from them; a
// block that failed to arrive whole may be asked for again.
EMSCRIPTEN_KEEPALIVE int quelb_glyph_block_arrived(int block) {
  using namespace quelb::runtime;
  if (block < 0 || static_cast<unsigned>(block) >= kBlocks) return 0;
  const auto index = static_cast<unsigned>(block);
  Blocks& blocks = TheBlocks();
  if (blocks.bytes[index].size() != ExpectedSize(index)) {
    blocks.bytes[index].clear();
    blocks.asked[index] = false;
    return 0;
  }
  blocks.installed[index] = true;
  NoteGlyphBlockArrived();
  return 1;
}

}  // extern "C"

// The 8x16 code page 437 glyphs, converted from a bitmap font at build time and compiled in.
#pragma once

#include <array>
#include <cstdint>

namespace quelb::runtime {

// kFont[code][row]: bit 7 is the leftmost pixel.
extern const std::array<std::array<uint8_t, 16>, 256> kFont;

}  // namespace quelb::runtime

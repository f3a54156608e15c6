// The window's icon: the left figure in red on black, 128 x 128 pixels of 0xAARRGGBB, as the
// desktop entry's icon shows it. Made at build time by tools/icongen from the title sequence.
#pragma once

#include <array>
#include <cstdint>

namespace quelb::programs::desktop {

inline constexpr int kGameIconSize = 128;
extern const std::array<uint32_t, kGameIconSize * kGameIconSize> kGameIcon;

}  // namespace quelb::programs::desktop

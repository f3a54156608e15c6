// A frame of the screen as the golden scenes keep it: the 640x480 attribute bytes and the 16-entry
// palette, stored as a 4-bit indexed PNG whose colour map is the palette seen through the display.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/screen.h"

namespace quelb::testing_support {

struct Frame {
  std::vector<uint8_t> attributes;                       // one per pixel, row by row, 0-15
  std::array<uint8_t, runtime::kPaletteSize> palette{};  // attribute -> 6-bit colour number
  bool operator==(const Frame&) const = default;
};

Frame FrameOf(const runtime::Screen& screen);

// Writes `frame` to `path`; on failure returns false and says why in `error`.
bool WriteFrame(const Frame& frame, const std::string& path, std::string& error);
// Reads a frame written by WriteFrame; nothing (and why in `error`) if the file is missing, is not
// such a PNG, or has a colour that no colour number shows.
std::optional<Frame> ReadFrame(const std::string& path, std::string& error);
// Writes a picture of `expected`, dimmed, with every pixel that looks different in `actual` in
// bright magenta. Returns the number of such pixels, or -1 (and why in `error`) if nothing was
// written.
long WriteFrameDiff(const Frame& expected, const Frame& actual, const std::string& path,
                    std::string& error);

}  // namespace quelb::testing_support

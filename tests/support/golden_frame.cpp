// Frames to and from indexed PNG files, through libpng's simplified interface (no setjmp: every
// error comes back as a result and a message).
#include "tests/support/golden_frame.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quelb::testing_support {

namespace {

// One byte per pixel: 640 x 480 = 307,200 attributes. Both writers and the reader size or check
// their buffers by this, because libpng gets bare pointers and cannot tell how long a buffer is.
constexpr size_t kPixelCount = static_cast<size_t>(runtime::kScreenWidth) * runtime::kScreenHeight;

png_image BlankImage() {
  // libpng's simplified interface needs the structure zeroed, with a null opaque pointer, and the
  // version set before any call. Callers fill in size and format afterwards.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  return image;
}

std::string Reason(const png_image& image, const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + image.message;
}

// Writes through a stream of our own: libpng's file writer removes the path when a write fails,
// which must never happen to a device such as /dev/full.
bool WriteImage(png_image& image, const std::string& path, const void* pixels,
                const void* colourMap, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // The first 0 keeps the samples as 8-bit input, and the stride of 0 means rows lie packed with
  // no gap.
  const bool encoded = png_image_write_to_stdio(&image, file, 0, pixels, 0, colourMap) != 0;
  // A full device may show up only when buffered bytes are flushed, so a successful encode alone
  // does not count as written.
  const bool flushed = encoded && std::fflush(file) == 0 && !std::ferror(file);
  // Saved before fclose, which may overwrite errno. The message below uses this value if the flush
  // failed and the newer errno if only the close did.
  const int flushError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!encoded) {
    error = Reason(image, "cannot write", path);
  } else if (!flushed || !closed) {
    error = "cannot write " + path + ": " + std::strerror(flushed ? errno : flushError);
  }
  return encoded && flushed && closed;
}

}  // namespace

// The pixels and palette are copied, so drawing on the screen later does not change the frame.
Frame FrameOf(const runtime::Screen& screen) {
  const auto pixels = screen.Pixels();
  return Frame{std::vector<uint8_t>(pixels.begin(), pixels.end()), screen.Palette()};
}

bool WriteFrame(const Frame& frame, const std::string& path, std::string& error) {
  if (frame.attributes.size() != kPixelCount) {
    error = "not a whole frame: " + path;
    return false;
  }
  std::array<png_byte, runtime::kPaletteSize * 3> colourMap{};
  for (int i = 0; i < runtime::kPaletteSize; ++i) {
    // The palette goes from colour number to RGB, three bytes an entry: 0xAA5500 is stored as AA,
    // 55, 00.
    const uint32_t rgb = runtime::ColourRgb(frame.palette[i]);
    colourMap[i * 3] = static_cast<png_byte>(rgb >> 16);
    colourMap[i * 3 + 1] = static_cast<png_byte>(rgb >> 8);
    colourMap[i * 3 + 2] = static_cast<png_byte>(rgb);
  }
  png_image image = BlankImage();
  image.width = runtime::kScreenWidth;
  image.height = runtime::kScreenHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = runtime::kPaletteSize;  // 16 entries: libpng writes 4 bits a pixel
  return WriteImage(image, path, frame.attributes.data(), colourMap.data(), error);
}

std::optional<Frame> ReadFrame(const std::string& path, std::string& error) {
  png_image image = BlankImage();
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = Reason(image, "cannot read", path);
    return std::nullopt;
  }
  if (image.width != runtime::kScreenWidth || image.height != runtime::kScreenHeight ||
      (image.format & PNG_FORMAT_FLAG_COLORMAP) == 0 || image.colormap_entries > 256) {
    // A successful begin leaves the file and decoder open, so a rejection here must release them.
    // png_image_finish_read below releases them itself, whether it succeeds or fails.
    png_image_free(&image);
    error = "not a 640x480 indexed frame: " + path;
    return std::nullopt;
  }
  // Set before the colour map is sized, since the size macro works from the format and the entry
  // count: 16 RGB entries take 48 bytes.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<png_byte> colourMap(PNG_IMAGE_COLORMAP_SIZE(image));
  Frame frame;
  frame.attributes.resize(kPixelCount);
  if (!png_image_finish_read(&image, nullptr, frame.attributes.data(), 0, colourMap.data())) {
    error = Reason(image, "cannot read", path);
    return std::nullopt;
  }
  for (const uint8_t attribute : frame.attributes) {
    // A PNG with up to 256 entries gets this far, but its pixels must still be valid indexes into
    // the 16-entry palette.
    if (attribute >= runtime::kPaletteSize) {
      error = "an attribute above 15 in " + path;
      return std::nullopt;
    }
  }
  const size_t entries = image.colormap_entries;
  // Entries past the sixteenth are ignored, and with fewer than sixteen the remaining palette
  // slots stay 0.
  for (size_t i = 0; i < static_cast<size_t>(runtime::kPaletteSize) && i < entries; ++i) {
    const uint32_t rgb = uint32_t{colourMap[i * 3]} << 16 | uint32_t{colourMap[i * 3 + 1]} << 8 |
                         colourMap[i * 3 + 2];
    int number = 0;
    while (number < 64 && runtime::ColourRgb(number) != rgb) ++number;
    if (number == 64) {
      error = "palette entry " + std::to_string(i) + " of " + path + " is no colour number";
      return std::nullopt;
    }
    frame.palette[i] = static_cast<uint8_t>(number);
  }
  return frame;
}

long WriteFrameDiff(const Frame& expected, const Frame& actual, const std::string& path,
                    std::string& error) {
  if (expected.attributes.size() != kPixelCount || actual.attributes.size() != kPixelCount) {
    error = "not a whole frame for " + path;
    return -1;
  }
  std::vector<png_byte> rgb(kPixelCount * 3);
  long differing = 0;
  for (size_t i = 0; i < kPixelCount; ++i) {
    const uint8_t want = expected.attributes[i];
    const uint8_t got = actual.attributes[i];
    // A changed attribute counts even if both frames show it in the same colour, and so does an
    // equal attribute whose palette entry changed. Attributes index the palettes directly, so they
    // must be 0-15.
    const bool differs = want != got || expected.palette[want] != actual.palette[got];
    const uint32_t colour = runtime::ColourRgb(expected.palette[want]);
    png_byte* out = &rgb[i * 3];
    if (differs) {
      ++differing;
      out[0] = 0xFF, out[1] = 0x00, out[2] = 0xFF;
    } else {
      // Quartering caps each channel at 63 (0xAA becomes 42), so the full-strength magenta stands
      // out.
      out[0] = static_cast<png_byte>((colour >> 16 & 0xFF) / 4);
      out[1] = static_cast<png_byte>((colour >> 8 & 0xFF) / 4);
      out[2] = static_cast<png_byte>((colour & 0xFF) / 4);
    }
  }
  png_image image = BlankImage();
  image.width = runtime::kScreenWidth;
  image.height = runtime::kScreenHeight;
  image.format = PNG_FORMAT_RGB;
  // Identical frames still produce a picture and return 0; a failed write returns -1 whatever the
  // count.
  return WriteImage(image, path, rgb.data(), nullptr, error) ? differing : -1;
}

}  // namespace quelb::testing_support

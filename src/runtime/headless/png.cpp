// PNG snapshots of the screen, through libpng.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "runtime/headless/headless_platform.h"
#include "runtime/screen.h"

namespace quelb::runtime {
namespace {

// libpng reports an error by jumping back to the setjmp point of EncodeRows; its own message on
// stderr is left out (the caller says what failed).
[[noreturn]] void JumpOnPngError(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}
void IgnorePngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Encodes the rows into `file`. Holds no object with a destructor, so that libpng's longjmp on
// an error skips nothing: the caller owns every buffer.
bool EncodeRows(FILE* file, png_bytep* rows, int width, int height) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &JumpOnPngError, &IgnorePngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const Screen& screen, const char* path) {
  return WritePngRegion(screen, 0, 0, kScreenWidth, kScreenHeight, path);
}

bool WritePngRegion(const Screen& screen, int left, int top, int width, int height,
                    const char* path) {
  if (width <= 0 || height <= 0 || width > kScreenWidth || height > kScreenHeight) {
    errno = EINVAL;
    return false;
  }
  std::vector<uint32_t> argb(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  screen.ToArgb(argb);
  std::vector<png_byte> rgb(static_cast<size_t>(width) * height * 3, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int sx = left + x, sy = top + y;
      if (sx < 0 || sy < 0 || sx >= kScreenWidth || sy >= kScreenHeight) continue;
      const uint32_t pixel = argb[static_cast<size_t>(sy) * kScreenWidth + sx];
      png_byte* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      out[0] = static_cast<png_byte>(pixel >> 16);
      out[1] = static_cast<png_byte>(pixel >> 8);
      out[2] = static_cast<png_byte>(pixel);
    }
  }
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[y] = &rgb[static_cast<size_t>(y) * width * 3];

  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  // The first failure's errno is the one reported; most write errors (a full disk among them)
  // show only when the buffered bytes go out, at the flush or the close.
  int error = 0;
  const auto check = [&error](bool ok) {
    if (!ok && error == 0) error = errno != 0 ? errno : EIO;
  };
  errno = 0;
  check(EncodeRows(file, rows.data(), width, height));
  check(std::fflush(file) == 0 && !std::ferror(file));
  check(std::fclose(file) == 0);
  if (error == 0) return true;
  // Nothing half-written is left behind (a device such as /dev/full is left alone).
  std::error_code ignored;
  if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
  errno = error;
  return false;
}

}  // namespace quelb::runtime

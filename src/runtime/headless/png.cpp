// PNG snapshots of the screen, through libpng.
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "runtime/headless/headless_platform.h"
#include "runtime/screen.h"

namespace quelb::runtime {

bool WritePng(const Screen& screen, const char* path) {
  return WritePngRegion(screen, 0, 0, kScreenWidth, kScreenHeight, path);
}

bool WritePngRegion(const Screen& screen, int left, int top, int width, int height,
                    const char* path) {
  if (width <= 0 || height <= 0 || width > kScreenWidth || height > kScreenHeight) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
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
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = &rgb[static_cast<size_t>(y) * width * 3];

  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace quelb::runtime

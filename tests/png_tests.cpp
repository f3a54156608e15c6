// PNG snapshots: what is written reads back as the screen shows it, and a failed write says so.
#include <gtest/gtest.h>
#include <png.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "runtime/headless/headless_platform.h"
#include "runtime/screen.h"

namespace quelb::runtime {
namespace {

namespace fs = std::filesystem;

struct PngFixture : ::testing::Test {
  Screen screen;
  fs::path dir =
      fs::temp_directory_path() /
      ("quelb_png_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  PngFixture() {
    screen.SetGraphicsMode();
    fs::create_directories(dir);
  }
  ~PngFixture() override { fs::remove_all(dir); }
};

// Reads a PNG back as 0xRRGGBB pixels.
std::vector<uint32_t> ReadRgb(const fs::path& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<uint32_t> pixels(bytes.size() / 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
  }
  return pixels;
}

TEST_F(PngFixture, ARegionReadsBackThroughThePaletteWithBlackOffTheScreen) {
  screen.SetPixel(0, 0, 4);  // red in the default palette
  screen.SetPixel(1, 1, 6);  // colour 20: brown
  screen.SetPalette(6, 63);  // ... now white
  const fs::path path = dir / "corner.png";
  ASSERT_TRUE(WritePngRegion(screen, -1, -1, 3, 3, path.c_str()));
  int width = 0, height = 0;
  const std::vector<uint32_t> pixels = ReadRgb(path, width, height);
  ASSERT_EQ(width, 3);
  ASSERT_EQ(height, 3);
  const std::vector<uint32_t> expected = {0, 0, 0, 0, 0xAA0000, 0, 0, 0, 0xFFFFFF};
  EXPECT_EQ(pixels, expected);
}

TEST_F(PngFixture, AFailedWriteReturnsFalseWithItsReasonAndLeavesNoFile) {
  errno = 0;
  EXPECT_FALSE(WritePng(screen, "/dev/full"));  // the disk is full when the bytes go out
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(fs::exists("/dev/full"));
  // A noisy screen fills the file buffer while libpng still writes, so libpng itself meets the
  // error and jumps out (under the sanitizers: without leaking the buffers it was given).
  std::minstd_rand noise(1);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) screen.Plot(x, y, static_cast<int>(noise() % 16));
  }
  errno = 0;
  EXPECT_FALSE(WritePng(screen, "/dev/full"));
  EXPECT_EQ(errno, ENOSPC);

  const fs::path missing = dir / "no such folder" / "screen.png";
  EXPECT_FALSE(WritePng(screen, missing.c_str()));
  EXPECT_EQ(errno, ENOENT);

  const fs::path tooBig = dir / "too big.png";
  EXPECT_FALSE(WritePngRegion(screen, 0, 0, kScreenWidth + 1, 1, tooBig.c_str()));
  EXPECT_FALSE(fs::exists(tooBig));
}

}  // namespace
}  // namespace quelb::runtime

// The screen's mode, palette and text operations, and the conversion of the framebuffer to colours.
#include "runtime/screen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/font.h"

namespace quelb::runtime {

namespace {

// Nearest whole number, a half going to the even neighbour (38.5 -> 38, 39.5 -> 40).
int RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;  // no position at all: below the grid, like any value under 1
  const double floor_value = std::floor(value);
  const double fraction = value - floor_value;
  double rounded = floor_value;
  if (fraction > 0.5) {
    rounded = floor_value + 1;
  } else if (fraction == 0.5) {
    rounded = std::fmod(floor_value, 2.0) == 0 ? floor_value : floor_value + 1;
  }
  return static_cast<int>(std::clamp(rounded, -1e6, 1e6));
}

}  // namespace

Screen::Screen() : pixels_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) {}

void Screen::SetGraphicsMode() {
  ClearScreen();
  ResetPalette();
}

void Screen::ClearScreen() {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  cells_.fill(TextCell{});
  cursor_row_ = 1;
  cursor_column_ = 1;
  pen_x_ = kScreenWidth / 2;
  pen_y_ = kScreenHeight / 2;
  ++generation_;
}

void Screen::SetTextColour(int attribute) {
  text_colour_ = attribute & 15;
}

void Screen::MoveCursor(double row, double column) {
  cursor_row_ = std::clamp(RoundHalfEven(row), 1, kTextRows);
  cursor_column_ = std::clamp(RoundHalfEven(column), 1, kTextColumns);
}

void Screen::PrintText(std::string_view text) {
  for (const char c : text) {
    const auto code = static_cast<uint8_t>(c);
    DrawGlyph(cursor_row_, cursor_column_, code, text_colour_);
    cells_[(cursor_row_ - 1) * kTextColumns + (cursor_column_ - 1)] =
        TextCell{code, static_cast<uint8_t>(text_colour_)};
    if (++cursor_column_ > kTextColumns) NewLine();
  }
  if (!text.empty()) ++generation_;
}

std::string NumberText(float value) {
  char digits[64];
  const bool negative = std::signbit(value) && value != 0;
  const float magnitude = std::fabs(value);
  std::string text(negative ? "-" : " ");
#if defined(__cpp_lib_to_chars)
  const auto format = magnitude < 1e7f ? std::chars_format::fixed : std::chars_format::scientific;
  const auto result = std::to_chars(digits, digits + sizeof digits, magnitude, format);
  text.append(digits, result.ptr);
#else
  // A standard library without floating-point to_chars (the browser build's): the fewest
  // decimals, or digits of the mantissa, that read back as the same single-precision value.
  const char* pattern = magnitude < 1e7f ? "%.*f" : "%.*e";
  for (int precision = 0; precision < 48; ++precision) {
    std::snprintf(digits, sizeof digits, pattern, precision, static_cast<double>(magnitude));
    if (std::strtof(digits, nullptr) == magnitude) break;
  }
  text += digits;
#endif
  text += ' ';
  return text;
}

void Screen::PrintNumber(float value) {
  PrintText(NumberText(value));
}

void Screen::NewLine() {
  cursor_column_ = 1;
  cursor_row_ = std::min(cursor_row_ + 1, kTextRows);
}

void Screen::SetPalette(int attribute, int colour_number) {
  palette_[attribute & 15] = static_cast<uint8_t>(colour_number & 63);
  ++generation_;
}

void Screen::ResetPalette() {
  palette_ = kDefaultPalette;
  ++generation_;
}

void Screen::DrawGlyph(int row, int column, uint8_t character, int colour) {
  const auto& glyph = kFont[character];
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    uint8_t* line = &pixels_[static_cast<size_t>(y0 + y) * kScreenWidth + x0];
    for (int x = 0; x < kCellWidth; ++x) {
      line[x] = (glyph[y] & (0x80 >> x)) ? static_cast<uint8_t>(colour) : 0;
    }
  }
}

uint8_t Screen::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  return pixels_[static_cast<size_t>(y) * kScreenWidth + x];
}

void Screen::Plot(int x, int y, int attribute) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  pixels_[static_cast<size_t>(y) * kScreenWidth + x] = static_cast<uint8_t>(attribute & 15);
  ++generation_;
}

TextCell Screen::Cell(int row, int column) const {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return {};
  return cells_[(row - 1) * kTextColumns + (column - 1)];
}

std::string Screen::CellText(int row, int column, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(Cell(row, column + i).character);
  return text;
}

void Screen::ToArgb(std::span<uint32_t> out) const {
  std::array<uint32_t, kPaletteSize> colours{};
  for (int a = 0; a < kPaletteSize; ++a) colours[a] = 0xFF000000u | ColourRgb(palette_[a]);
  const size_t count = std::min(out.size(), pixels_.size());
  for (size_t i = 0; i < count; ++i) out[i] = colours[pixels_[i] & 15];
}

}  // namespace quelb::runtime

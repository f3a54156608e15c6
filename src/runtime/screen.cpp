// The screen's mode, palette and text operations, and the conversion of the framebuffer to colours.
#include "runtime/screen.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/font.h"
#include "runtime/game_text.h"
#include "runtime/glyph_map.h"

namespace quelb::runtime {

namespace {

// Nearest whole number, a half going to the even neighbour (38.5 -> 38, 39.5 -> 40).
int RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;  // no position at all: below the grid, like any value under 1
  // An infinite value makes this difference NaN, so neither branch below applies and the final
  // clamp brings the infinity to a limit.
  const double floorValue = std::floor(value);
  const double fraction = value - floorValue;
  double rounded = floorValue;
  if (fraction > 0.5) {
    rounded = floorValue + 1;
  } else if (fraction == 0.5) {
    // fmod keeps the sign of its argument but is still 0 for even numbers, so negatives work too:
    // -0.5 has floor -1, which is odd, and rounds to 0.
    rounded = std::fmod(floorValue, 2.0) == 0 ? floorValue : floorValue + 1;
  }
  // The clamp must come before the cast, because converting a double outside the range of int is
  // undefined.
  return static_cast<int>(std::clamp(rounded, -1e6, 1e6));
}

// kGlyphRowMasks[bits]: the eight pixels of a glyph row as bytes in screen order, 0xFF where the
// row's bit is set (bit 7 is the leftmost pixel), so a row is drawn with one AND and one store.
constexpr std::array<uint64_t, 256> MakeGlyphRowMasks() {
  std::array<uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    uint64_t mask = 0;
    for (int x = 0; x < kCellWidth; ++x) {
      if ((bits & (0x80 >> x)) == 0) continue;
      // The mask is stored with memcpy, so the leftmost pixel must be the byte at the lowest
      // address. For bits 0x80 that gives 0xFF on a little-endian machine and 0xFF00000000000000
      // on a big-endian one.
      const int byte = std::endian::native == std::endian::little ? x : kCellWidth - 1 - x;
      mask |= uint64_t{0xFF} << (8 * byte);
    }
    masks[static_cast<size_t>(bits)] = mask;
  }
  return masks;
}
constexpr std::array<uint64_t, 256> kGlyphRowMasks = MakeGlyphRowMasks();

// Rows and columns count from 1, so row 2, column 1 is index 80. There is no range check here;
// callers pass positions on the grid.
size_t CellIndex(int row, int column) {
  return static_cast<size_t>((row - 1) * kTextColumns + (column - 1));
}

constexpr std::array<uint8_t, kCellHeight> kBlankRows{};

}  // namespace

int TextCells(std::string_view text) {
  int cells = 0;
  while (!text.empty()) {
    const TextUnit unit = NextUnit(text);
    // This is the width test PrintText uses, and the two must agree. The cell a wide character
    // skips when it wraps at the last column is not counted.
    cells += unit.code >= 0x80 && GlyphCells(unit.code) == 2 ? 2 : 1;
    text.remove_prefix(unit.length);
  }
  return cells;
}

std::string_view CellPrefix(std::string_view text, int cells) {
  size_t length = 0;
  while (length < text.size()) {
    const TextUnit unit = NextUnit(text.substr(length));
    cells -= unit.code >= 0x80 && GlyphCells(unit.code) == 2 ? 2 : 1;
    // A wide character that would only half fit is left out. With 3 cells and one narrow and two
    // wide characters, the count runs 2, 0, -2, and the result ends after the first wide one.
    if (cells < 0) break;
    length += unit.length;
  }
  return text.substr(0, length);
}

Screen::Screen() : pixels_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) {}

void Screen::SetGraphicsMode() {
  ClearScreen();
  ResetPalette();
}

// The palette, text colour and draw colour survive a clear; only the pixels, the text grid, the
// cursor and the pen start afresh.
void Screen::ClearScreen() {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  cells_.fill(TextCell{});
  cellDrawn_.fill(false);
  cellAwaiting_.fill(false);
  changed_.MarkAll();
  cursorRow_ = 1;
  cursorColumn_ = 1;
  penX_ = kScreenWidth / 2;
  penY_ = kScreenHeight / 2;
  ++generation_;
}

void Screen::SetTextColour(int attribute) {
  textColour_ = attribute & 15;
}

void Screen::MoveCursor(double row, double column) {
  cursorRow_ = std::clamp(RoundHalfEven(row), 1, kTextRows);
  cursorColumn_ = std::clamp(RoundHalfEven(column), 1, kTextColumns);
}

void Screen::PrintText(std::string_view text) {
  for (std::string_view rest = text; !rest.empty();) {
    const TextUnit unit = NextUnit(rest);
    rest.remove_prefix(unit.length);
    const auto colour = static_cast<uint8_t>(textColour_);
    if (unit.code >= 0x80 && GlyphCells(unit.code) == 2) {
      // On the bottom row NewLine stays on that row, so the character then lands at its beginning,
      // over what is there.
      if (cursorColumn_ == kTextColumns) NewLine();
      PutCell(cursorRow_, cursorColumn_, TextCell{unit.code, colour, false});
      PutCell(cursorRow_, cursorColumn_ + 1, TextCell{unit.code, colour, true});
      cursorColumn_ += 2;
    } else {
      PutCell(cursorRow_, cursorColumn_, TextCell{unit.code, colour, false});
      ++cursorColumn_;
    }
    // The wrap happens as soon as the last column is filled, not at the next character, so the
    // cursor column is within 1 to 80 whenever PutCell is called.
    if (cursorColumn_ > kTextColumns) NewLine();
  }
  if (!text.empty()) ++generation_;
}

void Screen::PutCell(int row, int column, const TextCell& cell) {
  const size_t index = CellIndex(row, column);
  // The same character in the same colour over its own untouched glyph changes no pixel.
  if (cellDrawn_[index] && cells_[index] == cell) return;
  const TextCell old = cells_[index];
  // A left half carries no mark of its own and is recognised by a marked right neighbour with the
  // same character. The column test keeps index + 1 from reaching into the next row or past the
  // end of the grid.
  const bool oldWide = old.wideRight || (column < kTextColumns && cells_[index + 1].wideRight &&
                                         cells_[index + 1].character == old.character);
  // Reprinting the same half in another colour leaves the other half alone, since PrintText prints
  // both halves in turn.
  if (oldWide && (old.character != cell.character || old.wideRight != cell.wideRight)) {
    // The other half of the wide character this cell held shows nothing now.
    const int other = old.wideRight ? column - 1 : column + 1;
    const TextCell blank{' ', cells_[CellIndex(row, other)].colour, false};
    DrawCharacter(row, other, blank.character, blank.colour);
    cells_[CellIndex(row, other)] = blank;
  }
  bool drawn = true;
  if (cell.wideRight) {
    const std::span<const uint8_t> glyph = BlockGlyph(cell.character);
    drawn = !glyph.empty();
    // A wide glyph holds two bytes per pixel row, left then right, so the right half starts at
    // byte 1 and steps by 2. The blank has only 16 bytes and must be read with stride 1.
    DrawGlyph(row, column, glyph.empty() ? kBlankRows.data() : glyph.data() + 1,
              glyph.empty() ? 1 : 2, cell.colour);
  } else {
    drawn = DrawCharacter(row, column, cell.character, cell.colour);
  }
  cells_[index] = cell;
  // Set even when a blank stands in for a missing glyph: RedrawAwaitingGlyphs takes a cleared flag
  // to mean that graphics have since covered the cell.
  cellDrawn_[index] = true;
  cellAwaiting_[index] = !drawn;
}

void Screen::RedrawAwaitingGlyphs() {
  bool redrawn = false;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const size_t index = CellIndex(row, column);
      if (!cellAwaiting_[index] || !cellDrawn_[index]) continue;
      const TextCell cell = cells_[index];
      // Without this PutCell would find the same cell already drawn and return at once. If the
      // glyph is still missing, PutCell marks the cell as awaiting again and a later call retries
      // it.
      cellDrawn_[index] = false;  // drawn again, whatever it held
      PutCell(row, column, cell);
      redrawn = true;
    }
  }
  if (redrawn) ++generation_;
}

bool Screen::DrawCharacter(int row, int column, char32_t character, int colour) {
  if (character < 0x80) {
    DrawGlyph(row, column, kFont[character].data(), 1, colour);
    return true;
  }
  const GlyphWidth width = GlyphWidthOf(character);
  if (width == GlyphWidth::kCodePage) {
    DrawGlyph(row, column, kFont[UnicodeToCp437(character).value_or(0)].data(), 1, colour);
    return true;
  }
  const std::span<const uint8_t> glyph = BlockGlyph(character);
  if (glyph.empty()) {
    DrawGlyph(row, column, kBlankRows.data(), 1, colour);
    return width == GlyphWidth::kNone;  // a character without a glyph stays blank
  }
  // The stride comes from the glyph's size: 16 bytes give 1, and 32 bytes give 2, which draws the
  // left half of a wide character.
  DrawGlyph(row, column, glyph.data(), glyph.size() / kCellHeight, colour);
  return true;
}

std::string NumberText(float value) {
  char digits[64];
  // Negative zero counts as positive, so it prints as " 0 ".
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
  // For 0.5, precision 0 gives "0", which reads back differently, and precision 1 gives "0.5",
  // which matches and ends the search.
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
  cursorColumn_ = 1;
  // The screen does not scroll; at the bottom row the cursor returns to column 1 of the same row.
  cursorRow_ = std::min(cursorRow_ + 1, kTextRows);
}

void Screen::SetPalette(int attribute, int colourNumber) {
  palette_[attribute & 15] = static_cast<uint8_t>(colourNumber & 63);
  changed_.MarkAll();
  ++generation_;
}

bool Screen::AnyLit() const {
  uint32_t litAttributes = 0;
  for (int a = 0; a < kPaletteSize; ++a) {
    // One bit per attribute spares a palette lookup for each pixel. The default palette gives
    // 0xFFFE, as only attribute 0 is black.
    if (ColourRgb(palette_[a]) != 0) litAttributes |= 1u << a;
  }
  if (litAttributes == 0) return false;  // every attribute shows black, as the title draws
  return std::any_of(pixels_.begin(), pixels_.end(), [litAttributes](uint8_t pixel) {
    return ((litAttributes >> (pixel % kPaletteSize)) & 1u) != 0;
  });
}

void Screen::ResetPalette() {
  palette_ = kDefaultPalette;
  changed_.MarkAll();
  ++generation_;
}

void Screen::DrawGlyph(int row, int column, const uint8_t* rows, size_t stride, int colour) {
  static_assert(kCellWidth == sizeof(uint64_t));
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  // The colour is repeated in all eight bytes, so colour 7 gives 0x0707070707070707. Pixels
  // outside the mask become attribute 0, which is why text erases what lay beneath it.
  const uint64_t ink = uint64_t{0x0101010101010101} * static_cast<uint8_t>(colour);
  uint8_t* line = &pixels_[static_cast<size_t>(y0) * kScreenWidth + x0];
  for (int y = 0; y < kCellHeight; ++y, line += kScreenWidth) {
    const uint64_t pixels = kGlyphRowMasks[rows[static_cast<size_t>(y) * stride]] & ink;
    std::memcpy(line, &pixels, sizeof pixels);
  }
  changed_.Mark(y0, y0 + kCellHeight);
}

void Screen::Touch(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, kScreenWidth);
  bottom = std::min(bottom, kScreenHeight);
  // After clipping, an empty rectangle must stop here, or the cell loops could run on positions
  // outside the grid.
  if (left >= right || top >= bottom) return;
  changed_.Mark(top, bottom);
  for (int row = top / kCellHeight; row <= (bottom - 1) / kCellHeight; ++row) {
    for (int column = left / kCellWidth; column <= (right - 1) / kCellWidth; ++column) {
      // Only the drawn flag is cleared; cells_ keeps the text, so CellText still reports a
      // character that graphics have covered. Rows and columns count from 0 here, unlike in
      // CellIndex.
      cellDrawn_[static_cast<size_t>(row * kTextColumns + column)] = false;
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
  Touch(x, y, x + 1, y + 1);
  ++generation_;
}

TextCell Screen::Cell(int row, int column) const {
  // Positions off the grid read as a blank of colour 0, so CellText pads with spaces when its
  // range runs past the last column.
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return {};
  return cells_[CellIndex(row, column)];
}

std::string Screen::CellText(int row, int column, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) {
    const TextCell cell = Cell(row, column + i);
    // A right half is skipped because its left cell has already given the character. At the start
    // of the range that left cell was not read, so the character is taken from the right half.
    if (cell.wideRight && i > 0) continue;
    if (cell.character < 0x80) {
      text += static_cast<char>(cell.character);
    } else {
      AppendUtf8(text, cell.character);
    }
  }
  return text;
}

void Screen::ToArgb(std::span<uint32_t> out, int top, int bottom) const {
  std::array<uint32_t, kPaletteSize> colours{};
  for (int a = 0; a < kPaletteSize; ++a) colours[a] = 0xFF000000u | ColourRgb(palette_[a]);
  const size_t begin = static_cast<size_t>(std::clamp(top, 0, kScreenHeight)) * kScreenWidth;
  // The end is also limited by the size of `out`, so a short buffer receives only the pixels that
  // fit. Indices are those of the whole frame: rows 16 to 32 fill entries 10240 to 20479.
  const size_t end = std::min(
      out.size(), static_cast<size_t>(std::clamp(bottom, 0, kScreenHeight)) * kScreenWidth);
  for (size_t i = begin; i < end; ++i) out[i] = colours[pixels_[i] & 15];
}

}  // namespace quelb::runtime

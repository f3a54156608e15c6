// The 640x480 16-colour screen: attribute framebuffer, palette, the 80x30 text grid printed over
// it, and the DRAW pen. Plain data plus the rules of the screen operations; nothing here waits or
// polls.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelb::runtime {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 30;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kPaletteSize = 16;

// Default palette: attribute -> 6-bit colour number.
inline constexpr std::array<uint8_t, kPaletteSize> kDefaultPalette = {
    0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// 0xRRGGBB of a 6-bit colour number: bits 0, 1, 2 add 0xAA to blue, green, red; bits 3, 4, 5 add
// 0x55.
constexpr uint32_t ColourRgb(int colourNumber) {
  const auto channel = [colourNumber](int highBit, int lowBit) -> uint32_t {
    return ((colourNumber >> highBit) & 1) * 0xAAu + ((colourNumber >> lowBit) & 1) * 0x55u;
  };
  return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

// A captured rectangle of pixel attributes, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

enum class PutAction { kXor, kOr, kPset };

// What the text grid holds in a cell: the last character printed there (a unit of a game text,
// runtime/game_text.h) and its colour. A wide character fills two cells, the second marked.
struct TextCell {
  char32_t character = ' ';
  uint8_t colour = 0;
  bool wideRight = false;  // the right half of a wide character
  bool operator==(const TextCell&) const = default;
};

// The pixel rows that have changed since the screen was last presented; a palette change marks
// every row, as its colours change wherever they are used. The runtime clears the record after each
// present, so a backend that keeps its last frame converts and uploads only these rows.
class ChangedRows {
 public:
  ChangedRows() { MarkAll(); }
  // Rows [top, bottom), clipped to the screen.
  void Mark(int top, int bottom) {
    top = top < 0 ? 0 : top;
    bottom = bottom > kScreenHeight ? kScreenHeight : bottom;
    if (top >= bottom) return;
    for (int y = top; y < bottom; ++y) rows_[static_cast<size_t>(y)] = true;
    any_ = true;
    first_ = top < first_ ? top : first_;
    last_ = bottom > last_ ? bottom : last_;
  }
  void MarkAll() { Mark(0, kScreenHeight); }
  void Clear() {  // only the rows between the first and the last marked, usually a text row
    if (any_) std::fill(rows_.begin() + first_, rows_.begin() + last_, false);
    any_ = false;
    first_ = kScreenHeight;
    last_ = 0;
  }
  bool Any() const { return any_; }
  bool Changed(int y) const { return y >= 0 && y < kScreenHeight && rows_[static_cast<size_t>(y)]; }
  // Calls visit(top, bottom) for each run of changed rows [top, bottom), from the top down.
  template <typename Visit>
  void ForEachRun(Visit&& visit) const {
    if (!any_) return;
    for (int y = 0; y < kScreenHeight;) {
      if (!rows_[static_cast<size_t>(y)]) {
        ++y;
        continue;
      }
      const int top = y;
      while (y < kScreenHeight && rows_[static_cast<size_t>(y)]) ++y;
      visit(top, y);
    }
  }

 private:
  std::array<bool, kScreenHeight> rows_{};
  bool any_ = false;
  int first_ = kScreenHeight;  // the marked rows lie in [first_, last_)
  int last_ = 0;
};

// The cells a game text takes when printed: two for a wide character, one for any other.
int TextCells(std::string_view text);
// The longest beginning of a game text that takes at most `cells` cells.
std::string_view CellPrefix(std::string_view text, int cells);

// The text PrintNumber prints for `value`: " 7 ", " 100 ", "-3 ", " 0.5 ".
std::string NumberText(float value);

class Screen {
 public:
  Screen();

  // Mode and text.
  void SetGraphicsMode();
  void ClearScreen();
  void SetTextColour(int attribute);
  // Rows 1-30, columns 1-80; a computed position is rounded half to even and kept on the grid.
  void MoveCursor(double row, double column);
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  int TextColour() const { return textColour_; }
  // Draws each character of a game text opaquely at the cursor and advances it one column, or two
  // for a wide character (which starts a new row rather than leave its right half off the grid).
  void PrintText(std::string_view text);
  // " 7 ", " 100 ", "-3 ", " 0.5 ": sign or blank, shortest digits of the single-precision value,
  // blank.
  void PrintNumber(float value);
  void NewLine();
  void SetPalette(int attribute, int colourNumber);
  void ResetPalette();

  // Graphics (the DRAW macro language and friends). Off-screen pixels are clipped.
  void Draw(std::string_view script);
  // 4-connected fill from (x, y) up to pixels of `border`; returns the number of pixels it
  // coloured.
  int Paint(int x, int y, int colour, int border);
  int Paint(int x, int y, int colour) { return Paint(x, y, colour, colour); }
  void SetPixel(int x, int y, int colour);
  Picture Capture(int x1, int y1, int x2, int y2) const;
  void PutPicture(int x, int y, const Picture& picture, PutAction action);
  int PenX() const { return penX_; }
  int PenY() const { return penY_; }
  int DrawColour() const { return drawColour_; }

  // Read access for backends and tests.
  uint8_t Pixel(int x, int y) const;
  std::span<const uint8_t> Pixels() const { return pixels_; }
  const std::array<uint8_t, kPaletteSize>& Palette() const { return palette_; }
  // Whether any pixel shows a colour other than black through the palette.
  bool AnyLit() const;
  TextCell Cell(int row, int column) const;
  // The text of `length` cells of row `row` from `column` (what PrintText last put there), as a
  // game text; a wide character counts once, in its left cell.
  std::string CellText(int row, int column, int length) const;
  // Converts the framebuffer through the palette into 0xFFRRGGBB pixels (640 x 480).
  void ToArgb(std::span<uint32_t> out) const { ToArgb(out, 0, kScreenHeight); }
  // The same for the pixel rows [top, bottom) only, into their places in the whole frame `out`.
  void ToArgb(std::span<uint32_t> out, int top, int bottom) const;
  // The rows changed since the runtime last presented (it clears them once the backend has shown
  // the screen).
  const ChangedRows& Changed() const { return changed_; }
  void ClearChanged() { changed_.Clear(); }
  // Grows by one with every change of pixels or palette; a backend presents when it differs.
  uint64_t Generation() const { return generation_; }

  // Draws again the characters drawn blank while their glyph block was missing, where nothing has
  // been drawn over them since.
  void RedrawAwaitingGlyphs();

  // Plots one pixel in the framebuffer without moving the pen (used by the drawing code).
  void Plot(int x, int y, int attribute);

 private:
  // Draws one cell's 16 rows of eight pixels: rows[y * stride] for y = 0 to 15.
  void DrawGlyph(int row, int column, const uint8_t* rows, size_t stride, int colour);
  // Returns false when the character's glyph block is not at hand yet (a blank is drawn).
  bool DrawCharacter(int row, int column, char32_t character, int colour);
  // Prints one cell; a wide character the cell cut in half loses its other half too.
  void PutCell(int row, int column, const TextCell& cell);
  void Line(int x1, int y1, int x2, int y2, int colour);
  // Records that pixels in columns [left, right) of rows [top, bottom) were written other than by
  // printing: their rows changed, and the cells they touch no longer hold just their glyph.
  void Touch(int left, int top, int right, int bottom);

  std::vector<uint8_t> pixels_;
  std::array<uint8_t, kPaletteSize> palette_ = kDefaultPalette;
  std::array<TextCell, kTextRows * kTextColumns> cells_{};
  // True where a cell's pixels are exactly its TextCell's glyph, so printing the same again is
  // skipped.
  std::array<bool, kTextRows * kTextColumns> cellDrawn_{};
  // True where a cell shows a blank for want of its glyph block.
  std::array<bool, kTextRows * kTextColumns> cellAwaiting_{};
  ChangedRows changed_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  int textColour_ = 7;
  int penX_ = kScreenWidth / 2;
  int penY_ = kScreenHeight / 2;
  int drawColour_ = 15;
  uint64_t generation_ = 0;
};

}  // namespace quelb::runtime

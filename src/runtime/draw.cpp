// The DRAW macro language, flood fill, single pixels and pictures: the graphics half of the screen.
// Everything clips to the 640x480 framebuffer; the pen itself may wander off the screen.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "runtime/macro_lexer.h"
#include "runtime/screen.h"

namespace quelb::runtime {

namespace {

// The pen is kept inside this range so that no run of long moves can overflow its coordinates.
constexpr long long kPenLimit = 1 << 24;

int ClampPen(long long value) {
  return static_cast<int>(std::clamp(value, -kPenLimit, kPenLimit));
}

// Rounded quotient of `numerator / denominator` for a positive denominator, halves away from zero.
long long DivideRounded(long long numerator, long long denominator) {
  const long long half = denominator / 2;
  return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

// The moves of the DRAW language: one pixel along each axis per step of n.
struct Move {
  char command;
  int dx;
  int dy;
};
constexpr std::array<Move, 8> kMoves = {{{'U', 0, -1},
                                         {'D', 0, 1},
                                         {'L', -1, 0},
                                         {'R', 1, 0},
                                         {'E', 1, -1},
                                         {'F', 1, 1},
                                         {'G', -1, 1},
                                         {'H', -1, -1}}};

bool OnScreen(int x, int y) {
  return x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight;
}

}  // namespace

// A straight line, both ends included. Steps run along the longer axis, one pixel each; only the
// steps whose position on that axis lies on the screen are walked, so far-off lines cost nothing.
void Screen::Line(int x1, int y1, int x2, int y2, int colour) {
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  const long long steps = std::max(std::llabs(dx), std::llabs(dy));
  if (steps == 0) {
    Plot(x1, y1, colour);
    return;
  }
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const long long start = alongX ? x1 : y1;
  const long long direction = (alongX ? dx : dy) > 0 ? 1 : -1;
  const long long extent = alongX ? kScreenWidth : kScreenHeight;
  // Steps i with 0 <= start + direction * i < extent.
  long long first = 0;
  long long last = steps;
  if (direction > 0) {
    first = std::max(first, -start);
    last = std::min(last, extent - 1 - start);
  } else {
    first = std::max(first, start - (extent - 1));
    last = std::min(last, start);
  }
  for (long long i = first; i <= last; ++i) {
    const long long x = x1 + DivideRounded(i * dx, steps);
    const long long y = y1 + DivideRounded(i * dy, steps);
    Plot(static_cast<int>(x), static_cast<int>(y), colour);
  }
}

void Screen::Draw(std::string_view script) {
  MacroLexer lexer(script);
  while (!lexer.AtEnd()) {
    const char command = lexer.NextCommand();
    if (command == 'C') {
      drawColour_ = lexer.Number().value_or(1) & 15;
      continue;
    }
    const auto move = std::find_if(kMoves.begin(), kMoves.end(),
                                   [command](const Move& m) { return m.command == command; });
    if (move == kMoves.end()) continue;  // not a drawing command: skipped, and so are its digits
    const long long distance = lexer.Number().value_or(1);
    const int toX = ClampPen(penX_ + move->dx * distance);
    const int toY = ClampPen(penY_ + move->dy * distance);
    Line(penX_, penY_, toX, toY, drawColour_);
    penX_ = toX;
    penY_ = toY;
  }
}

// Scanline fill with an explicit stack of seeds: each seed grows into the whole run of fillable
// pixels on its row, and one seed is pushed for every fillable run touching that run on the rows
// above and below.
int Screen::Paint(int x, int y, int colour, int border) {
  penX_ = x;
  penY_ = y;
  const uint8_t fill = static_cast<uint8_t>(colour & 15);
  const uint8_t edge = static_cast<uint8_t>(border & 15);
  if (!OnScreen(x, y) || pixels_[static_cast<size_t>(y) * kScreenWidth + x] == edge) return 0;

  // A filled pixel normally becomes a border pixel itself; with a fill colour other than the border
  // it would still look fillable, so those fills mark what they have done.
  const bool marks = fill != edge;
  std::vector<uint8_t> done(marks ? pixels_.size() : 0, 0);
  const auto index = [](int px, int py) { return static_cast<size_t>(py) * kScreenWidth + px; };
  const auto fillable = [&](int px, int py) {
    const size_t i = index(px, py);
    return pixels_[i] != edge && (!marks || done[i] == 0);
  };

  struct Seed {
    int x;
    int y;
  };
  std::vector<Seed> stack{{x, y}};
  int coloured = 0;
  while (!stack.empty()) {
    const Seed seed = stack.back();
    stack.pop_back();
    if (!fillable(seed.x, seed.y)) continue;
    int left = seed.x;
    while (left > 0 && fillable(left - 1, seed.y)) --left;
    int right = seed.x;
    while (right < kScreenWidth - 1 && fillable(right + 1, seed.y)) ++right;
    for (int px = left; px <= right; ++px) {
      pixels_[index(px, seed.y)] = fill;
      if (marks) done[index(px, seed.y)] = 1;
    }
    Touch(left, seed.y, right + 1, seed.y + 1);
    coloured += right - left + 1;
    for (const int row : {seed.y - 1, seed.y + 1}) {
      if (row < 0 || row >= kScreenHeight) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool open = fillable(px, row);
        if (open && !inRun) stack.push_back({px, row});
        inRun = open;
      }
    }
  }
  ++generation_;
  return coloured;
}

void Screen::SetPixel(int x, int y, int colour) {
  Plot(x, y, colour);
  penX_ = x;
  penY_ = y;
}

// Both corners are included, in whichever order they come. The rectangle is clipped to the screen
// first, so the picture holds its on-screen part (none, when it lies wholly off the screen) and
// its size stays within the screen's whatever the corners.
Picture Screen::Capture(int x1, int y1, int x2, int y2) const {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  Picture picture;
  if (left > right || top > bottom) return picture;
  picture.width = right - left + 1;
  picture.height = bottom - top + 1;
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int row = 0; row < picture.height; ++row) {
    const auto from = pixels_.begin() + static_cast<ptrdiff_t>(top + row) * kScreenWidth + left;
    std::copy(from, from + picture.width,
              picture.pixels.begin() + static_cast<ptrdiff_t>(row) * picture.width);
  }
  return picture;
}

void Screen::PutPicture(int x, int y, const Picture& picture, PutAction action) {
  penX_ = x;
  penY_ = y;
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() < static_cast<size_t>(picture.width) * picture.height) {
    return;  // not a captured rectangle: nothing to put
  }
  for (int row = 0; row < picture.height; ++row) {
    const int screenY = y + row;
    if (screenY < 0 || screenY >= kScreenHeight) continue;
    for (int column = 0; column < picture.width; ++column) {
      const int screenX = x + column;
      if (screenX < 0 || screenX >= kScreenWidth) continue;
      uint8_t& pixel = pixels_[static_cast<size_t>(screenY) * kScreenWidth + screenX];
      const uint8_t value = picture.At(column, row) & 15;
      switch (action) {
        case PutAction::kXor:
          pixel ^= value;
          break;
        case PutAction::kOr:
          pixel |= value;
          break;
        case PutAction::kPset:
          pixel = value;
          break;
      }
    }
  }
  const auto farEdge = [](int from, int length, int limit) {
    return static_cast<int>(std::min<int64_t>(int64_t{from} + length, limit));
  };
  Touch(x, y, farEdge(x, picture.width, kScreenWidth), farEdge(y, picture.height, kScreenHeight));
  ++generation_;
}

}  // namespace quelb::runtime

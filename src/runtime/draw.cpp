// The DRAW macro language, flood fill, pixels and pictures (placeholder until the drawing lands).
#include "runtime/macro_lexer.h"
#include "runtime/screen.h"

namespace quelb::runtime {

void Screen::Line(int x1, int y1, int x2, int y2, int colour) {
  (void)x1, (void)y1;
  Plot(x2, y2, colour);
}

void Screen::Draw(std::string_view script) { (void)script; }

int Screen::Paint(int x, int y, int colour, int border) {
  (void)colour, (void)border;
  pen_x_ = x;
  pen_y_ = y;
  return 0;
}

void Screen::SetPixel(int x, int y, int colour) {
  Plot(x, y, colour);
  pen_x_ = x;
  pen_y_ = y;
}

Picture Screen::Capture(int x1, int y1, int x2, int y2) const {
  Picture picture;
  picture.width = x2 - x1 + 1;
  picture.height = y2 - y1 + 1;
  picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);
  return picture;
}

void Screen::PutPicture(int x, int y, const Picture& picture, PutAction action) {
  (void)picture, (void)action;
  pen_x_ = x;
  pen_y_ = y;
}

}  // namespace quelb::runtime

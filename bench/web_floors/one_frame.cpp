// The controls floor's module: it holds one lit 640x480 frame, RGBA, in its memory and hands it to
// the page, which is all a module must do before the page's first lit frame.
#include <array>
#include <cstdint>

namespace {
std::array<uint32_t, 640 * 480> frame{};
}  // namespace

extern "C" __attribute__((used, visibility("default"))) uint32_t* Frame() {
  frame.fill(0xFF00FFFFu);  // opaque yellow: the bytes FF FF 00 FF
  return frame.data();
}

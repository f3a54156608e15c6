// What the tests look at inside the runtime that the game itself never asks for: the depth of the
// handlers running, the music queue and the hot keys' state.
#pragma once

#include "runtime/keyboard.h"
#include "runtime/music.h"
#include "runtime/runtime.h"

namespace quelb::runtime {

class RuntimeInspector {
 public:
  // Handlers running now (0 outside any handler).
  static int HandlerDepth(const Runtime& rt) { return rt.handlerDepth_; }
  static MusicPlayer& Music(Runtime& rt) { return rt.music_; }
  static const Keyboard& Keys(const Runtime& rt) { return rt.keyboard_; }
};

}  // namespace quelb::runtime

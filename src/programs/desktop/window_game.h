// The desktop program as main runs it: the command line, then the game in its window over the SDL2
// backend, then the final score on standard output.
#pragma once

#include <functional>
#include <memory>

#include "runtime/platform.h"
#include "runtime/sdl/sdl_platform.h"

namespace quelb::programs::desktop {

// Returns a platform that passes every call on to `window`, for a program that watches what the
// window does (the test build that reports its frames and keys); the game plays on it.
using PlatformWrapper =
    std::function<std::unique_ptr<runtime::Platform>(runtime::SdlPlatform& window)>;

// The command line is dealt with first (a pack is read and checked before any window shows), then
// the window opens and the game plays until Ctrl+Esc or the close button, after which the final
// score is written as one line to standard output. Without a display it says so in one line and
// returns 1.
int PlayInWindow(int argc, char** argv, const PlatformWrapper& wrap = {});

}  // namespace quelb::programs::desktop

// The game's entry point: opens the window over the SDL2 backend and plays until Ctrl+Esc or the
// close button. Without a display it says so in one line and exits with status 1.
#include <cstdio>
#include <string>

#include "game/game.h"
#include "game/game_icon.h"
#include "runtime/sdl/sdl_platform.h"

int main() {
  std::string error;
  const auto platform = quelb::runtime::SdlPlatform::Create(error);
  if (!platform) {
    std::fprintf(stderr, "quelb: no window could be opened: %s\n", error.c_str());
    return 1;
  }
  platform->SetWindowIcon(quelb::game::kGameIcon, quelb::game::kGameIconSize);
  return quelb::game::PlayProgram(*platform);
}

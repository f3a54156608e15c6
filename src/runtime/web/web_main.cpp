// The game in a web page: plays the program over the browser backend; when it ends (Ctrl+Esc or
// the page's End game button) the page shows the ended state, and "Play again" starts a fresh game
// without reloading.
#include "game/game.h"
#include "runtime/web/web_platform.h"

int main() {
  quelb::runtime::WebPlatform platform;
  for (;;) {
    quelb::game::PlayProgram(platform);
    platform.WaitForPlayAgain();
  }
}

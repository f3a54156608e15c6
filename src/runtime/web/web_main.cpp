// The game in a web page: plays the program over the browser backend; when it ends (Ctrl+Esc or
// the page's End game button) the page shows the ended state, and "Play again" starts a fresh game
// without reloading. What the game shows is also said in the page's live region.
#include "game/game.h"
#include "runtime/web/web_platform.h"

int main() {
  quelb::runtime::WebPlatform platform;
  for (;;) {
    quelb::game::PlayProgram(platform, [&](const auto& announcement) {
      platform.Announce(announcement);  // to the page's live region
    });
    platform.WaitForPlayAgain();
  }
}

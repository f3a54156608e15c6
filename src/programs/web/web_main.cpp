// The game in a web page: plays the program over the browser backend; when it ends (Ctrl+Esc or
// the page's End game button) the page shows the ended state, and "Play again" starts a fresh game
// without reloading. Each game plays the questions chosen in the page (a pack, or the built-in
// ones); opening a pack ends the game in progress for a new one with it.
#include "game/game.h"
#include "programs/web/question_packs.h"
#include "runtime/web/web_platform.h"

int main() {
  quelb::runtime::WebPlatform platform;
  for (;;) {
    quelb::game::PlayProgram(
        platform, [&](const auto& announcement) { platform.Announce(announcement); },
        quelb::runtime::web::PageQuestions().BankForNewGame());
    platform.WaitForPlayAgain();
  }
}

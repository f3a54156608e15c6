// The game in a web page: plays the program over the browser backend; when it ends (Ctrl+Esc or
// the page's End game button) the page shows the ended state, and "Play again" starts a fresh game
// without reloading. Each game plays the questions chosen in the page (a pack, or the built-in
// ones); opening a pack ends the game in progress for a new one with it. The page sets the player's
// options (a calm flash, the right answer shown) at any time; the game reads them at every answer.
#include <emscripten.h>

#include <span>

#include "game/game.h"
#include "programs/web/question_packs.h"
#include "runtime/web/web_platform.h"

namespace {

quelb::game::GameOptions page_options;

}  // namespace

extern "C" {

// The system asks for reduced motion: the flash after an answer changes colour three times.
EMSCRIPTEN_KEEPALIVE void quelb_set_reduce_flashing(int on) {
  page_options.reduceFlashing = on != 0;
}

// "Show the right answer after a wrong one".
EMSCRIPTEN_KEEPALIVE void quelb_set_show_answers(int on) {
  page_options.showAnswers = on != 0;
}

}  // extern "C"

int main() {
  quelb::runtime::WebPlatform platform;
  for (;;) {
    quelb::programs::web::QuestionPacks& packs = quelb::programs::web::PageQuestions();
    const std::span<const quelb::questions::QuestionRecord> bank = packs.BankForNewGame();
    quelb::game::PlayProgram(
        platform, [&](const auto& announcement) { platform.Announce(announcement); }, bank,
        page_options, packs.PlayingSettings());
    platform.WaitForPlayAgain();
  }
}

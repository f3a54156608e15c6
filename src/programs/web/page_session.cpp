// The page's games one after another over the browser backend (page_session.h); "Play again" and
// the ended state reach the page through library_page.js and quelb_play_again.
#include "programs/web/page_session.h"

#include <emscripten.h>

extern "C" {
// library_page.js: the page shows the ended state with the game's final score.
void quelb_game_ended(int correctCount, int answeredCount);
}

namespace quelb::programs::web {

namespace {

PageSession* session = nullptr;

}  // namespace

PageSession::PageSession(runtime::WebPlatform& platform) : platform_(platform) {
  session = this;
}

PageSession::~PageSession() {
  session = nullptr;
}

PageSession* PageSession::Instance() {
  return session;
}

void PageSession::WaitForPlayAgain(const game::FinalScore& score) {
  platform_.DropKeys();
  playAgain_ = false;
  if (!newGame_) {
    quelb_game_ended(static_cast<int>(score.correctCount), static_cast<int>(score.answeredCount));
  }
  while (!playAgain_ && !newGame_) platform_.SleepUntilWoken();
  newGame_ = false;
  platform_.ClearCloseRequest();
  platform_.DropKeys();  // keys typed on the ended page belong to no game
}

void PageSession::PlayAgain() {
  playAgain_ = true;
  platform_.Wake();
}

void PageSession::RequestNewGame() {
  newGame_ = true;
  platform_.RequestClose();
}

}  // namespace quelb::programs::web

extern "C" {

// The page's "Play again".
EMSCRIPTEN_KEEPALIVE void quelb_play_again() {
  if (quelb::programs::web::PageSession* session = quelb::programs::web::PageSession::Instance()) {
    session->PlayAgain();
  }
}

}  // extern "C"

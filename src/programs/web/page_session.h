// The page's games one after another: when a game ends the page shows the ended state until "Play
// again", and a new pack or round ends the game in progress for a new one at once.
#pragma once

#include "game/game.h"
#include "runtime/web/web_platform.h"

namespace quelb::programs::web {

class PageSession {
 public:
  explicit PageSession(runtime::WebPlatform& platform);
  ~PageSession();
  PageSession(const PageSession&) = delete;
  PageSession& operator=(const PageSession&) = delete;

  // The session the page's calls reach (null before main makes it).
  static PageSession* Instance();

  // Between games: tells the page that the game has ended with `score` and blocks until "Play
  // again", or returns at once when the game ended for a new one (RequestNewGame).
  void WaitForPlayAgain(const game::FinalScore& score);
  void PlayAgain();
  // Ends the game in progress (as the close button ends a desktop game) for a new one at once.
  void RequestNewGame();

 private:
  runtime::WebPlatform& platform_;
  bool playAgain_ = false;
  bool newGame_ = false;
};

}  // namespace quelb::programs::web

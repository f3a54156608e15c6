// The game's entry point: the desktop program in its window (window_game.h).
#include "programs/desktop/window_game.h"

int main(int argc, char** argv) {
  return quelb::programs::desktop::PlayInWindow(argc, argv);
}

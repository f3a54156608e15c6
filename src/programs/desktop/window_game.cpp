// The desktop program in its window: the command line, the window over the SDL2 backend, the game
// and the final score (window_game.h).
#include "programs/desktop/window_game.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "programs/desktop/best_scores_file.h"
#include "programs/desktop/command_line.h"
#include "programs/desktop/game_icon.h"

namespace {

// A hang-up (the terminal closed) is handed on as SIGTERM, which SDL turns into a close request
// once it is running: the game ends the same way, at any moment.
extern "C" void HandOnHangUp(int /*signal*/) {
  std::raise(SIGTERM);
}

// Descriptors 0 to 2 that the program was started without are opened on /dev/null, in order, so
// that nothing opened later (the X connection, a D-Bus socket) takes one of their numbers and
// receives what is written to the standard streams. Read-only, so that a write to them still
// fails as on a closed descriptor and the command line reports it. Returns whether standard output
// was closed.
bool HoldClosedStandardStreams() {
  bool outputClosed = false;
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    if (descriptor == 1) outputClosed = true;
    const int opened = open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != descriptor) {
      dup2(opened, descriptor);
      close(opened);
    }
  }
  return outputClosed;
}

}  // namespace

namespace quelb::programs::desktop {

int PlayInWindow(int argc, char** argv, const PlatformWrapper& wrap) {
  const bool outputClosed = HoldClosedStandardStreams();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  // A pipe whose reader has gone fails the write rather than ending the program without a word:
  // the command line reports the failure, and the game's own messages (a test build's traces among
  // them) are then lost while it plays on.
  std::signal(SIGPIPE, SIG_IGN);
  // Set before the window opens: a hang-up that comes once the window is there (SDL's own handler
  // for SIGTERM is set by then) ends the game as SIGTERM does, even while the window is still
  // being made ready.
  std::signal(SIGHUP, HandOnHangUp);
  using runtime::SdlPlatform;
  // A pack to play is read and checked while the window opens hidden, which takes the display's
  // driver about as long: the window shows only once the pack has been found good, and a broken
  // pack is reported without one.
  const bool readWhileOpening = ParseCommandLine(arguments).command == Command::kPlayPack;
  std::string error;
  std::unique_ptr<SdlPlatform> platform;
  Launch launch;
  if (readWhileOpening) {
    std::future<Launch> reading = std::async(std::launch::async, [&arguments] {
      return PrepareLaunch(arguments, std::cout, std::cerr);
    });
    platform = SdlPlatform::Create(error, /*hidden=*/true);
    launch = reading.get();
    if (launch.exitStatus) return *launch.exitStatus;
  } else {
    launch = PrepareLaunch(arguments, std::cout, std::cerr);
    if (launch.exitStatus) return *launch.exitStatus;
    platform = SdlPlatform::Create(error);
  }
  if (!platform) {
    std::fprintf(stderr, "quelb: no window could be opened: %s\n", error.c_str());
    return 1;
  }
  platform->SetWindowIcon(kGameIcon, kGameIconSize);
  platform->SetWindowTitle(WindowTitle(launch.packTitle));
  if (readWhileOpening) platform->ShowWindow();
  BestScoresFile bestScores(BestScoresPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")),
                            std::cerr);
  launch.options.bestScores = &bestScores;
  std::unique_ptr<runtime::Platform> wrapped = wrap ? wrap(*platform) : nullptr;
  runtime::Platform& played = wrapped ? *wrapped : *platform;
  game::FinalScore finalScore;
  const int status = launch.bank.empty()
                         ? game::PlayProgram(played, {}, questions::BuiltInRecords(),
                                             launch.options, {}, &finalScore)
                         : game::PlayProgram(played, {}, launch.bank, launch.options,
                                             launch.settings, &finalScore);
  // Started without a standard output, nobody reads the final score: it is not written. A full
  // disk or a pipe whose reader has gone is reported.
  if (outputClosed) return status;
  return WriteFinalScore(finalScore, status, std::cout, std::cerr);
}

}  // namespace quelb::programs::desktop

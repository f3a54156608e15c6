// The floors the desktop's figures are set against: the least an SDL2 program can do in the game's
// place, with the game's window, renderer and texture. `first-frame` opens the window, shows one
// frame, says when, and then blocks in its event wait; `frames` uploads and shows the whole frame
// every 15 ms. Usage: quelb_sdl_floor first-frame | frames [INTERVAL_MS]. Ends on the close button
// or a signal.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

long long EpochMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The game's window size: the largest whole scale within 90% of the usable desktop.
int FittingScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w * 9 / 10 / kWidth, usable.h * 9 / 10 / kHeight));
}

bool CloseRequested(const SDL_Event& event) {
  return event.type == SDL_QUIT ||
         (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

}  // namespace

int main(int argc, char** argv) {
  const bool framesMode = argc >= 2 && std::strcmp(argv[1], "frames") == 0;
  if (argc < 2 || (!framesMode && std::strcmp(argv[1], "first-frame") != 0)) {
    std::fprintf(stderr, "usage: %s first-frame | frames [INTERVAL_MS]\n", argv[0]);
    return 2;
  }
  const int intervalMs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 15;
  const bool reportFrames = framesMode && std::getenv("QUELB_REPORT_FRAMES") != nullptr;

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  const int scale = FittingScale();
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWidth * scale, kHeight * scale, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                                  : nullptr;
  if (texture == nullptr) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
  SDL_RenderSetIntegerScale(renderer, SDL_TRUE);

  std::vector<uint32_t> frame(static_cast<size_t>(kWidth) * kHeight, 0xFF000000u);
  const auto show = [&] {
    SDL_UpdateTexture(texture, nullptr, frame.data(), kWidth * static_cast<int>(sizeof(uint32_t)));
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  };
  show();
  std::fprintf(stderr, "floor: first frame presented at %lld us since the epoch\n", EpochMicros());

  SDL_Event event;
  if (!framesMode) {
    while (SDL_WaitEvent(&event) == 1 && !CloseRequested(event)) {
    }
  } else {
    // The whole frame uploaded and shown every interval.
    Uint64 next = SDL_GetTicks64() + static_cast<Uint64>(intervalMs);
    for (bool running = true; running;) {
      const Uint64 now = SDL_GetTicks64();
      const int timeoutMs = next > now ? static_cast<int>(next - now) : 0;
      if (SDL_WaitEventTimeout(&event, timeoutMs) == 1) {
        do {
          running = running && !CloseRequested(event);
        } while (SDL_PollEvent(&event) == 1);
      }
      if (SDL_GetTicks64() < next) continue;
      next += static_cast<Uint64>(intervalMs);
      show();
      if (reportFrames) std::fprintf(stderr, "floor: frame shown\n");
    }
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

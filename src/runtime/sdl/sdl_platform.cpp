// The SDL2 backend. The game's thread pumps SDL events at every poll point and blocks in
// SDL_WaitEventTimeout when it waits; the audio device's callback renders the music player, and the
// player's music-low mark pushes an event that wakes a blocked wait. While the player is silent the
// device rests, so that an idle game wakes for nothing but input and its own deadlines.
#include "runtime/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "runtime/music.h"
#include "runtime/screen.h"
#include "runtime/sdl/key_mapping.h"
#include "runtime/timing.h"

namespace quelb::runtime {

namespace {

constexpr const char* kWindowTitle = "THE QUELB TRIVIA";

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

// Starts SDL's video on a real display. Left to itself SDL falls back to its off-screen driver
// when there is none, which would run the game in an invisible window; that driver (and the
// dummy one) is used only when SDL_VIDEODRIVER asks for it.
bool InitVideo(std::string& error) {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = SDL_GetError();
    return false;
  }
  struct Candidate {
    const char* driver;
    const char* needsVariable;  // skipped when this environment variable is unset
  };
  static constexpr Candidate kCandidates[] = {
      {"x11", "DISPLAY"}, {"wayland", "WAYLAND_DISPLAY"}, {"KMSDRM", nullptr}};
  error.clear();
  for (const Candidate& candidate : kCandidates) {
    if (candidate.needsVariable != nullptr && SDL_getenv(candidate.needsVariable) == nullptr) {
      continue;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, candidate.driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (!error.empty()) error += "; ";
    error += std::string(candidate.driver) + ": " + SDL_GetError();
  }
  if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    error = "no display (DISPLAY and WAYLAND_DISPLAY are unset); " + error;
  }
  return false;
}

// SDL_Init and SDL_Quit as one resource.
struct SdlLibrary {
  bool ok = false;
  std::string error;
  SdlLibrary() {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
      error = SDL_GetError();
      return;
    }
    ok = InitVideo(error);
  }
  ~SdlLibrary() { SDL_Quit(); }
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
};

// The largest whole scale at which the window fits within 90% of the usable desktop.
int FittingScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int byWidth = usable.w * 9 / 10 / kScreenWidth;
  const int byHeight = usable.h * 9 / 10 / kScreenHeight;
  return std::max(1, std::min(byWidth, byHeight));
}

void PushWakeEvent(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

// What the device's callback needs: the player it renders and the event that wakes the game.
struct AudioFeed {
  MusicPlayer* player = nullptr;
  Uint32 wakeEvent = 0;
};

void SDLCALL RenderAudio(void* userdata, Uint8* stream, int lengthBytes) {
  const auto& feed = *static_cast<const AudioFeed*>(userdata);
  feed.player->Render(std::span(reinterpret_cast<int16_t*>(stream),
                                static_cast<size_t>(lengthBytes) / sizeof(int16_t)));
  // Run dry: the game, which may be blocked with nothing due, is woken to let the device rest.
  if (feed.player->Silent()) PushWakeEvent(feed.wakeEvent);
}

}  // namespace

struct SdlPlatform::State {
  SdlLibrary library;
  std::unique_ptr<SDL_Window, WindowDeleter> window;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  Uint32 wakeEvent = 0;  // pushed by the audio side when the music-low event is marked

  std::vector<uint32_t> frame = std::vector<uint32_t>(kScreenWidth * kScreenHeight, 0xFF000000u);
  bool presented = false;

  sdl::KeyTranslator translator;
  std::vector<KeyPress> keys;

  MusicPlayer* player = nullptr;
  AudioFeed feed;  // the device callback's view of the player
  SDL_AudioDeviceID device = 0;
  bool audioSubsystem = false;
  bool reportedPulling = false;  // the sink was told that the device pulls from the player
  // Paused, with the device's lock held by the game's thread: SDL's own audio thread then blocks
  // on the lock instead of writing a buffer of silence every few milliseconds, and a backend that
  // runs the callback on a thread of its own skips the lock while the device is paused.
  bool audioResting = false;
};

std::unique_ptr<SdlPlatform> SdlPlatform::Create(std::string& error, bool hidden) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  auto state = std::make_unique<State>();
  if (!state->library.ok) {
    error = state->library.error;
    return nullptr;
  }
  const int scale = FittingScale();
  state->window.reset(SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       kScreenWidth * scale, kScreenHeight * scale,
                                       SDL_WINDOW_RESIZABLE | (hidden ? SDL_WINDOW_HIDDEN : 0)));
  if (!state->window) {
    error = SDL_GetError();
    return nullptr;
  }
  // No SDL_RENDERER_PRESENTVSYNC: presenting must never hold up the game.
  state->renderer.reset(SDL_CreateRenderer(state->window.get(), -1, 0));
  if (!state->renderer) {
    state->renderer.reset(SDL_CreateRenderer(state->window.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!state->renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  // Set once the renderer is there: creating it may make the window anew, without its hints.
  SDL_SetWindowMinimumSize(state->window.get(), kScreenWidth, kScreenHeight);
  SDL_Renderer* renderer = state->renderer.get();
  SDL_RenderSetLogicalSize(renderer, kScreenWidth, kScreenHeight);
  SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
  state->texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight));
  if (!state->texture) {
    error = SDL_GetError();
    return nullptr;
  }
  state->wakeEvent = SDL_RegisterEvents(1);
  // Only keys, text, the window and the audio device matter; the rest would only wake the game.
  for (const Uint32 ignored :
       {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP,
        SDL_TEXTEDITING, SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION}) {
    SDL_EventState(ignored, SDL_IGNORE);
  }
  SDL_StartTextInput();
  auto platform = std::unique_ptr<SdlPlatform>(new SdlPlatform(std::move(state)));
  return platform;
}

SdlPlatform::SdlPlatform(std::unique_ptr<State> state) : state_(std::move(state)) {}

SdlPlatform::~SdlPlatform() {
  StopAudio();
  state_->texture.reset();
  state_->renderer.reset();
  state_->window.reset();
}

void SdlPlatform::SetWindowIcon(std::span<const uint32_t> argb, int width) {
  if (width <= 0 || argb.size() < static_cast<size_t>(width) * static_cast<size_t>(width)) return;
  // SDL copies the pixels; the surface only borrows them meanwhile.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(argb.data()), width, width, 32,
      width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(state_->window.get(), icon);
  SDL_FreeSurface(icon);
}

void SdlPlatform::ShowWindow() {
  SDL_ShowWindow(state_->window.get());
}

void SdlPlatform::SetWindowTitle(const std::string& title) {
  if (std::all_of(title.begin(), title.end(), [](char c) { return c >= ' ' && c < 0x7F; })) {
    SDL_SetWindowTitle(state_->window.get(), title.c_str());
    return;
  }
  // X11 converts the UTF-8 title by the C library's character type, which is ASCII until the
  // program sets a locale; for the call only, it is UTF-8, as SDL does itself around its input
  // method (no other thread runs yet).
  const char* kept = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = kept != nullptr ? kept : "C";
  std::setlocale(LC_CTYPE, "C.UTF-8");
  SDL_SetWindowTitle(state_->window.get(), title.c_str());
  std::setlocale(LC_CTYPE, previous.c_str());
}

Micros SdlPlatform::Now() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               state_->start)
      .count();
}

double SdlPlatform::SecondsSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto fraction =
      std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds));
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction.count();
}

void SdlPlatform::PumpEvents(InputSink& sink) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(&event, sink);
  DeliverKeys(sink);
  ServiceAudio(sink);
}

void SdlPlatform::WaitUntil(Micros deadline, InputSink& sink, bool forInput) {
  (void)forInput;      // a key, a window event or the audio side's event ends the wait alike
  ServiceAudio(sink);  // music queued just now starts before the wait
  // A key-down held for its text is finished by its bound at the latest.
  if (const std::optional<uint32_t> heldUntilMs = state_->translator.HeldUntilMs()) {
    const auto leftMs = static_cast<int32_t>(*heldUntilMs - SDL_GetTicks());
    deadline = std::min(deadline, Now() + std::max<Micros>(leftMs, 0) * 1000);
  }
  for (Micros now = Now(); now < deadline; now = Now()) {
    // SDL blocks in its event wait without a timeout: the display connection, a pushed event
    // and SDL's own wake-up end it.
    const int timeoutMs =
        deadline == kNoDeadline
            ? -1
            : static_cast<int>((std::min<Micros>(deadline - now, 1'000'000'000) + 999) / 1000);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs) == 1) {
      bool woken = Handle(&event, sink);
      while (SDL_PollEvent(&event)) woken |= Handle(&event, sink);
      DeliverKeys(sink);
      if (woken) break;
    }
  }
  DeliverKeys(sink);  // a held key-down past its bound
  ServiceAudio(sink);
}

bool SdlPlatform::Handle(const void* sdlEvent, InputSink& sink) {
  State& s = *state_;
  const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
  switch (event.type) {
    case SDL_KEYDOWN:
      if (sdl::IsFullscreenToggle(event.key)) {
        const bool full = (SDL_GetWindowFlags(s.window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(s.window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      s.translator.Feed(event, s.keys);
      return true;
    case SDL_TEXTINPUT:
      s.translator.Feed(event, s.keys);
      return true;
    case SDL_QUIT:
      sink.CloseRequested();
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          sink.CloseRequested();
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          RedrawLastFrame();
          return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          s.translator.Flush(s.keys);
          return true;
        default:
          return false;
      }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      RedrawLastFrame();
      return false;
    case SDL_AUDIODEVICEREMOVED:
      if (event.adevice.iscapture == 0 && s.device != 0 && event.adevice.which == s.device) {
        CloseAudioDevice();
        if (s.reportedPulling) sink.AudioDeviceChanged(false);
        s.reportedPulling = false;
        std::fprintf(stderr, "quelb: the audio device was lost; the game goes on silently\n");
      }
      return true;
    default:
      return event.type == s.wakeEvent;
  }
}

void SdlPlatform::DeliverKeys(InputSink& sink) {
  State& s = *state_;
  s.translator.FinishOverdue(SDL_GetTicks(), s.keys);
  for (const KeyPress& key : s.keys) sink.KeyDown(key);
  s.keys.clear();
}

void SdlPlatform::Present(const Screen& screen) {
  State& s = *state_;
  // Only the rows that changed since the last present are converted and uploaded; the rest of the
  // texture (and of the frame kept for redrawing) still holds them.
  bool changed = false;
  screen.Changed().ForEachRun([&](int top, int bottom) {
    screen.ToArgb(s.frame, top, bottom);
    UploadRows(top, bottom);
    changed = true;
  });
  if (changed) ShowTexture();
  s.presented = true;
}

void SdlPlatform::RedrawLastFrame() {
  // Before the game's first frame there is nothing to show again: that frame follows at once, and
  // a present of the blank frame ahead of it would only hold it up.
  if (!state_->presented) return;
  UploadRows(0, kScreenHeight);
  ShowTexture();
}

void SdlPlatform::UploadRows(int top, int bottom) {
  State& s = *state_;
  const SDL_Rect rows{0, top, kScreenWidth, bottom - top};
  SDL_UpdateTexture(s.texture.get(), &rows, &s.frame[static_cast<size_t>(top) * kScreenWidth],
                    kScreenWidth * static_cast<int>(sizeof(uint32_t)));
}

void SdlPlatform::ShowTexture() {
  State& s = *state_;
  SDL_SetRenderDrawColor(s.renderer.get(), 0, 0, 0, 255);
  SDL_RenderClear(s.renderer.get());
  SDL_RenderCopy(s.renderer.get(), s.texture.get(), nullptr, nullptr);
  SDL_RenderPresent(s.renderer.get());
}

int SdlPlatform::StartAudio(MusicPlayer& player) {
  State& s = *state_;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "quelb: no audio device (%s); the game plays silently\n", SDL_GetError());
    return kSampleRate;
  }
  s.audioSubsystem = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kAudioBufferFrames;
  want.callback = RenderAudio;
  s.feed = AudioFeed{&player, s.wakeEvent};
  want.userdata = &s.feed;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants. The device opens paused.
  s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (s.device == 0) {
    std::fprintf(stderr, "quelb: no audio device (%s); the game plays silently\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.audioSubsystem = false;
    return kSampleRate;
  }
  s.audioResting = true;  // paused already; it pulls nothing before the sink hears of it
  SDL_LockAudioDevice(s.device);
  s.player = &player;
  const Uint32 wakeEvent = s.wakeEvent;
  player.SetWakeCallback([wakeEvent] { PushWakeEvent(wakeEvent); });
  return kSampleRate;
}

void SdlPlatform::ServiceAudio(InputSink& sink) {
  State& s = *state_;
  if (s.device == 0) return;
  if (!s.reportedPulling) {
    s.reportedPulling = true;
    sink.AudioDeviceChanged(true);
  }
  SetAudioResting(OutputRests(*s.player));
}

void SdlPlatform::SetAudioResting(bool rest) {
  State& s = *state_;
  if (rest == s.audioResting) return;
  s.audioResting = rest;
  if (rest) {
    SDL_LockAudioDevice(s.device);  // waits for a callback in progress
    SDL_PauseAudioDevice(s.device, 1);
  } else {
    SDL_PauseAudioDevice(s.device, 0);
    SDL_UnlockAudioDevice(s.device);  // the audio thread renders its next buffer at once
  }
}

void SdlPlatform::CloseAudioDevice() {
  State& s = *state_;
  if (s.device == 0) return;
  if (s.audioResting) SDL_UnlockAudioDevice(s.device);  // closing joins the audio thread
  s.audioResting = false;
  SDL_CloseAudioDevice(s.device);  // waits for a callback in progress
  s.device = 0;
}

void SdlPlatform::StopAudio() {
  State& s = *state_;
  CloseAudioDevice();
  if (s.player) s.player->SetWakeCallback(nullptr);
  s.player = nullptr;
  s.reportedPulling = false;
  if (s.audioSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.audioSubsystem = false;
  }
}

}  // namespace quelb::runtime

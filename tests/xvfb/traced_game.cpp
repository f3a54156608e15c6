// The desktop game whose window reports on stderr what it does, for the checks under Xvfb and the
// window figures: every key press handed to the game, every frame shown, and when the first was.
#include <chrono>
#include <cstdio>
#include <memory>

#include "programs/desktop/window_game.h"
#include "runtime/screen.h"

namespace {

using quelb::runtime::InputSink;
using quelb::runtime::KeyPress;
using quelb::runtime::Micros;
using quelb::runtime::MusicPlayer;
using quelb::runtime::Platform;
using quelb::runtime::Screen;
using quelb::runtime::SdlPlatform;

// Hands everything on to the game's sink, printing each key press first.
class TracingSink final : public InputSink {
 public:
  explicit TracingSink(InputSink& game) : game_(game) {}

  void KeyDown(const KeyPress& key) override {
    std::fprintf(stderr, "quelb: key scan %d character %d modifiers %d", key.scanCode,
                 key.character, key.modifiers);
    // A character beyond code page 437, which only a pack's game takes.
    if (key.unicode != 0)
      std::fprintf(stderr, " unicode U+%04X", static_cast<unsigned>(key.unicode));
    std::fputc('\n', stderr);
    game_.KeyDown(key);
  }
  bool HotKeyCatches(const KeyPress& key) const override { return game_.HotKeyCatches(key); }
  void CloseRequested() override { game_.CloseRequested(); }
  void AudioDeviceChanged(bool pulling) override { game_.AudioDeviceChanged(pulling); }

 private:
  InputSink& game_;
};

// The window, with a line for every frame it shows and the moment of the first.
class ReportingPlatform final : public Platform {
 public:
  explicit ReportingPlatform(SdlPlatform& window) : window_(window) {}

  Micros Now() override { return window_.Now(); }
  double SecondsSinceMidnight() override { return window_.SecondsSinceMidnight(); }
  void PumpEvents(InputSink& sink) override {
    TracingSink tracing(sink);
    window_.PumpEvents(tracing);
  }
  void WaitUntil(Micros deadline, InputSink& sink, bool forInput) override {
    TracingSink tracing(sink);
    window_.WaitUntil(deadline, tracing, forInput);
  }
  void Present(const Screen& screen) override {
    // The window shows a frame only when some row has changed since the last one.
    const bool shown = screen.Changed().Any();
    window_.Present(screen);
    if (shown) std::fprintf(stderr, "quelb: frame shown\n");
    if (!presented_) {
      presented_ = true;
      const auto epochUs = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
      std::fprintf(stderr,
                   "quelb: first frame presented at %lld us since the epoch, %.1f ms after "
                   "the window was requested\n",
                   static_cast<long long>(epochUs), static_cast<double>(window_.Now()) / 1000.0);
    }
  }
  int StartAudio(MusicPlayer& player) override { return window_.StartAudio(player); }
  void StopAudio() override { window_.StopAudio(); }

 private:
  SdlPlatform& window_;
  bool presented_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  return quelb::programs::desktop::PlayInWindow(
      argc, argv, [](SdlPlatform& window) -> std::unique_ptr<Platform> {
        return std::make_unique<ReportingPlatform>(window);
      });
}

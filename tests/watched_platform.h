// A headless backend with an observer in front: every key on its way to the runtime and every poll
// point of the game can be looked at, and keys can be pressed at poll points where no virtual time
// passes (the "Searching..." loop). Used by the key-storm and long-run tests and by the fuzzer.
#pragma once

#include <cstdint>
#include <functional>

#include "game/game.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/keys.h"
#include "runtime/platform.h"
#include "runtime/screen.h"

namespace quelb::testing_support {

using runtime::KeyPress;
using runtime::Micros;

class WatchedPlatform final : public runtime::Platform, private runtime::InputSink {
 public:
  explicit WatchedPlatform(runtime::HeadlessPlatform& inner) : inner_(inner) {}

  // Called for every key just before it reaches the runtime (hot-key state still as it was).
  std::function<void(const KeyPress&)> onKey;
  // Called at every poll point after the input due has been delivered.
  std::function<void()> onPoll;
  // Called at every non-blocking poll; may press keys through the sink it is given.
  std::function<void(runtime::InputSink&)> inject;

  runtime::HeadlessPlatform& Headless() { return inner_; }

  Micros Now() override { return inner_.Now(); }
  double SecondsSinceMidnight() override { return inner_.SecondsSinceMidnight(); }
  void PumpEvents(runtime::InputSink& sink) override {
    sink_ = &sink;
    inner_.PumpEvents(*this);
    if (inject) inject(*this);
    if (onPoll) onPoll();
  }
  void WaitUntil(Micros deadline, runtime::InputSink& sink, bool forInput) override {
    sink_ = &sink;
    inner_.WaitUntil(deadline, *this, forInput);
    if (onPoll) onPoll();
  }
  void Present(const runtime::Screen& screen) override { inner_.Present(screen); }
  int StartAudio(runtime::MusicPlayer& player) override { return inner_.StartAudio(player); }
  void StopAudio() override { inner_.StopAudio(); }

 private:
  void KeyDown(const KeyPress& key) override {
    if (onKey) onKey(key);
    sink_->KeyDown(key);
  }
  bool HotKeyCatches(const KeyPress& key) const override { return sink_->HotKeyCatches(key); }
  void CloseRequested() override { sink_->CloseRequested(); }
  void AudioDeviceChanged(bool pulling) override { sink_->AudioDeviceChanged(pulling); }

  runtime::HeadlessPlatform& inner_;
  runtime::InputSink* sink_ = nullptr;
};

// Whether a press is one of the game's hot keys by its definition (enabled or not), by the
// production rule.
inline bool IsQuitKey(const KeyPress& key) {
  return game::kQuitKeyDefinition.Matches(key);
}
inline bool IsSoundKey(const KeyPress& key) {
  return game::kSoundKeyDefinition.Matches(key);
}
inline bool IsHelpKey(const KeyPress& key) {
  return runtime::kHelpKeyDefinition.Matches(key);
}

}  // namespace quelb::testing_support

// The headless backend: a virtual clock that jumps instead of sleeping, key presses scripted by a
// test or tool, and capture of what the speaker played. Nothing here touches a display or a sound
// card.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "runtime/music.h"
#include "runtime/platform.h"

namespace quelb::runtime {

// Thrown when the game waits for the player and the script has nothing more to give; not a
// std::exception, so nothing in the game mistakes it for a fault, and it unwinds the game to
// whoever started it (platform.h, WaitUntil).
struct ScriptEnded {};

class HeadlessPlatform final : public Platform {
 public:
  static constexpr int kDefaultSampleRate = MusicPlayer::kDefaultSampleRate;
  explicit HeadlessPlatform(int sampleRateHz = kDefaultSampleRate);

  // A press delivered the next time the game waits for the player, after `idle` more microseconds
  // of virtual waiting. Presses queued this way come one per wait, in order.
  void Type(const KeyPress& key, Micros idle = 0);
  void Type(std::string_view text,
            Micros idlePerKey = 0);  // characters on their keys, then nothing
  // A press delivered as soon as the virtual clock reaches `time`, whatever the game is doing.
  void PressAt(Micros time, const KeyPress& key);
  // Called when the game waits for the player and nothing is scripted: it may script more presses.
  // Returning false ends the run (ScriptEnded is thrown).
  void SetPlayer(std::function<bool(HeadlessPlatform&)> player) { player_ = std::move(player); }
  // The close button, pressed at `time`.
  void CloseAt(Micros time) {
    closeAt_ = time;
    SetStandsStill(false);
  }

  void SetSecondsSinceMidnight(double seconds) { secondsSinceMidnight_ = seconds; }
  // An audio output that keeps what it plays, pulling by the virtual clock (off by default: there
  // is then no output, and the runtime advances the player by the clock). Takes effect at the next
  // poll point.
  void CaptureAudio(bool on) {
    captureAudio_ = on;
    SetStandsStill(false);
  }
  const std::vector<int16_t>& Audio() const { return audio_; }
  int PresentCount() const { return presents_; }
  // Called with every frame the runtime presents (at most at display rate, as a window would show).
  // Without one, the frames are shown to no one and the game is not woken for them.
  void SetFrameObserver(std::function<void(const Screen&, Micros)> observer) {
    frameObserver_ = std::move(observer);
    SetShowsFrames(frameObserver_ != nullptr);
  }
  size_t ScriptedKeysLeft() const { return typed_.size() + timed_.size(); }
  // Microseconds of virtual time the game has spent waiting for the player.
  Micros IdleTime() const { return idleTime_; }

  Micros Now() override { return now_; }
  double SecondsSinceMidnight() override { return secondsSinceMidnight_ + now_ / 1e6; }
  void PumpEvents(InputSink& sink) override;
  void WaitUntil(Micros deadline, InputSink& sink, bool forInput) override;
  void Present(const Screen& screen) override;
  int StartAudio(MusicPlayer& player) override;
  void StopAudio() override;

 private:
  struct Typed {
    KeyPress key;
    Micros idle;
  };
  struct Timed {
    Micros time;
    KeyPress key;
  };
  // Delivers the timed presses and the close that are due; the usual case, nothing timed, is one
  // test at the call.
  void DeliverDue(InputSink& sink) {
    if (!timed_.empty() || closeAt_ >= 0) DeliverTimed(sink);
  }
  void DeliverTimed(InputSink& sink);
  // Reports the captured output starting or stopping, and pulls the samples due by now; without an
  // output, none asked for, there is nothing to pull and nothing to report.
  void ServiceAudio(InputSink& sink) {
    if (music_ != nullptr && (capturing_ || captureAudio_)) PullAudio(sink);
  }
  void PullAudio(InputSink& sink);

  int sampleRateHz_;
  Micros now_ = 0;
  double secondsSinceMidnight_ = 12 * 3600.0;
  std::deque<Typed> typed_;
  Micros typedWaited_ = 0;   // idle time spent on the front typed press
  std::deque<Timed> timed_;  // kept in time order
  Micros closeAt_ = -1;
  std::function<bool(HeadlessPlatform&)> player_;
  std::function<void(const Screen&, Micros)> frameObserver_;
  bool captureAudio_ = false;
  MusicPlayer* music_ = nullptr;  // between StartAudio and StopAudio
  bool capturing_ = false;        // reported as pulling
  bool resting_ = false;          // the capture rests while the player is silent (OutputRests)
  FrameClock captureClock_;
  std::vector<int16_t> audio_;
  int presents_ = 0;
  Micros idleTime_ = 0;
};

// Writes the screen as seen through its palette to a PNG file. False on error, with errno saying
// why; no partial file is left behind.
bool WritePng(const Screen& screen, const char* path);
// The same for the rectangle of `width` x `height` pixels from (left, top); off-screen parts are
// black.
bool WritePngRegion(const Screen& screen, int left, int top, int width, int height,
                    const char* path);

}  // namespace quelb::runtime

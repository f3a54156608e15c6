// The small interface between the machine model and the machine it runs on. Two implementations:
// headless (virtual clock, scripted keys) and SDL2 (a window, the keyboard, an audio device, real
// time).
#pragma once

#include <span>

#include "runtime/keys.h"
#include "runtime/timing.h"

namespace quelb::runtime {

class MusicPlayer;
class Screen;

// Where a backend delivers input.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void KeyDown(const KeyPress& key) = 0;
  virtual void CloseRequested() = 0;  // the window's close button: ends the program like Terminate
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Microseconds on the backend's monotonic clock (virtual in the headless backend).
  virtual Micros Now() = 0;
  // Local time of day in seconds, for seeding the random generator.
  virtual double SecondsSinceMidnight() = 0;
  // Delivers the input that has arrived, without blocking.
  virtual void PumpEvents(InputSink& sink) = 0;
  // Blocks until `deadline` or until input or an audio-side event arrives, delivering the input.
  // `for_input` tells that the game waits for the player rather than for time to pass.
  virtual void WaitUntil(Micros deadline, InputSink& sink, bool for_input) = 0;
  // Shows the screen as it is now.
  virtual void Present(const Screen& screen) = 0;
  // Lets the backend's audio side pull samples from `player`. False when it has no audio device:
  // the runtime then advances the player by the clock and hands the samples to ConsumeAudio.
  virtual bool StartAudio(MusicPlayer& player) = 0;
  // Stops pulling samples; the player is not touched after this returns.
  virtual void StopAudio() {}
  virtual void ConsumeAudio(std::span<const int16_t> samples) { (void)samples; }
  // Whether ConsumeAudio wants real samples (otherwise the player only advances).
  virtual bool WantsAudioSamples() const { return false; }
  virtual int AudioSampleRate() const = 0;
};

}  // namespace quelb::runtime

// The small interface between the machine model and the machine it runs on: a clock, input, a
// picture and an audio output. Three backends, each a leaf behind it: headless (virtual clock,
// scripted keys, captured sound), SDL2 (a window, the keyboard, an audio device, real time) and the
// browser (a canvas, the page's keys, an audio worklet, the page's clock).
#pragma once

#include "runtime/keys.h"
#include "runtime/timing.h"

namespace quelb::runtime {

class MusicPlayer;
class Screen;

// Where a backend delivers what happened outside the game. Called only from within PumpEvents and
// WaitUntil, in the game's thread.
class InputSink {
 public:
  virtual ~InputSink() = default;
  // A key was pressed.
  virtual void KeyDown(const KeyPress& key) = 0;
  // Whether an enabled hot key would catch `key` now: such a key acts the moment it is pressed.
  virtual bool HotKeyCatches(const KeyPress& key) const = 0;
  // The window's close button was pressed: ends the program like Terminate.
  virtual void CloseRequested() = 0;
  // The audio output began (true) or ceased (false) to pull samples from the player; while it does
  // not, the runtime advances the player by the clock. Reported before the first pull and after the
  // last one, so that the two never advance the player at once.
  virtual void AudioDeviceChanged(bool pulling) = 0;
};

// The backend. Every method is called from the game's thread only.
class Platform {
 public:
  virtual ~Platform() = default;

  // Microseconds on a monotonic clock (virtual in the headless backend).
  virtual Micros Now() = 0;
  // Local time of day in seconds, for seeding the random generator.
  virtual double SecondsSinceMidnight() = 0;
  // Delivers to `sink` whatever has happened since the last call, without blocking.
  virtual void PumpEvents(InputSink& sink) = 0;
  // Blocks until `deadline` (kNoDeadline: none) or until something happens (input, the player's
  // wake callback), then delivers like PumpEvents. May return early.
  // `forInput` is true only while the game reads a key with none waiting: it is idle until the
  // player presses one, and `deadline` is merely the runtime's own next timer, or none. A backend
  // may act on it (the page shows the entry line as the game has it; the headless backend plays
  // its script's next key); a Wait or a full music queue passes false.
  // A backend may end a wait by throwing something of its own that is not a std::exception: the
  // game and the machine model catch no such thing, so it unwinds them to whoever started the game.
  virtual void WaitUntil(Micros deadline, InputSink& sink, bool forInput) = 0;
  // Shows `screen` as it is now.
  virtual void Present(const Screen& screen) = 0;
  // Prepares the audio output for `player` and returns its rate in frames a second (any rate when
  // there is no output). The output pulls only between the AudioDeviceChanged(true) and (false)
  // that the backend reports, and rests while OutputRests(player) (music.h).
  virtual int StartAudio(MusicPlayer& player) = 0;
  // Closes the audio output; the player is not touched after this returns.
  virtual void StopAudio() = 0;

  // True while the backend knows that, until its next WaitUntil, Now() keeps returning what it
  // returns at this moment and PumpEvents would deliver nothing: the runtime's poll points then
  // skip both. A backend whose clock runs or whose input comes from outside never says so.
  bool StandsStill() const { return standsStill_; }
  // False while no one sees the frames the backend is given (the headless backend with no frame
  // observer): the runtime then wakes for no frame and presents at its next poll point past the
  // frame's time.
  bool ShowsFrames() const { return showsFrames_; }

 protected:
  void SetStandsStill(bool still) { standsStill_ = still; }
  void SetShowsFrames(bool shows) { showsFrames_ = shows; }

 private:
  bool standsStill_ = false;
  bool showsFrames_ = true;
};

}  // namespace quelb::runtime

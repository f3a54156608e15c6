// Music is data: the PLAY parser turns a script into queue entries, the player takes them from the
// 100-entry queue as each begins to sound and synthesises a square wave. The music-low event is
// marked when an entry is taken, so it behaves the same with or without an audio device.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/timing.h"

namespace quelb::runtime {

// One note, rest or tone. Lengths are in music units of 2048 timer cycles (a clock tick is 32
// units).
struct MusicEntry {
  double frequencyHz = 0;   // 0 for a rest
  int64_t soundUnits = 0;   // sounding part (0 for a rest)
  int64_t silentUnits = 0;  // silence after it (articulation gap, or the whole rest)
  bool operator==(const MusicEntry&) const = default;
};

// What PLAY remembers from one script to the next.
struct PlayState {
  int octave = 4;
  int tempo = 120;
  int length = 4;
  int soundingEighths = 7;  // articulation: MN sounds 7/8 of a note, ML 8/8, MS 6/8
};

// Parses a PLAY script into entries, updating `state`. Unknown characters are skipped.
std::vector<MusicEntry> ParsePlay(std::string_view script, PlayState& state);

// Frequency of note `semitone` (0 = C ... 11 = B) in `octave` (0-6): 1193182 / (divisor >> octave).
double NoteFrequency(int semitone, int octave);

// The background music player. The queue side is called from the game's thread; Render from the
// audio side (a device callback) or from the runtime itself when there is no device.
class MusicPlayer {
 public:
  static constexpr size_t kQueueCapacity = 100;
  static constexpr int kDefaultSampleRate = 48000;

  explicit MusicPlayer(int sampleRateHz = kDefaultSampleRate);

  int SampleRate() const { return sampleRateHz_; }
  // Changes the rate; only before anything has been queued or played.
  void SetSampleRate(int sampleRateHz);

  // Queue side.
  bool TryEnqueue(const MusicEntry& entry);  // false while the queue is full
  // Queues as many of `entries` as fit, under one lock, so the audio side never sees half of them.
  // Returns how many were queued.
  size_t TryEnqueueMany(std::span<const MusicEntry> entries);
  size_t Queued() const;
  bool Silent() const;                // nothing queued and nothing sounding
  void SetLowThreshold(int entries);  // OnMusicLow(n)
  void SetTrapEnabled(bool enabled);
  bool TakeMusicLowEvent();  // reads and clears the pending mark
  bool MusicLowPending() const { return lowPending_.load(std::memory_order_acquire); }
  // Called on the audio side right after the event is marked (a backend uses it to wake the game).
  void SetWakeCallback(std::function<void()> wake);

  // Audio side. Renders the next frames (mono), taking entries from the queue as each begins.
  void Render(std::span<int16_t> out);
  // Renders as Render does, except that a call which marks the music-low event stops where the
  // queue then runs dry: an output that renders far ahead of what is heard leaves the game its
  // chance to queue more before the player goes on into silence. Returns the frames rendered.
  size_t RenderUntilDry(std::span<int16_t> out);
  // Advances by `frames` as Render would, without synthesising samples. Called only while no
  // output pulls from the player, by the thread that queues its music.
  void Skip(int64_t frames);
  int64_t FramesPlayed() const;
  // Frames until the next entry will be taken from the queue; -1 while nothing sounds or waits.
  int64_t FramesUntilNextTake() const;

 private:
  // Takes the front entry to be played from frame `framesPlayed_`; true when that marks the event.
  bool TakeNextLocked();
  // Finishes every entry that has ended by now and takes the next one; true when an event was
  // marked.
  bool FinishEndedLocked();
  void Synthesise(std::span<int16_t> out);
  void AdvancePhase(int64_t frames);
  // Returns the frames advanced: all of them, unless `stopDryAfterMark` and the call marked
  // the event and then found the queue empty.
  int64_t Advance(std::span<int16_t> out, int64_t frames, bool stopDryAfterMark);

  int sampleRateHz_;
  double maxFrequencyHz_;  // at and above this a note is played as silence
  mutable std::mutex mutex_;
  std::deque<MusicEntry> queue_;
  std::function<void()> wake_;
  int lowThreshold_ = 1;
  bool trapEnabled_ = false;
  std::atomic<bool> lowPending_{false};
  // Nothing queued and nothing sounding; written under the lock wherever either changes, read
  // without it, so that a poll point finds a silent player at the cost of one load.
  std::atomic<bool> silent_{true};
  std::atomic<int64_t> framesPlayedShown_{0};  // framesPlayed_, as the last advance left it
  int64_t framesPlayed_ = 0;
  // The entry sounding now. Its boundaries come from the music units counted since the run of
  // back-to-back entries began at `runOriginFrame_`, so lengths never drift.
  bool playing_ = false;
  MusicEntry current_{};
  int64_t runOriginFrame_ = 0;
  int64_t entryStartUnits_ = 0;  // music units from the run's origin to the entry's start
  int64_t soundEndFrame_ = 0;
  int64_t entryEndFrame_ = 0;
  bool heldAtDry_ = false;  // RenderUntilDry stopped where the queue ran dry, and no frame since
  // The oscillator: phase in cycles [0, 1), its step per frame, and the pitch it was set for.
  double phase_ = 0;
  double phaseStep_ = 0;
  double phaseFrequencyHz_ = -1;
  bool audible_ = false;  // the current entry's pitch can be heard (not a rest, not ultrasonic)
};

// The rule every audio output follows (the window's device, the page's audio context, the headless
// capture): while the player is silent the output rests, pulling nothing and costing nothing. Only
// the game's thread queues music, and a backend services its output before its clock moves on, so
// a player found silent at one service stays silent until the next: the answer holds until then.
inline bool OutputRests(const MusicPlayer& player) {
  return player.Silent();
}

// The frame a player should have reached at each moment when it is advanced by a clock, counted
// from one (frame, time) origin: set where the clock takes over, so it carries on without a jump.
class FrameClock {
 public:
  FrameClock() = default;
  FrameClock(int64_t originFrame, Micros originTime, int sampleRateHz)
      : originFrame_(originFrame), originTime_(originTime), sampleRateHz_(sampleRateHz) {}

  int64_t FrameAt(Micros time) const;
  // The first moment at which `player`, advanced to FrameAt, has taken its next entry from the
  // queue (so the music-low mark is due); -1 while nothing sounds or waits.
  Micros NextTakeTime(const MusicPlayer& player) const;

 private:
  int64_t originFrame_ = 0;
  Micros originTime_ = 0;
  int sampleRateHz_ = 1;
};

}  // namespace quelb::runtime

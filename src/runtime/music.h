// Music is data: the PLAY parser turns a script into queue entries, the player takes them from the
// 100-entry queue as each begins to sound and synthesises a square wave. The music-low event is marked
// when an entry is taken, so it behaves the same with or without an audio device.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace quelb::runtime {

// One note, rest or tone. Lengths are in music units of 2048 timer cycles (a clock tick is 32 units).
struct MusicEntry {
  double frequency_hz = 0;    // 0 for a rest
  int64_t sound_units = 0;    // sounding part (0 for a rest)
  int64_t silent_units = 0;   // silence after it (articulation gap, or the whole rest)
  bool operator==(const MusicEntry&) const = default;
};

// What PLAY remembers from one script to the next.
struct PlayState {
  int octave = 4;
  int tempo = 120;
  int length = 4;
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

  explicit MusicPlayer(int sample_rate_hz);

  int SampleRate() const { return sample_rate_hz_; }

  // Queue side.
  bool TryEnqueue(const MusicEntry& entry);  // false while the queue is full
  size_t Queued() const;
  bool Silent() const;  // nothing queued and nothing sounding
  void SetLowThreshold(int entries);  // OnMusicLow(n)
  void SetTrapEnabled(bool enabled);
  bool TakeMusicLowEvent();  // reads and clears the pending mark
  // Called on the audio side right after the event is marked (a backend uses it to wake the game).
  void SetWakeCallback(std::function<void()> wake);

  // Audio side. Renders the next frames (mono), taking entries from the queue as each begins.
  void Render(std::span<int16_t> out);
  // Advances by `frames` as Render would, without synthesising samples.
  void Skip(int64_t frames);
  int64_t FramesPlayed() const;
  // Frames until the next entry will be taken from the queue; -1 while nothing sounds or waits.
  int64_t FramesUntilNextTake() const;

 private:
  void Advance(std::span<int16_t> out, int64_t frames);

  int sample_rate_hz_;
  mutable std::mutex mutex_;
  std::deque<MusicEntry> queue_;
  std::function<void()> wake_;
  int low_threshold_ = 1;
  bool trap_enabled_ = false;
  std::atomic<bool> low_pending_{false};
  // The entry sounding now and where it ends.
  bool playing_ = false;
  MusicEntry current_{};
  int64_t frames_played_ = 0;
  int64_t entry_start_units_ = 0;   // music units since the player started, where the entry began
  int64_t sound_end_frame_ = 0;
  int64_t entry_end_frame_ = 0;
  double phase_ = 0;
};

}  // namespace quelb::runtime

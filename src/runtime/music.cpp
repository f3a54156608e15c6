// PLAY parsing, the music queue and the square-wave synthesiser (placeholder until the sound lands).
#include "runtime/music.h"

#include <algorithm>

namespace quelb::runtime {

std::vector<MusicEntry> ParsePlay(std::string_view script, PlayState& state) {
  (void)script, (void)state;
  return {};
}

double NoteFrequency(int semitone, int octave) {
  (void)semitone, (void)octave;
  return 0;
}

MusicPlayer::MusicPlayer(int sample_rate_hz) : sample_rate_hz_(sample_rate_hz) {}

bool MusicPlayer::TryEnqueue(const MusicEntry& entry) {
  std::lock_guard lock(mutex_);
  if (queue_.size() >= kQueueCapacity) return false;
  queue_.push_back(entry);
  return true;
}

size_t MusicPlayer::Queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

bool MusicPlayer::Silent() const {
  std::lock_guard lock(mutex_);
  return queue_.empty() && !playing_;
}

void MusicPlayer::SetLowThreshold(int entries) {
  std::lock_guard lock(mutex_);
  low_threshold_ = entries;
}

void MusicPlayer::SetTrapEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  trap_enabled_ = enabled;
}

bool MusicPlayer::TakeMusicLowEvent() { return low_pending_.exchange(false); }

void MusicPlayer::SetWakeCallback(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

void MusicPlayer::Render(std::span<int16_t> out) {
  std::fill(out.begin(), out.end(), int16_t{0});
  Advance(out, static_cast<int64_t>(out.size()));
}

void MusicPlayer::Skip(int64_t frames) { Advance({}, frames); }

int64_t MusicPlayer::FramesPlayed() const {
  std::lock_guard lock(mutex_);
  return frames_played_;
}

int64_t MusicPlayer::FramesUntilNextTake() const { return -1; }

void MusicPlayer::Advance(std::span<int16_t> out, int64_t frames) {
  (void)out;
  std::lock_guard lock(mutex_);
  queue_.clear();
  frames_played_ += frames;
}

}  // namespace quelb::runtime

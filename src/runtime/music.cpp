// PLAY parsing, the music queue and the square-wave synthesiser that takes entries from it as each
// begins to sound.
#include "runtime/music.h"

#include <algorithm>
#include <cmath>

#include "runtime/macro_lexer.h"
#include "runtime/timing.h"

namespace quelb::runtime {

namespace {

// Speaker timer divisors of the twelve notes of octave 0, C to B.
constexpr int kNoteDivisors[12] = {18078, 17016, 16070, 15225, 14463, 13559,
                                   12761, 12052, 11418, 10847, 10220, 9642};
constexpr int kLowestOctave = 0;
constexpr int kHighestOctave = 6;
constexpr int kLastNote = (kHighestOctave + 1) * 12 - 1;
constexpr int kMinTempo = 32;
constexpr int kMaxTempo = 255;
constexpr int kMinLength = 1;
constexpr int kMaxLength = 64;
constexpr int kMaxDots = 8;  // more dots are accepted and ignored
// A whole note lasts INT(139825 / tempo) music units: 2330 at tempo 60, about 4 seconds.
constexpr int64_t kWholeNoteUnitsAtTempo1 = 139825;

// Semitone of a note letter within its octave (A to G), or -1.
int LetterSemitone(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
    default:
      return -1;
  }
}

// Length in music units of a note or rest of 1/`length` of a whole note, lengthened by its dots.
int64_t LengthUnits(const PlayState& state, int length, MacroLexer& lexer) {
  int64_t units = (kWholeNoteUnitsAtTempo1 / state.tempo) / length;
  for (int dots = 0; lexer.Accept('.'); ++dots) {
    if (dots < kMaxDots) units = units * 3 / 2;
  }
  return units;
}

// The length given after a note or rest, if it is in range; otherwise `fallback`.
int OptionalLength(MacroLexer& lexer, int fallback) {
  const std::optional<int> n = lexer.Number();
  return (n && *n >= kMinLength && *n <= kMaxLength) ? *n : fallback;
}

MusicEntry NoteEntry(int note, int64_t units, const PlayState& state) {
  note = std::clamp(note, 0, kLastNote);
  const int64_t silentUnits = units * (8 - state.soundingEighths) / 8;
  return MusicEntry{NoteFrequency(note % 12, note / 12), units - silentUnits, silentUnits};
}

MusicEntry RestEntry(int64_t units) {
  return MusicEntry{0, 0, units};
}

// Integral of the unit square wave (+1 for the first half cycle, -1 for the second) from the start
// of a cycle to `phase` in [0, 1]: a triangle that is 0 again after a whole cycle.
inline double SquareIntegral(double phase) {
  return phase < 0.5 ? phase : 1.0 - phase;
}

constexpr double kAmplitude = 8192;   // a quarter of full scale
constexpr int16_t kHighLevel = 8192;  // the same, as the samples of a whole half cycle
// Below this phase step (a pitch under 0.00005 Hz at 48 kHz) the rounding of the phase's additions
// could show in a sample, so every sample is worked out from the integral.
constexpr double kSmallestRunStep = 0x1p-30;
constexpr double kHighestAudibleHz = 20'000;  // notes above this (or above Nyquist) are silence

// Music units in a run after which the frame count is exact again: 596591 units are 1024 seconds.
constexpr int64_t kRebaseUnits = kTimerHz / 2;
constexpr int64_t kRebaseSeconds = 1024;
static_assert(kRebaseUnits * kTimerCyclesPerMusicUnit == kRebaseSeconds * kTimerHz);
// Longest part of an entry (about 85 days), so that counting its frames cannot overflow.
constexpr int64_t kMaxPartUnits = int64_t{1} << 32;

int64_t SoundUnits(const MusicEntry& e) {
  return std::clamp<int64_t>(e.soundUnits, 0, kMaxPartUnits);
}
int64_t SilentUnits(const MusicEntry& e) {
  return std::clamp<int64_t>(e.silentUnits, 0, kMaxPartUnits);
}

}  // namespace

std::vector<MusicEntry> ParsePlay(std::string_view script, PlayState& state) {
  std::vector<MusicEntry> entries;
  MacroLexer lexer(script);
  for (char command = lexer.NextCommand(); command != '\0'; command = lexer.NextCommand()) {
    const int semitone = LetterSemitone(command);
    if (semitone >= 0) {
      int note = state.octave * 12 + semitone;
      if (lexer.Accept('#') || lexer.Accept('+')) {
        ++note;
      } else if (lexer.Accept('-')) {
        --note;
      }
      const int length = OptionalLength(lexer, state.length);
      entries.push_back(NoteEntry(note, LengthUnits(state, length, lexer), state));
      continue;
    }
    switch (command) {
      case 'O':
        if (const auto n = lexer.Number())
          state.octave = std::clamp(*n, kLowestOctave, kHighestOctave);
        break;
      case 'T':
        if (const auto n = lexer.Number()) state.tempo = std::clamp(*n, kMinTempo, kMaxTempo);
        break;
      case 'L':
        if (const auto n = lexer.Number()) state.length = std::clamp(*n, kMinLength, kMaxLength);
        break;
      case 'P': {
        const int length = OptionalLength(lexer, state.length);
        entries.push_back(RestEntry(LengthUnits(state, length, lexer)));
        break;
      }
      case 'N': {  // note by number: 1 is C of octave 0, 84 B of octave 6, 0 a rest
        const auto n = lexer.Number();
        if (!n || *n > kLastNote + 1) break;
        const int64_t units = LengthUnits(state, state.length, lexer);
        entries.push_back(*n == 0 ? RestEntry(units) : NoteEntry(*n - 1, units, state));
        break;
      }
      case '<':
        state.octave = std::max(state.octave - 1, kLowestOctave);
        break;
      case '>':
        state.octave = std::min(state.octave + 1, kHighestOctave);
        break;
      case 'M':
        if (lexer.Accept('N')) {
          state.soundingEighths = 7;
        } else if (lexer.Accept('L')) {
          state.soundingEighths = 8;
        } else if (lexer.Accept('S')) {
          state.soundingEighths = 6;
        } else if (!lexer.Accept('B')) {
          lexer.Accept('F');  // foreground or background: the queue always plays in the background
        }
        break;
      default:
        break;  // anything else is skipped
    }
  }
  return entries;
}

double NoteFrequency(int semitone, int octave) {
  const int note =
      std::clamp(std::clamp(octave, kLowestOctave, kHighestOctave) * 12 + semitone, 0, kLastNote);
  return static_cast<double>(kTimerHz) / (kNoteDivisors[note % 12] >> (note / 12));
}

MusicPlayer::MusicPlayer(int sampleRateHz)
    : sampleRateHz_(std::max(sampleRateHz, 1)),
      maxFrequencyHz_(std::min(kHighestAudibleHz, sampleRateHz_ / 2.0)) {}

void MusicPlayer::SetSampleRate(int sampleRateHz) {
  std::lock_guard lock(mutex_);
  sampleRateHz_ = std::max(sampleRateHz, 1);
  maxFrequencyHz_ = std::min(kHighestAudibleHz, sampleRateHz_ / 2.0);
}

bool MusicPlayer::TryEnqueue(const MusicEntry& entry) {
  return TryEnqueueMany({&entry, 1}) == 1;
}

size_t MusicPlayer::TryEnqueueMany(std::span<const MusicEntry> entries) {
  std::lock_guard lock(mutex_);
  const size_t n = std::min(entries.size(), kQueueCapacity - queue_.size());
  queue_.insert(queue_.end(), entries.begin(), entries.begin() + static_cast<ptrdiff_t>(n));
  if (n > 0) silent_.store(false, std::memory_order_release);
  return n;
}

size_t MusicPlayer::Queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

bool MusicPlayer::Silent() const {
  return silent_.load(std::memory_order_acquire);
}

void MusicPlayer::SetLowThreshold(int entries) {
  std::lock_guard lock(mutex_);
  lowThreshold_ = entries;
}

void MusicPlayer::SetTrapEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  trapEnabled_ = enabled;
}

bool MusicPlayer::TakeMusicLowEvent() {
  return MusicLowPending() && lowPending_.exchange(false);  // a read alone while nothing is marked
}

void MusicPlayer::SetWakeCallback(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

void MusicPlayer::Render(std::span<int16_t> out) {
  Advance(out, static_cast<int64_t>(out.size()), false);
}

size_t MusicPlayer::RenderUntilDry(std::span<int16_t> out) {
  return static_cast<size_t>(Advance(out, static_cast<int64_t>(out.size()), true));
}

void MusicPlayer::Skip(int64_t frames) {
  if (frames <= 0) return;
  // Silence: nothing to take and nothing to mark, only frames that pass (Advance's dry case). No
  // output pulls meanwhile and only this thread queues, so the player stays silent and its count
  // is this thread's alone: the usual wait, with no music, takes no lock.
  if (Silent()) {
    heldAtDry_ = false;
    framesPlayed_ += frames;
    framesPlayedShown_.store(framesPlayed_, std::memory_order_release);
    return;
  }
  Advance({}, frames, false);
}

int64_t MusicPlayer::FramesPlayed() const {
  return framesPlayedShown_.load(std::memory_order_acquire);
}

int64_t MusicPlayer::FramesUntilNextTake() const {
  if (Silent()) return -1;  // nothing sounds or waits: no lock taken
  std::lock_guard lock(mutex_);
  if (playing_) return entryEndFrame_ - framesPlayed_;
  return queue_.empty() ? -1 : 0;
}

bool MusicPlayer::TakeNextLocked() {
  current_ = queue_.front();
  queue_.pop_front();
  playing_ = true;
  const int64_t soundUnits = SoundUnits(current_);
  const int64_t endUnits = entryStartUnits_ + soundUnits + SilentUnits(current_);
  soundEndFrame_ =
      runOriginFrame_ + MusicUnitsToSamples(entryStartUnits_ + soundUnits, sampleRateHz_);
  entryEndFrame_ = runOriginFrame_ + MusicUnitsToSamples(endUnits, sampleRateHz_);

  // The same pitch again carries on the phase; a new pitch starts a fresh cycle.
  audible_ = current_.frequencyHz > 0 && current_.frequencyHz < maxFrequencyHz_ && soundUnits > 0;
  if (audible_ && current_.frequencyHz != phaseFrequencyHz_) {
    phaseFrequencyHz_ = current_.frequencyHz;
    phaseStep_ = current_.frequencyHz / sampleRateHz_;
    phase_ = 0;
  }

  // The event is marked as the entry begins to sound, when the entries left reach threshold - 1.
  if (!trapEnabled_ || static_cast<int64_t>(queue_.size()) != lowThreshold_ - 1) return false;
  lowPending_.store(true);
  return true;
}

bool MusicPlayer::FinishEndedLocked() {
  bool marked = false;
  while (playing_ && framesPlayed_ >= entryEndFrame_) {
    entryStartUnits_ += SoundUnits(current_) + SilentUnits(current_);
    while (entryStartUnits_ >= kRebaseUnits) {  // keep the counts small; both moves are exact
      entryStartUnits_ -= kRebaseUnits;
      runOriginFrame_ += kRebaseSeconds * sampleRateHz_;
    }
    playing_ = false;
    if (!queue_.empty()) marked |= TakeNextLocked();
  }
  return marked;
}

void MusicPlayer::Synthesise(std::span<int16_t> out) {
  // Each sample is the square wave averaged over the sample's own span of time (the limit of
  // oversampling and averaging), which softens the edges and keeps high notes from aliasing.
  const double step = phaseStep_;
  const double scale = kAmplitude / step;
  double phase = phase_;
  int16_t* sample = out.data();
  int16_t* const end = sample + out.size();
  // The average over a span that crosses an edge, as the difference of the integral at its ends.
  const auto across = [&] {
    const double before = SquareIntegral(phase);
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
    *sample++ = static_cast<int16_t>(std::lround((SquareIntegral(phase) - before) * scale));
  };
  if (step < kSmallestRunStep) {
    while (sample != end) across();
  }
  // A span wholly within one half cycle averages to that half's level: the integral's ends differ
  // by the step give or take the phase's rounding (2^-54), so the formula lands within 2^-41 / step
  // of the level and rounds to it exactly. Such spans are a run of one level; the phase still moves
  // by the same additions, so the samples across edges come out as the formula gives them.
  while (sample != end) {
    if (phase < 0.5) {
      while (sample != end && phase + step <= 0.5) {
        phase += step;
        *sample++ = kHighLevel;
      }
    } else {
      while (sample != end && phase + step < 1.0) {
        phase += step;
        *sample++ = -kHighLevel;
      }
    }
    if (sample != end) across();
  }
  phase_ = phase;
}

void MusicPlayer::AdvancePhase(int64_t frames) {
  phase_ += phaseStep_ * static_cast<double>(frames);
  phase_ -= std::floor(phase_);
}

int64_t MusicPlayer::Advance(std::span<int16_t> out, int64_t frames, bool stopDryAfterMark) {
  bool marked = false;
  std::function<void()> wake;
  int64_t done = 0;
  {
    std::lock_guard lock(mutex_);
    while (done < frames) {
      if (!playing_) {
        if (queue_.empty()) {  // dry: silence until something is queued
          if (marked && stopDryAfterMark) {
            heldAtDry_ = true;
            break;
          }
          heldAtDry_ = false;
          if (!out.empty()) std::fill(out.begin() + done, out.end(), int16_t{0});
          framesPlayed_ += frames - done;
          done = frames;
          break;
        }
        // After a dry spell the next entry starts at once, a new run counted from here. Held where
        // the queue ran dry, with no frame since, the entry simply follows: the run goes on.
        if (!heldAtDry_) {
          runOriginFrame_ = framesPlayed_;
          entryStartUnits_ = 0;
        }
        heldAtDry_ = false;
        marked |= TakeNextLocked();
        marked |= FinishEndedLocked();  // entries of no length
        continue;
      }
      const int64_t n = std::min(frames - done, entryEndFrame_ - framesPlayed_);
      const int64_t sounding =
          audible_ ? std::clamp<int64_t>(soundEndFrame_ - framesPlayed_, 0, n) : 0;
      if (out.empty()) {
        AdvancePhase(sounding);
      } else {
        const auto first = static_cast<size_t>(done);
        Synthesise(out.subspan(first, static_cast<size_t>(sounding)));
        std::fill(out.begin() + done + sounding, out.begin() + done + n, int16_t{0});
      }
      done += n;
      framesPlayed_ += n;
      marked |= FinishEndedLocked();
    }
    framesPlayedShown_.store(framesPlayed_, std::memory_order_release);
    silent_.store(queue_.empty() && !playing_, std::memory_order_release);
    if (marked) wake = wake_;
  }
  if (wake) wake();
  return done;
}

int64_t FrameClock::FrameAt(Micros time) const {
  return originFrame_ + MicrosToSamples(std::max<Micros>(time - originTime_, 0), sampleRateHz_);
}

Micros FrameClock::NextTakeTime(const MusicPlayer& player) const {
  const int64_t frames = player.FramesUntilNextTake();
  if (frames < 0) return -1;
  // One frame past the end: an entry waiting after a dry spell is taken once a frame passes.
  const int64_t target = player.FramesPlayed() + frames + 1;
  return originTime_ + SamplesToMicros(std::max<int64_t>(target - originFrame_, 0), sampleRateHz_);
}

}  // namespace quelb::runtime

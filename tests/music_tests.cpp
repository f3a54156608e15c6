// The PLAY parser, the music queue and its music-low trap, and the square-wave player.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/game.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/music.h"
#include "runtime/runtime.h"
#include "runtime/timing.h"
#include "tests/support/runtime_inspector.h"

namespace quelb::runtime {
namespace {

constexpr int kRate = 48000;

std::vector<MusicEntry> ParseFresh(std::string_view script) {
  PlayState state;
  return ParsePlay(script, state);
}

int64_t TotalUnits(const std::vector<MusicEntry>& entries) {
  int64_t units = 0;
  for (const MusicEntry& e : entries) units += e.soundUnits + e.silentUnits;
  return units;
}

// Alternating runs of sound and silence, as lengths in samples, the first one sounding. A silent
// run is at least `minGap` zero samples, so a lone zero inside a wave does not split it.
std::vector<int64_t> MeasureRuns(const std::vector<int16_t>& audio, int64_t minGap = 4) {
  std::vector<int64_t> runs;
  int64_t runStart = 0;
  bool sounding = true;
  size_t i = 0;
  while (i < audio.size()) {
    size_t j = i;
    while (j < audio.size() && audio[j] == 0) ++j;
    const bool gap = static_cast<int64_t>(j - i) >= minGap || (j == audio.size() && j > i);
    if (gap) {
      if (sounding)
        runs.push_back(static_cast<int64_t>(i) - runStart), runStart = static_cast<int64_t>(i);
      sounding = false;
      i = j;
      if (i < audio.size()) {
        runs.push_back(static_cast<int64_t>(i) - runStart);
        runStart = static_cast<int64_t>(i);
        sounding = true;
      }
    } else {
      i = std::max(j, i + 1);
    }
  }
  if (runStart < static_cast<int64_t>(audio.size())) {
    runs.push_back(static_cast<int64_t>(audio.size()) - runStart);
  }
  return runs;
}

// The runs the entries should give: each boundary at the first sample of its cumulative music unit.
std::vector<int64_t> ExpectedRuns(const std::vector<MusicEntry>& entries, int rate) {
  std::vector<int64_t> runs;
  int64_t units = 0;
  int64_t runStart = 0;
  bool sounding = true;
  auto boundary = [&](bool nowSounding) {
    if (nowSounding == sounding) return;
    const int64_t at = MusicUnitsToSamples(units, rate);
    runs.push_back(at - runStart);
    runStart = at;
    sounding = nowSounding;
  };
  for (const MusicEntry& e : entries) {
    if (e.soundUnits > 0) boundary(true);
    units += e.soundUnits;
    if (e.silentUnits > 0) boundary(false);
    units += e.silentUnits;
  }
  runs.push_back(MusicUnitsToSamples(units, rate) - runStart);
  return runs;
}

std::vector<int16_t> RenderAll(MusicPlayer& player, int64_t frames, size_t chunk = 512) {
  std::vector<int16_t> audio(static_cast<size_t>(frames));
  for (size_t at = 0; at < audio.size(); at += chunk) {
    player.Render(std::span(audio).subspan(at, std::min(chunk, audio.size() - at)));
  }
  return audio;
}

// --- Parsing -----------------------------------------------------------------------------------

TEST(MusicParse, TheTuneQueuesThirtyTwoNotesAndFourRests) {
  PlayState state;
  const std::vector<MusicEntry> entries = ParsePlay(game::kTuneScript, state);
  ASSERT_EQ(entries.size(), 36u);
  int notes = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const MusicEntry& e = entries[i];
    if (i == 4 || i == 9 || i == 14 || i == 19) {
      EXPECT_EQ(e, (MusicEntry{0, 0, 582})) << i;  // p4 at tempo 60
    } else {
      ++notes;
      EXPECT_EQ(e.soundUnits, 127) << i;  // a sixteenth of 2330 units is 145: 127 sound, 18 silent
      EXPECT_EQ(e.silentUnits, 18) << i;
    }
  }
  EXPECT_EQ(notes, 32);
  const double c2 = 1193182.0 / (18078 >> 2);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(entries[i].frequencyHz, c2);
  EXPECT_DOUBLE_EQ(entries[5].frequencyHz, 1193182.0 / (18078 >> 1));   // "<c"
  EXPECT_DOUBLE_EQ(entries[6].frequencyHz, 1193182.0 / (15225 >> 1));   // "d#"
  EXPECT_DOUBLE_EQ(entries[7].frequencyHz, 1193182.0 / (17016 >> 1));   // "c#"
  EXPECT_DOUBLE_EQ(entries[10].frequencyHz, c2);                        // ">c"
  EXPECT_DOUBLE_EQ(entries[35].frequencyHz, 1193182.0 / (14463 >> 1));  // the last "<e"
  EXPECT_EQ(state.octave, 1);
  EXPECT_EQ(state.tempo, 60);
  EXPECT_EQ(state.length, 16);
  EXPECT_EQ(TotalUnits(entries), 32 * 145 + 4 * 582);  // about 12 seconds
}

TEST(MusicParse, TheStateCarriedIntoASecondPassSoundsTheSame) {
  PlayState state;
  const std::vector<MusicEntry> first = ParsePlay(game::kTuneScript, state);
  const std::vector<MusicEntry> second = ParsePlay(game::kTuneScript, state);
  EXPECT_EQ(first, second);
  // A script that does not set its octave goes on from where the previous one left it.
  EXPECT_DOUBLE_EQ(ParsePlay("c", state)[0].frequencyHz, NoteFrequency(0, 1));
}

TEST(MusicParse, NoteFrequencies) {
  EXPECT_NEAR(NoteFrequency(9, 2), 440.0, 0.2);  // A of octave 2
  EXPECT_NEAR(NoteFrequency(0, 2), 264.0, 0.1);
  EXPECT_DOUBLE_EQ(NoteFrequency(0, 0), 1193182.0 / 18078);
  EXPECT_DOUBLE_EQ(NoteFrequency(11, 6), 1193182.0 / (9642 >> 6));
  EXPECT_DOUBLE_EQ(NoteFrequency(12, 3), NoteFrequency(0, 4));  // a semitone past B is the next C
  EXPECT_DOUBLE_EQ(NoteFrequency(0, 9), NoteFrequency(0, 6));   // octaves clamp to 0-6
  EXPECT_DOUBLE_EQ(NoteFrequency(-1, 0), NoteFrequency(0, 0));
}

TEST(MusicParse, Commands) {
  const double c3 = NoteFrequency(0, 3);
  const struct {
    const char* script;
    std::vector<MusicEntry> expected;
  } cases[] = {
      // At tempo 60 a whole note is 2330 units, a quarter 582: 510 sound and 72 silent.
      {"t60 o3 l4 c", {{c3, 510, 72}}},
      {"T60O3L4C", {{c3, 510, 72}}},
      {"t60 o3 c8", {{c3, 255, 36}}},        // its own length
      {"t60 o3 l4 c.", {{c3, 764, 109}}},    // a dot: 873 units
      {"t60 o3 l4 c..", {{c3, 1146, 163}}},  // two dots: 1309
      {"t60 p4. p2", {{0, 0, 873}, {0, 0, 1165}}},
      {"t60 o3 ml l4 c", {{c3, 582, 0}}},      // legato
      {"t60 o3 ms l4 c", {{c3, 437, 145}}},    // staccato, 3/4
      {"t60 o3 ms mn l4 c", {{c3, 510, 72}}},  // back to normal
      {"t60 o3 mb mf l4 c", {{c3, 510, 72}}},
      {"t60 o3 l4 c# c+ d- d",
       {{NoteFrequency(1, 3), 510, 72},
        {NoteFrequency(1, 3), 510, 72},
        {NoteFrequency(1, 3), 510, 72},
        {NoteFrequency(2, 3), 510, 72}}},
      {"t60 o3 l4 > c < < c", {{NoteFrequency(0, 4), 510, 72}, {NoteFrequency(0, 2), 510, 72}}},
      {"t60 o0 l4 < c- ", {{NoteFrequency(0, 0), 510, 72}}},  // nothing below C of octave 0
      {"t60 o6 l4 > b#", {{NoteFrequency(11, 6), 510, 72}}},  // nothing above B of octave 6
      {"t60 o9 l4 c", {{NoteFrequency(0, 6), 510, 72}}},
      {"t60 l4 n33 n0", {{NoteFrequency(8, 2), 510, 72}, {0, 0, 582}}},  // G# of octave 2, a rest
      // Out of range: tempo clamps to 32-255, a note's own length 0 or 65 is ignored.
      {"t0 o3 l4 c", {{c3, 1092 - 136, 136}}},
      {"t999 o3 l1 c", {{c3, 548 - 68, 68}}},
      {"t60 o3 l4 c0 c65", {{c3, 510, 72}, {c3, 510, 72}}},
      {"t60 o3 l99 c", {{c3, 36 - 4, 4}}},  // L clamps to 64: 2330 / 64 = 36 units
      // Unknown characters and a command without its number are skipped.
      {"t60 o3 l4 x; z!c", {{c3, 510, 72}}},
      {"t60 o l t o3 l4 c", {{c3, 510, 72}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFresh(c.script), c.expected) << c.script;
}

TEST(MusicParse, BadScriptsNeitherCrashNorHang) {
  std::vector<std::string> scripts = {
      "",
      "o",
      "t",
      "l",
      "c-------",
      "########",
      "p",
      ".....",
      "c........................................",
      "t99999999999999999999 l0 o-1 p0 n85 n-1",
      "mmmmm",
      "<<<<<<<<",
      ">>>>>>>>>>c",
      "x=var;",
      std::string(10000, 'c'),
      std::string("c\0d", 3),
  };
  std::mt19937 random(12345);
  const std::string alphabet = "abcdefglmnoptABCDEFGLMNOPT0123456789#+-.<>; xX=\x80\xff";
  for (int i = 0; i < 3000; ++i) {
    std::string s(random() % 40, ' ');
    for (char& ch : s) ch = alphabet[random() % alphabet.size()];
    scripts.push_back(s);
  }
  const double lowest = NoteFrequency(0, 0);
  const double highest = NoteFrequency(11, 6);
  for (const std::string& s : scripts) {
    PlayState state;
    for (const MusicEntry& e : ParsePlay(s, state)) {
      ASSERT_TRUE(e.frequencyHz == 0 || (e.frequencyHz >= lowest && e.frequencyHz <= highest)) << s;
      ASSERT_GE(e.soundUnits, 0) << s;
      ASSERT_GE(e.silentUnits, 0) << s;
      ASSERT_GT(e.soundUnits + e.silentUnits, 0) << s;
      ASSERT_LE(e.soundUnits + e.silentUnits, 4369 * 26) << s;  // a dotted whole note at tempo 32
    }
    ASSERT_TRUE(state.octave >= 0 && state.octave <= 6) << s;
    ASSERT_TRUE(state.tempo >= 32 && state.tempo <= 255) << s;
    ASSERT_TRUE(state.length >= 1 && state.length <= 64) << s;
  }
}

// --- The queue and the music-low trap -----------------------------------------------------------

MusicEntry Note(int64_t soundUnits, int64_t silentUnits = 0, double frequencyHz = 440) {
  return {frequencyHz, soundUnits, silentUnits};
}

TEST(MusicQueue, HoldsAHundredEntries) {
  MusicPlayer player(kRate);
  for (size_t i = 0; i < MusicPlayer::kQueueCapacity; ++i) ASSERT_TRUE(player.TryEnqueue(Note(10)));
  EXPECT_FALSE(player.TryEnqueue(Note(10)));
  EXPECT_EQ(player.Queued(), 100u);
  player.Skip(1);  // the first entry is taken
  EXPECT_EQ(player.Queued(), 99u);
  const std::vector<MusicEntry> more(3, Note(10));
  EXPECT_EQ(player.TryEnqueueMany(more), 1u);  // as many as fit
  EXPECT_EQ(player.Queued(), 100u);
}

// Skips frame by frame through `entries` and returns the frames at which the event was found
// marked.
struct TrapRun {
  std::vector<int64_t> eventFrames;
  int wakes = 0;
};
TrapRun RunTrap(const std::vector<MusicEntry>& entries, int threshold, bool enabled) {
  MusicPlayer player(kRate);
  TrapRun run;
  player.SetWakeCallback([&run] { ++run.wakes; });
  player.SetLowThreshold(threshold);
  player.SetTrapEnabled(enabled);
  for (const MusicEntry& e : entries) player.TryEnqueue(e);
  for (int frame = 0; frame < 2000; ++frame) {
    player.Skip(1);
    if (player.TakeMusicLowEvent()) run.eventFrames.push_back(player.FramesPlayed());
  }
  return run;
}

TEST(MusicQueue, TheEventIsMarkedWhenTheEntriesLeftReachThresholdMinusOne) {
  // Five entries of one unit (82.4 frames each): they begin at frames 0, 83, 165, 248 and 330.
  const std::vector<MusicEntry> five(5, Note(1));
  auto start = [](int index) { return MusicUnitsToSamples(index, kRate); };
  const struct {
    int threshold;
    bool enabled;
    std::vector<int64_t> expected;
  } cases[] = {
      {1, true, {start(4)}},  // as the last entry begins to sound
      {3, true, {start(2)}},  // two left
      {5, true, {start(0)}}, {6, true, {}},
      {0, true, {}},         {1, false, {}},  // while disabled the event is not recorded
  };
  for (const auto& c : cases) {
    const TrapRun run = RunTrap(five, c.threshold, c.enabled);
    // The event shows after the Skip that reaches the entry's first frame (taken at the boundary).
    std::vector<int64_t> expected;
    for (int64_t f : c.expected) expected.push_back(f == 0 ? 1 : f);
    EXPECT_EQ(run.eventFrames, expected) << c.threshold << " " << c.enabled;
    EXPECT_EQ(run.wakes, static_cast<int>(expected.size())) << c.threshold;
  }
}

TEST(MusicQueue, EnablingLaterDoesNotRecallAnEventThatPassed) {
  MusicPlayer player(kRate);
  player.SetLowThreshold(1);
  player.TryEnqueue(Note(10));
  player.TryEnqueue(Note(10));
  player.Skip(1000);  // the second entry has been taken by now
  player.SetTrapEnabled(true);
  player.Skip(10000);
  EXPECT_FALSE(player.TakeMusicLowEvent());
  player.TryEnqueue(Note(10));  // a new entry alone: marked when it begins
  player.Skip(1);
  EXPECT_TRUE(player.TakeMusicLowEvent());
  EXPECT_FALSE(player.TakeMusicLowEvent());  // reading clears the mark
}

TEST(MusicQueue, FramesUntilNextTake) {
  MusicPlayer player(kRate);
  EXPECT_EQ(player.FramesUntilNextTake(), -1);
  player.TryEnqueue(Note(10));
  player.TryEnqueue(Note(5, 5));
  EXPECT_EQ(player.FramesUntilNextTake(), 0);
  player.Skip(100);
  EXPECT_EQ(player.FramesUntilNextTake(), MusicUnitsToSamples(10, kRate) - 100);
  player.Skip(player.FramesUntilNextTake());
  EXPECT_EQ(player.Queued(), 0u);
  EXPECT_EQ(player.FramesUntilNextTake(),
            MusicUnitsToSamples(20, kRate) - MusicUnitsToSamples(10, kRate));
  EXPECT_FALSE(player.Silent());
  player.Skip(player.FramesUntilNextTake());
  EXPECT_TRUE(player.Silent());
  EXPECT_EQ(player.FramesUntilNextTake(), -1);
}

TEST(MusicQueue, TheAudioThreadWakesTheGameWhenTheEventIsMarked) {
  // As with a device: one thread renders while the game thread queues and waits to be woken.
  MusicPlayer player(kRate);
  std::mutex mutex;
  std::condition_variable woken;
  bool wake = false;
  player.SetWakeCallback([&] {
    std::lock_guard lock(mutex);
    wake = true;
    woken.notify_one();
  });
  player.SetLowThreshold(1);
  player.SetTrapEnabled(true);
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::vector<int16_t> buffer(256);
    while (!stop) player.Render(buffer);
  });
  const std::vector<MusicEntry> notes(40, Note(2, 1));
  EXPECT_EQ(player.TryEnqueueMany(notes), notes.size());
  {
    std::unique_lock lock(mutex);
    EXPECT_TRUE(woken.wait_for(lock, std::chrono::seconds(10), [&] { return wake; }));
  }
  EXPECT_TRUE(player.TakeMusicLowEvent());
  EXPECT_EQ(player.Queued(), 0u);  // marked as the last one was taken
  while (!player.Silent()) std::this_thread::yield();
  stop = true;
  audio.join();
  EXPECT_GE(player.FramesPlayed(), MusicUnitsToSamples(120, kRate));
}

// --- Synthesis ---------------------------------------------------------------------------------

TEST(MusicRender, EachEntryLastsExactlyItsSamples) {
  PlayState state;
  std::vector<MusicEntry> tune = ParsePlay(game::kTuneScript, state);
  for (const int rate : {48000, 44100, 22050}) {
    for (const size_t chunk : {size_t{512}, size_t{1}, size_t{4099}}) {
      MusicPlayer player(rate);
      ASSERT_EQ(player.TryEnqueueMany(tune), tune.size());
      const int64_t frames = MusicUnitsToSamples(TotalUnits(tune), rate);
      std::vector<int16_t> audio = RenderAll(player, frames + 1000, chunk);
      EXPECT_TRUE(player.Silent());
      audio.resize(static_cast<size_t>(frames));  // the last entry ends with silence anyway
      EXPECT_EQ(MeasureRuns(audio), ExpectedRuns(tune, rate)) << rate << " " << chunk;
    }
  }
}

TEST(MusicRender, LengthsDoNotDriftOverManyEntries) {
  // 3000 entries of 1 unit (82.38 frames each at 48 kHz) end where 3000 units end.
  MusicPlayer player(kRate);
  int64_t taken = 0;
  for (int i = 0; i < 3000; ++i) {
    while (!player.TryEnqueue(Note(1)))
      player.Skip(std::max<int64_t>(player.FramesUntilNextTake(), 1)), ++taken;
  }
  while (!player.Silent()) player.Skip(std::max<int64_t>(player.FramesUntilNextTake(), 1));
  EXPECT_EQ(player.FramesPlayed(), MusicUnitsToSamples(3000, kRate));
  EXPECT_GT(taken, 0);
}

// Frequency from the sign changes of the wave, and its peak.
struct Measured {
  double frequencyHz = 0;
  int peak = 0;
};
Measured MeasureTone(const std::vector<int16_t>& audio, int rate) {
  Measured m;
  int changes = 0;
  int lastSign = 0;
  for (const int16_t s : audio) {
    m.peak = std::max(m.peak, std::abs(static_cast<int>(s)));
    const int sign = (s > 0) - (s < 0);
    if (sign != 0 && lastSign != 0 && sign != lastSign) ++changes;
    if (sign != 0) lastSign = sign;
  }
  m.frequencyHz = changes / 2.0 / (static_cast<double>(audio.size()) / rate);
  return m;
}

TEST(MusicRender, PlaysTheNotesPitchAtAQuarterOfFullScale) {
  for (const double hz : {NoteFrequency(0, 0), NoteFrequency(0, 2), NoteFrequency(9, 2), 2000.0,
                          NoteFrequency(11, 6), 12000.0}) {
    MusicPlayer player(kRate);
    player.TryEnqueue(Note(1165, 0, hz));  // 2 seconds
    const std::vector<int16_t> audio = RenderAll(player, MusicUnitsToSamples(1165, kRate));
    const Measured m = MeasureTone(audio, kRate);
    EXPECT_NEAR(m.frequencyHz, hz, hz * 0.005 + 1) << hz;
    EXPECT_GE(m.peak, 7000) << hz;
    EXPECT_LE(m.peak, 8192) << hz;
  }
}

TEST(MusicRender, RestsGapsZeroAndUltrasonicPitchesAreTrueSilence) {
  MusicPlayer player(kRate);
  player.TryEnqueue(Note(50, 0, 0));
  player.TryEnqueue(Note(50, 0, 25000));
  player.TryEnqueue(Note(0, 50));
  const std::vector<int16_t> audio = RenderAll(player, MusicUnitsToSamples(150, kRate));
  EXPECT_EQ(std::count(audio.begin(), audio.end(), int16_t{0}),
            static_cast<ptrdiff_t>(audio.size()));
  EXPECT_TRUE(player.Silent());
}

// Power of `audio` at `hz` relative to its power at `referenceHz`, in decibels (Goertzel).
double RelativeLevelDb(const std::vector<int16_t>& audio, int rate, double hz, double referenceHz) {
  auto power = [&](double f) {
    const double w = 2 * std::numbers::pi * f / rate;
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < audio.size(); ++i) {
      // A Hann window keeps the fundamental's skirt out of the alias bin.
      const double win = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (audio.size() - 1));
      const double s0 = audio[i] * win + 2 * std::cos(w) * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    return s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
  };
  return 10 * std::log10(power(hz) / power(referenceHz));
}

TEST(MusicRender, HighNotesDoNotAliasIntoLowPitches) {
  // C of octave 6 (4231 Hz): its 11th harmonic (46.5 kHz) folds back to 1.46 kHz at 48 kHz, and its
  // 9th (38.1 kHz) to 9.9 kHz. A naive square wave has them at -21 and -19 dB; the averaged edges
  // push them far down.
  const double hz = NoteFrequency(0, 6);
  MusicPlayer player(kRate);
  player.TryEnqueue(Note(1165, 0, hz));
  const std::vector<int16_t> audio = RenderAll(player, MusicUnitsToSamples(1165, kRate));
  EXPECT_LT(RelativeLevelDb(audio, kRate, 11 * hz - kRate, hz), -45);
  EXPECT_LT(RelativeLevelDb(audio, kRate, kRate - 9 * hz, hz), -28);
  // The harmonics below Nyquist stay where a square wave has them: the 3rd at 1/3.
  EXPECT_NEAR(RelativeLevelDb(audio, kRate, 3 * hz, hz), -9.5, 1.5);
}

TEST(MusicRender, PhaseCarriesAcrossNotesOfTheSamePitch) {
  // Two legato notes of one pitch sound exactly like one long note; a new pitch starts a new cycle.
  MusicPlayer split(kRate), whole(kRate);
  split.TryEnqueue(Note(37));
  split.TryEnqueue(Note(41));
  whole.TryEnqueue(Note(78));
  const int64_t frames = MusicUnitsToSamples(78, kRate);
  EXPECT_EQ(RenderAll(split, frames, 100), RenderAll(whole, frames, 100));

  MusicPlayer change(kRate);
  change.TryEnqueue(Note(37, 0, 440));
  change.TryEnqueue(Note(41, 0, 300));
  const std::vector<int16_t> audio = RenderAll(change, frames);
  EXPECT_EQ(audio[static_cast<size_t>(MusicUnitsToSamples(37, kRate))], 8192);
}

// The square wave averaged over each sample's span, worked out sample by sample from a phase that
// starts at 0: the plain form of the synthesiser's rule, which its runs of one level must match.
std::vector<int16_t> AveragedSquareWave(double frequencyHz, int rate, size_t frames) {
  const double step = frequencyHz / rate;
  const double scale = 8192 / step;
  const auto integral = [](double phase) { return phase < 0.5 ? phase : 1.0 - phase; };
  std::vector<int16_t> samples(frames);
  double phase = 0;
  for (int16_t& sample : samples) {
    const double before = integral(phase);
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
    sample = static_cast<int16_t>(std::lround((integral(phase) - before) * scale));
  }
  return samples;
}

TEST(MusicRender, EverySampleIsTheWaveAveragedOverItsSpan) {
  // Every pitch PLAY can play, a few beyond, at common rates, rendered in odd pieces so that runs
  // of one level break off mid-way: each sample equals the plain formula's to the last bit.
  std::vector<double> pitches{0.000001, 0.01, 1.0, 19999.0};
  for (int note = 0; note < 84; ++note) pitches.push_back(NoteFrequency(note % 12, note / 12));
  for (const int rate : {48000, 44100, 96000, 22050, 11025}) {
    for (const double hz : pitches) {
      if (hz >= std::min(20000.0, rate / 2.0)) continue;  // silence, tested above
      MusicPlayer player(rate);
      player.TryEnqueue(Note(466, 0, hz));  // 0.8 seconds
      const int64_t frames = MusicUnitsToSamples(466, rate);
      ASSERT_TRUE(RenderAll(player, frames, 777) ==
                  AveragedSquareWave(hz, rate, static_cast<size_t>(frames)))
          << hz << " Hz at " << rate;
    }
  }
}

TEST(MusicRender, OnePassOfTheTuneKeepsItsSamples) {
  // A fingerprint (64-bit FNV-1a) of the 574,081 samples of one pass at 48 kHz, notes, gaps and
  // rests: a change to the synthesiser that alters a single sample of the tune shows here.
  MusicPlayer player(kRate);
  const std::vector<MusicEntry> pass = ParseFresh(game::kTuneScript);
  player.TryEnqueueMany(pass);
  const std::vector<int16_t> audio =
      RenderAll(player, MusicUnitsToSamples(TotalUnits(pass), kRate), 12288);
  ASSERT_EQ(audio.size(), 574081u);
  uint64_t hash = 14695981039346656037u;
  for (const int16_t sample : audio) {
    for (const int byte : {0, 8}) {
      hash ^= (static_cast<uint16_t>(sample) >> byte) & 0xFFu;
      hash *= 1099511628211u;
    }
  }
  EXPECT_EQ(hash, 17753224575152464503u);
}

TEST(MusicRender, AfterADrySpellTheNextEntryStartsAtTheNextFrame) {
  MusicPlayer player(kRate);
  player.Skip(12345);
  EXPECT_TRUE(player.Silent());
  player.TryEnqueue(Note(10, 10));
  std::vector<int16_t> audio = RenderAll(player, 5000, 333);
  EXPECT_EQ(MeasureRuns(audio), (std::vector<int64_t>{MusicUnitsToSamples(10, kRate),
                                                      5000 - MusicUnitsToSamples(10, kRate)}));
  EXPECT_EQ(audio[0], 8192);
}

TEST(MusicRender, SkipKeepsTheSameTimeAndEventsAsRender) {
  PlayState state;
  std::vector<MusicEntry> entries = ParsePlay(game::kTuneScript, state);
  entries.push_back(Note(0));  // an entry of no length
  entries.push_back(Note(3, 0, 30000));
  MusicPlayer rendered(kRate), skipped(kRate);
  for (MusicPlayer* p : {&rendered, &skipped}) {
    p->SetLowThreshold(3);
    p->SetTrapEnabled(true);
    p->TryEnqueueMany(entries);
  }
  std::vector<int16_t> buffer(5000);
  std::mt19937 random(7);
  int events = 0;
  for (int step = 0; !rendered.Silent() || !skipped.Silent(); ++step) {
    ASSERT_LT(step, 100000);
    const size_t n = random() % buffer.size();
    rendered.Render(std::span(buffer.data(), n));
    skipped.Skip(static_cast<int64_t>(n));
    ASSERT_EQ(rendered.FramesPlayed(), skipped.FramesPlayed());
    ASSERT_EQ(rendered.Queued(), skipped.Queued());
    ASSERT_EQ(rendered.FramesUntilNextTake(), skipped.FramesUntilNextTake());
    const bool event = rendered.TakeMusicLowEvent();
    ASSERT_EQ(event, skipped.TakeMusicLowEvent()) << step;
    events += event;
  }
  EXPECT_EQ(events, 1);
}

TEST(MusicRender, TheRuntimeLoopsTheTuneWithoutAGap) {
  // Through the headless runtime: the music-low handler queues the next pass while the last entry
  // of the previous one sounds, so the captured sound equals three passes played back to back.
  HeadlessPlatform platform(kRate);
  platform.CaptureAudio(true);
  Runtime rt(platform);
  int passes = 0;
  rt.OnMusicLow(1, [&] {
    if (++passes < 3) rt.PlayMusic(game::kTuneScript);
  });
  rt.EnableMusicTrap();
  rt.PlayMusic(game::kTuneScript);
  rt.Wait(40);
  EXPECT_EQ(passes, 3);
  EXPECT_TRUE(RuntimeInspector::Music(rt).Silent());

  PlayState state;
  const std::vector<MusicEntry> pass = ParsePlay(game::kTuneScript, state);
  MusicPlayer reference(kRate);
  reference.TryEnqueueMany(pass);
  reference.TryEnqueueMany(pass);  // the queue holds two passes, not three
  const int64_t frames = static_cast<int64_t>(platform.Audio().size());
  std::vector<int16_t> expected = RenderAll(reference, frames / 2);  // into the second pass
  reference.TryEnqueueMany(pass);
  const std::vector<int16_t> rest = RenderAll(reference, frames - frames / 2);
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_TRUE(platform.Audio() == expected);
  EXPECT_EQ(MeasureRuns(platform.Audio()).size(), 3 * ExpectedRuns(pass, kRate).size());
}

TEST(MusicRender, RenderingUntilDryLeavesTheGameItsChanceToQueueTheNextPass) {
  // An output that renders a second ahead, longer than the tune's last note: the call that tells
  // the game the queue runs low stops where the pass ends, the pass queued in answer follows
  // without a gap, and once no more comes the calls go on into silence.
  const std::vector<MusicEntry> pass = ParseFresh(game::kTuneScript);
  MusicPlayer player(kRate);
  player.SetTrapEnabled(true);  // threshold 1: marked as the last entry begins
  player.TryEnqueueMany(pass);
  const int64_t frames = 3 * MusicUnitsToSamples(TotalUnits(pass), kRate);
  std::vector<int16_t> heard;
  std::vector<int16_t> buffer(48000);
  std::vector<int64_t> shortEnds;  // where a call rendered less than asked
  int passes = 1;
  while (static_cast<int64_t>(heard.size()) < frames) {
    ASSERT_LT(heard.size() + shortEnds.size(), 100u * buffer.size());
    const size_t n = player.RenderUntilDry(buffer);
    heard.insert(heard.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(n));
    if (n < buffer.size()) shortEnds.push_back(static_cast<int64_t>(heard.size()));
    if (player.TakeMusicLowEvent() && passes++ < 2) player.TryEnqueueMany(pass);
  }
  EXPECT_EQ(shortEnds, (std::vector<int64_t>{MusicUnitsToSamples(TotalUnits(pass), kRate),
                                             MusicUnitsToSamples(2 * TotalUnits(pass), kRate)}));
  MusicPlayer reference(kRate);
  reference.TryEnqueueMany(pass);
  reference.TryEnqueueMany(pass);
  EXPECT_TRUE(heard == RenderAll(reference, static_cast<int64_t>(heard.size())));
}

TEST(MusicRender, AnOutputThatComesAndGoesLeavesTheTuneOnTime) {
  // No output at first (a device not yet allowed), then one that pulls, then none (lost), then one
  // again: the player keeps to the clock (within a frame for each change of hands), and what was
  // heard is exactly the tune's samples from where each stretch began.
  HeadlessPlatform platform(kRate);
  Runtime rt(platform);
  rt.PlayMusic(game::kTuneScript);
  std::vector<std::pair<int64_t, int64_t>> heard;  // from frame, to frame
  const auto played = [&] { return RuntimeInspector::Music(rt).FramesPlayed(); };
  int changes = 0;
  for (const double seconds : {0.7, 1.3, 0.9, 2.1}) {
    rt.Wait(seconds);
    EXPECT_NEAR(played(), MicrosToSamples(rt.Now(), kRate), changes);
    const bool capture = changes % 2 == 0;
    platform.CaptureAudio(capture);
    if (capture) {
      heard.push_back({played(), 0});
    } else {
      heard.back().second = played();
    }
    ++changes;
  }
  rt.Poll();  // the last change takes effect
  ASSERT_EQ(heard.size(), 2u);

  MusicPlayer reference(kRate);
  reference.TryEnqueueMany(ParseFresh(game::kTuneScript));
  const std::vector<int16_t> all = RenderAll(reference, heard.back().second);
  std::vector<int16_t> expected;
  for (const auto& [from, to] : heard) {
    expected.insert(expected.end(), all.begin() + from, all.begin() + to);
  }
  EXPECT_TRUE(platform.Audio() == expected);
  EXPECT_GT(MeasureRuns(platform.Audio()).size(), 8u);  // notes were heard in both stretches
}

}  // namespace
}  // namespace quelb::runtime

// Time on the machine: the clock tick (1193182 / 65536 = 18.2065 a second), the speaker's timer
// units and the virtual microsecond clock that every backend counts in.
#pragma once

#include <cstdint>

namespace quelb::runtime {

// The programmable interval timer runs at 1193182 Hz; the clock tick is 65536 of its cycles.
inline constexpr int64_t kTimerHz = 1193182;
inline constexpr int64_t kTimerCyclesPerTick = 65536;
// Music lengths are counted in units of 2048 timer cycles (about 1/582.6 second); a tick is 32
// units.
inline constexpr int64_t kTimerCyclesPerMusicUnit = 2048;
inline constexpr int64_t kMusicUnitsPerTick = kTimerCyclesPerTick / kTimerCyclesPerMusicUnit;
// The clock ticks kTimerHz / kTimerCyclesPerTick = 18.2065 times a second; the time of day counts
// these ticks since midnight and turns them back into seconds at 0.0549255 a tick.
inline constexpr double kTimerTicksPerSecond =
    static_cast<double>(kTimerHz) / static_cast<double>(kTimerCyclesPerTick);
inline constexpr double kSecondsPerTick = 0.0549255;
// A Wait turns seconds into ticks at 18.20648 a second (0.5 seconds is 9 ticks).
inline constexpr double kWaitTicksPerSecond = 18.20648;

using Micros = int64_t;  // microseconds on the backend's monotonic (or virtual) clock
// A wait with no deadline: it ends only when something happens.
inline constexpr Micros kNoDeadline = INT64_MAX;

// Start of tick `ticks`, in microseconds, rounded down.
constexpr Micros TicksToMicros(int64_t ticks) {
  return ticks * kTimerCyclesPerTick * 1'000'000 / kTimerHz;
}
// Number of whole ticks that have passed at `t`.
constexpr int64_t MicrosToTicks(Micros t) {
  return t * kTimerHz / (kTimerCyclesPerTick * 1'000'000);
}
// Start of music unit `units`, in microseconds, rounded down.
constexpr Micros MusicUnitsToMicros(int64_t units) {
  return units * kTimerCyclesPerMusicUnit * 1'000'000 / kTimerHz;
}
// First sample at or after music unit `units`, at `sampleRateHz`: exact, so lengths never drift.
constexpr int64_t MusicUnitsToSamples(int64_t units, int64_t sampleRateHz) {
  return (units * kTimerCyclesPerMusicUnit * sampleRateHz + kTimerHz - 1) / kTimerHz;
}
// Sample index in effect at time `t`.
constexpr int64_t MicrosToSamples(Micros t, int64_t sampleRateHz) {
  return t * sampleRateHz / 1'000'000;
}
constexpr Micros SamplesToMicros(int64_t samples, int64_t sampleRateHz) {
  return (samples * 1'000'000 + sampleRateHz - 1) / sampleRateHz;
}

}  // namespace quelb::runtime

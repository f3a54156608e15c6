// The SDL backend on SDL's dummy video and disk audio drivers: events reach the sink, the music-low
// mark wakes a blocked wait, a silent device rests without delaying the next tone, and a lost
// device leaves the runtime playing by the clock.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/music.h"
#include "runtime/runtime.h"
#include "runtime/sdl/sdl_platform.h"
#include "tests/support/runtime_inspector.h"

namespace quelb::runtime {
namespace {

struct RecordingSink final : InputSink {
  std::vector<KeyPress> keys;
  int closes = 0;
  std::vector<bool> audioChanges;
  void KeyDown(const KeyPress& key) override { keys.push_back(key); }
  bool HotKeyCatches(const KeyPress& /*key*/) const override { return false; }
  void CloseRequested() override { ++closes; }
  void AudioDeviceChanged(bool pulling) override { audioChanges.push_back(pulling); }
};

// What the disk driver wrote, one mono sample a frame.
std::vector<int16_t> ReadSamples(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::copy_n(bytes.data(), samples.size() * sizeof(int16_t),
              reinterpret_cast<char*>(samples.data()));
  return samples;
}

// Starts of the sounding stretches: first non-zero frames after at least `gap` zero frames.
std::vector<int64_t> SoundStarts(const std::vector<int16_t>& samples, int64_t gap) {
  std::vector<int64_t> starts;
  int64_t zeros = gap;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) {
      ++zeros;
      continue;
    }
    if (zeros >= gap) starts.push_back(static_cast<int64_t>(i));
    zeros = 0;
  }
  return starts;
}

// The id of the one audio output device open (paused or playing), whatever number SDL gave it; 0
// when none is.
SDL_AudioDeviceID OpenOutputDevice() {
  SDL_AudioDeviceID found = 0;
  for (SDL_AudioDeviceID id = 1; id < 256; ++id) {
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED) continue;
    EXPECT_EQ(found, 0u) << "more than one device is open";
    found = id;
  }
  return found;
}

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audioFile_ = std::filesystem::temp_directory_path() /
                 ("quelb-sdl-test-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audioFile_.c_str(), 1);
    std::string error;
    platform_ = SdlPlatform::Create(error);
    ASSERT_NE(platform_, nullptr) << error;
  }
  void TearDown() override {
    platform_.reset();
    std::filesystem::remove(audioFile_);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  std::filesystem::path audioFile_;
  std::unique_ptr<SdlPlatform> platform_;
  RecordingSink sink_;
};

TEST_F(SdlPlatformTest, KeyAndTextEventsBecomeOnePressAndTheCloseButtonIsReported) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_A;
  key.key.keysym.mod = KMOD_LSHIFT;
  SDL_PushEvent(&key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.text[0] = 'A';
  SDL_PushEvent(&text);
  key.key.keysym.scancode = SDL_SCANCODE_F1;
  key.key.keysym.mod = KMOD_NONE;
  SDL_PushEvent(&key);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);

  platform_->PumpEvents(sink_);
  EXPECT_EQ(sink_.keys, (std::vector<KeyPress>{{30, 'A', 2}, {59, 0, 0}}));
  EXPECT_EQ(sink_.closes, 1);
}

// A keypad key whose text arrives in the next pump is one press, not a cursor key and a digit.
TEST_F(SdlPlatformTest, AKeyDownWhoseTextComesInTheNextPumpIsOnePress) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_KP_7;
  key.key.keysym.mod = KMOD_NUM;
  SDL_PushEvent(&key);
  platform_->PumpEvents(sink_);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.text[0] = '7';
  SDL_PushEvent(&text);
  platform_->PumpEvents(sink_);
  EXPECT_EQ(sink_.keys, (std::vector<KeyPress>{{71, '7', 32}}));
}

// Without text (Num Lock off) the key-down is held only for its bound: a wait for a key ends with
// it soon after.
TEST_F(SdlPlatformTest, AKeyDownWithoutTextReachesAWaitingGameAfterItsBound) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_KP_7;
  SDL_PushEvent(&key);
  const Micros start = platform_->Now();
  while (sink_.keys.empty() && platform_->Now() - start < 10'000'000) {
    platform_->WaitUntil(kNoDeadline, sink_, true);
  }
  EXPECT_EQ(sink_.keys, (std::vector<KeyPress>{{71, 0, 0}}));
  EXPECT_LT(platform_->Now() - start, 5'000'000);  // a generous bound on the 50 ms
}

TEST_F(SdlPlatformTest, TheMusicLowMarkWakesABlockedWait) {
  MusicPlayer player;
  player.SetLowThreshold(1);
  player.SetTrapEnabled(true);
  ASSERT_EQ(platform_->StartAudio(player), SdlPlatform::kSampleRate);
  const Micros start = platform_->Now();
  ASSERT_TRUE(player.TryEnqueue(MusicEntry{440.0, 60, 0}));  // about 0.1 s
  platform_->WaitUntil(start + 20'000'000, sink_, true);
  EXPECT_LT(platform_->Now() - start, 10'000'000);  // woken long before the deadline
  EXPECT_TRUE(player.TakeMusicLowEvent());
  EXPECT_EQ(sink_.audioChanges, std::vector<bool>{true});
  platform_->StopAudio();
}

TEST_F(SdlPlatformTest, ASilentDeviceRestsAndTheNextToneStartsAtOnce) {
  int64_t firstQueuedAt = 0;
  int64_t secondQueuedAt = 0;
  int64_t framesPulled = 0;  // by the device: it starts pulling at the first poll
  {
    Runtime rt(*platform_);
    rt.Poll();  // the device is reported; until then the clock advanced the silent player
    firstQueuedAt = RuntimeInspector::Music(rt).FramesPlayed();
    rt.Tone(440, 2);  // about 0.1 s
    rt.Wait(0.3);
    for (int i = 0; i < 100 && !RuntimeInspector::Music(rt).Silent(); ++i)
      rt.Wait(0.05);  // a slow audio thread
    rt.Poll();        // the player is silent: the device rests from here
    const int64_t restingAt = RuntimeInspector::Music(rt).FramesPlayed();
    rt.Wait(0.3);
    EXPECT_EQ(RuntimeInspector::Music(rt).FramesPlayed(),
              restingAt);  // nothing pulled while resting
    secondQueuedAt = RuntimeInspector::Music(rt).FramesPlayed();
    rt.Tone(660, 2);
    rt.Wait(0.3);
    framesPulled = RuntimeInspector::Music(rt).FramesPlayed() - firstQueuedAt;
  }  // the device is closed: the file is complete

  // A resting device writes nothing, so the file holds only what the player rendered, besides
  // the silence of the first buffers before the device first rested and after it last did.
  const std::vector<int16_t> samples = ReadSamples(audioFile_);
  EXPECT_GE(static_cast<int64_t>(samples.size()), framesPulled);
  EXPECT_LE(static_cast<int64_t>(samples.size()),
            framesPulled + 4 * SdlPlatform::kAudioBufferFrames);
  // The second tone starts as many frames after the first as the player counted between the two
  // Tone calls: any silence the device wrote on its own in between is latency the rest added.
  const std::vector<int64_t> starts = SoundStarts(samples, SdlPlatform::kSampleRate / 1000);
  ASSERT_EQ(starts.size(), 2u);
  const int64_t latencyFrames = (starts[1] - starts[0]) - (secondQueuedAt - firstQueuedAt);
  EXPECT_GE(latencyFrames, 0);
  EXPECT_LE(latencyFrames, SdlPlatform::kAudioBufferFrames);
  RecordProperty("latency_frames", static_cast<int>(latencyFrames));
  RecordProperty("frames_written_unrendered", static_cast<int>(samples.size() - framesPulled));
}

TEST_F(SdlPlatformTest, ALostAudioDeviceLeavesTheRuntimePlayingByTheClock) {
  Runtime rt(*platform_);
  rt.Tone(440, 2);
  rt.Wait(0.1);
  SDL_Event removed{};
  removed.type = SDL_AUDIODEVICEREMOVED;
  removed.adevice.which = OpenOutputDevice();
  ASSERT_NE(removed.adevice.which, 0u);
  removed.adevice.iscapture = 0;
  SDL_PushEvent(&removed);
  const Micros waitingFrom = rt.Now();
  rt.Poll();
  const auto written = std::filesystem::file_size(audioFile_);  // closed: nothing buffered
  const int64_t frames = RuntimeInspector::Music(rt).FramesPlayed();

  // Two notes queued after the loss still come out of the queue one after the other, and the
  // music-low handler runs when the second begins.
  int handled = 0;
  rt.OnMusicLow(1, [&] { ++handled; });
  rt.EnableMusicTrap();
  rt.PlayMusic("T120 L16 C C");  // 0.125 s each
  rt.Wait(0.4);                  // 7 ticks
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(RuntimeInspector::Music(rt).Silent());
  // The clock took over where the device left off: the player went on by the time that passed
  // (within a frame of rounding at each end).
  const int64_t advanced = RuntimeInspector::Music(rt).FramesPlayed() - frames;
  EXPECT_GE(advanced, MicrosToSamples(TicksToMicros(7), SdlPlatform::kSampleRate) - 1);
  EXPECT_LE(advanced, MicrosToSamples(rt.Now() - waitingFrom, SdlPlatform::kSampleRate) + 1);
  EXPECT_EQ(std::filesystem::file_size(audioFile_), written);
}

// While the device rests the game holds SDL's audio lock, and SDL marks a lost device only under
// that lock: a device lost during a rest (here the disk driver's file is /dev/full, so its first
// write fails) is reported once the game plays again, and the note it queued takes its length by
// the clock all the same. Nothing waits on the audio side meanwhile but SDL's own audio thread.
TEST_F(SdlPlatformTest, ADeviceLostWhileRestingIsReportedWhenTheGamePlaysAgain) {
  platform_.reset();
  setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
  std::string error;
  platform_ = SdlPlatform::Create(error);
  ASSERT_NE(platform_, nullptr) << error;
  Runtime rt(*platform_);
  rt.Wait(0.3);  // silent: the device rests, and its first write has failed
  // Whether the loss was held back by the rest (SDL's first write may also fail before the first
  // rest begins, and then it is reported at once).
  RecordProperty("loss_held_back_by_the_rest", OpenOutputDevice() != 0 ? 1 : 0);
  const Micros queuedAt = rt.Now();
  rt.Tone(440, 2);  // two ticks, about 0.11 s
  Micros reportedAt = -1;
  while (rt.Now() - queuedAt < 5'000'000) {
    rt.Wait(0.06);  // one tick
    if (reportedAt < 0 && OpenOutputDevice() == 0) reportedAt = rt.Now();
    if (reportedAt >= 0 && RuntimeInspector::Music(rt).Silent()) break;
  }
  ASSERT_GE(reportedAt, 0) << "the loss was never reported";
  EXPECT_TRUE(RuntimeInspector::Music(rt).Silent());
  EXPECT_GE(rt.Now() - queuedAt, TicksToMicros(2));  // the note kept its length
  RecordProperty("loss_reported_after_note_us", static_cast<int>(reportedAt - queuedAt));
}

}  // namespace
}  // namespace quelb::runtime

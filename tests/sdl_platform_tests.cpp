// The SDL backend on SDL's dummy video and disk audio drivers: events reach the sink, the music-low
// mark wakes a blocked wait, and a lost audio device leaves the player going by the clock.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/music.h"
#include "runtime/sdl/sdl_platform.h"

namespace quelb::runtime {
namespace {

struct RecordingSink final : InputSink {
  std::vector<KeyPress> keys;
  int closes = 0;
  void KeyDown(const KeyPress& key) override { keys.push_back(key); }
  void CloseRequested() override { ++closes; }
};

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio_file_ = std::filesystem::temp_directory_path() /
                  ("quelb-sdl-test-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audio_file_.c_str(), 1);
    std::string error;
    platform_ = SdlPlatform::Create(error);
    ASSERT_NE(platform_, nullptr) << error;
  }
  void TearDown() override {
    platform_.reset();
    std::filesystem::remove(audio_file_);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  std::filesystem::path audio_file_;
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

TEST_F(SdlPlatformTest, TheMusicLowMarkWakesABlockedWait) {
  MusicPlayer player(platform_->AudioSampleRate());
  player.SetLowThreshold(1);
  player.SetTrapEnabled(true);
  ASSERT_TRUE(platform_->StartAudio(player));
  const Micros start = platform_->Now();
  ASSERT_TRUE(player.TryEnqueue(MusicEntry{440.0, 60, 0}));  // about 0.1 s
  platform_->WaitUntil(start + 20'000'000, sink_, true);
  EXPECT_LT(platform_->Now() - start, 10'000'000);  // woken long before the deadline
  EXPECT_TRUE(player.TakeMusicLowEvent());
  platform_->StopAudio();
}

TEST_F(SdlPlatformTest, ALostAudioDeviceLeavesThePlayerGoingByTheClock) {
  MusicPlayer player(platform_->AudioSampleRate());
  ASSERT_TRUE(platform_->StartAudio(player));
  platform_->WaitUntil(platform_->Now() + 100'000, sink_, false);
  SDL_Event removed{};
  removed.type = SDL_AUDIODEVICEREMOVED;
  removed.adevice.which = 2;  // SDL numbers the first device it opens 2
  removed.adevice.iscapture = 0;
  SDL_PushEvent(&removed);
  platform_->PumpEvents(sink_);
  const auto written = std::filesystem::file_size(audio_file_);
  const int64_t frames = player.FramesPlayed();

  // Two notes queued after the loss still come out of the queue one after the other.
  player.SetLowThreshold(1);
  player.SetTrapEnabled(true);
  ASSERT_TRUE(player.TryEnqueue(MusicEntry{440.0, 30, 0}));  // about 50 ms
  ASSERT_TRUE(player.TryEnqueue(MusicEntry{440.0, 30, 0}));
  const Micros start = platform_->Now();
  while (platform_->Now() - start < 300'000) {
    platform_->WaitUntil(start + 300'000, sink_, false);
  }
  EXPECT_TRUE(player.TakeMusicLowEvent());
  EXPECT_TRUE(player.Silent());
  EXPECT_GE(player.FramesPlayed() - frames, 300'000 * 48 / 1000);
  EXPECT_EQ(std::filesystem::file_size(audio_file_), written);  // the device is closed
  platform_->StopAudio();
}

}  // namespace
}  // namespace quelb::runtime

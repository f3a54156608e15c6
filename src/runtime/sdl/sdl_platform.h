// The SDL2 backend: a window that shows the 640x480 screen at a crisp integer scale, the keyboard,
// the speaker as an audio device and the real clock. SDL itself stays behind this header.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "runtime/platform.h"

namespace quelb::runtime {

class SdlPlatform final : public Platform {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kAudioBufferFrames = 1024;

  // Opens the window; a hidden one shows at ShowWindow. Null, with SDL's reason in `error`, when no
  // window can be opened.
  static std::unique_ptr<SdlPlatform> Create(std::string& error, bool hidden = false);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  Micros Now() override;
  double SecondsSinceMidnight() override;
  void PumpEvents(InputSink& sink) override;
  void WaitUntil(Micros deadline, InputSink& sink, bool forInput) override;
  void Present(const Screen& screen) override;
  int StartAudio(MusicPlayer& player) override;
  void StopAudio() override;

  // Gives the window an icon of `width` x `width` pixels, 0xAARRGGBB, row by row.
  void SetWindowIcon(std::span<const uint32_t> argb, int width);
  // The window's title, UTF-8; called before the game plays.
  void SetWindowTitle(const std::string& title);
  // Shows a window opened hidden; called before the game plays.
  void ShowWindow();

  struct State;  // the SDL objects, defined with the backend

 private:
  explicit SdlPlatform(std::unique_ptr<State> state);
  // Handles one event; returns true when the game should look at what happened.
  bool Handle(const void* sdlEvent, InputSink& sink);
  void DeliverKeys(InputSink& sink);
  // Uploads the whole kept frame and shows it (after an expose, a resize or a lost texture).
  void RedrawLastFrame();
  void UploadRows(int top, int bottom);  // rows [top, bottom) of the kept frame to the texture
  void ShowTexture();
  // Reports the device to the sink once, and lets it rest while the player is silent.
  void ServiceAudio(InputSink& sink);
  void SetAudioResting(bool rest);
  void CloseAudioDevice();

  std::unique_ptr<State> state_;
};

}  // namespace quelb::runtime

// The browser backend: the page's canvas shows the screen, its key events and buttons are the
// keyboard, Web Audio is the speaker and performance.now() the clock. The browser itself stays
// behind this header and the page's JavaScript (library_quelb.js and the page's modules).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/announcements.h"
#include "runtime/platform.h"
#include "runtime/web/browser_keys.h"
#include "runtime/web/input_phase.h"

namespace quelb::runtime {

class WebPlatform final : public Platform {
 public:
  WebPlatform();
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  Micros Now() override;
  double SecondsSinceMidnight() override;
  void PumpEvents(InputSink& sink) override;
  void WaitUntil(Micros deadline, InputSink& sink, bool forInput) override;
  void Present(const Screen& screen) override;
  int StartAudio(MusicPlayer& player) override;
  void StopAudio() override;

  // The page's audio context runs at this rate, the desktop's.
  static constexpr int kSampleRate = 48000;

  // From the page. A keydown returns its web::key_verdict bits.
  int KeyDown(std::string_view code, std::string_view key, unsigned state);
  void KeyUp(std::string_view code);
  void Blur();
  void Press(const KeyPress& key);       // a page button's keystroke
  void TypeText(std::string_view utf8);  // what the page's text field received (KeyPressesForText)
  // The audio side: renders up to `frames` samples for Web Audio and returns how many; fewer when
  // the game has just been told the music runs low (MusicPlayer::RenderUntilDry). They stay in
  // AudioSamples() until the next call.
  int RenderAudio(int frames);
  const int16_t* AudioSamples() const { return audioBuffer_.data(); }

  // Hands an announcement of the game to the page's live region.
  void Announce(const Announcement& announcement);

  // Asks the game in progress to end, as a desktop window's close button does: the game hears it
  // at its next runtime call, and at every one after until ClearCloseRequest().
  void RequestClose();
  void ClearCloseRequest() { closeRequested_ = false; }
  // Drops the keys the page has handed over that the game has not taken.
  void DropKeys() { keys_.clear(); }
  // Sleeps until the page wakes the game (a key, a button, Wake()).
  void SleepUntilWoken() { Sleep(-1); }
  void Wake();

 private:
  // Hands the waiting keys to the game in the order they came; those typed in the text field one at
  // a time, only while it waits for one, and the keys behind them after them.
  void Deliver(InputSink& sink, bool forInput);
  // Whether Deliver would hand over any key now.
  bool Givable(const InputSink& sink, bool forInput) const;
  // Yields to the page for up to `timeout` (0: only to let it run; under 0: until woken).
  void Sleep(Micros timeout);
  void ServiceAudio(InputSink& sink);

  bool webAudio_ = false;  // the browser has Web Audio
  web::BrowserKeyboard keyboard_;
  struct PageKey {
    KeyPress press;
    bool typed = false;  // from the text field, not a key event or a button
  };
  std::deque<PageKey> keys_;
  std::vector<uint32_t> frame_;  // RGBA bytes in memory order, as canvas image data wants them
  std::string screenText_;       // the text grid in UTF-8, for the page's text alternative
  std::string nextScreenText_;
  bool litShown_ = false;  // a frame with anything lit has gone to the page
  Micros taskStart_ = 0;   // when the game last resumed from a wait
  std::vector<int16_t> audioBuffer_;
  MusicPlayer* player_ = nullptr;
  // Whether the sink was told that the page's audio output pulls from the player. Until it does (a
  // browser lets a page sound only after a user gesture) the runtime keeps the tune's timing by
  // the clock.
  bool reportedPulling_ = false;
  InputPhase phase_ = InputPhase::kNone;
  // Whether the page heard that the game has taken every key and waits for input.
  bool idleReported_ = false;
  bool closeRequested_ = false;
};

}  // namespace quelb::runtime

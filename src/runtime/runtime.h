// The run-time services the game calls: screen, keyboard and hot keys, clock, random numbers, tone
// and background music. Every call is an event-poll point: pending hot-key and music events run
// their handlers here, in the game's own thread.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "runtime/announcements.h"
#include "runtime/glyph_map.h"
#include "runtime/keyboard.h"
#include "runtime/music.h"
#include "runtime/platform.h"
#include "runtime/screen.h"

namespace quelb::runtime {

// Thrown by Terminate (and by the window's close button) to leave the program from anywhere; main
// catches it, the backends close in their destructors, and the process exits with `status`.
struct ProgramExit {
  int status = 0;
};

class RuntimeInspector;  // what the tests look at inside (tests/support/runtime_inspector.h)

class Runtime final : private InputSink {
 public:
  explicit Runtime(Platform& platform);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime() override;

  // Screen.
  void SetGraphicsMode();
  void ClearScreen();
  void SetTextColour(int attribute);
  void MoveCursor(double row, double column);
  int CursorColumn();
  void PrintText(std::string_view text);
  void PrintNumber(float value);
  void NewLine();
  void SetPalette(int attribute, int colourNumber);
  void ResetPalette();
  // Graphics.
  void Draw(std::string_view script);
  void Paint(int x, int y, int colour);
  void SetPixel(int x, int y, int colour);
  Picture Capture(int x1, int y1, int x2, int y2);
  void PutPicture(int x, int y, const Picture& picture, PutAction action);

  // Keyboard.
  // While a pack plays, the keys type every character the screen can show (the built-in game's
  // keyboard types code page 437 only) and the judge upper-cases by Unicode's rules.
  void SetPackText(bool on) { packText_ = on; }
  bool PackText() const { return packText_; }
  bool KeyWaiting();
  std::string ReadKey();
  // Blocks (hot keys and music events keep running) until a keystroke waits; does not read it.
  void WaitForKey();
  void DefineHotKey(HotKey key, int flags, int scanCode);  // kQuit and kSound; F1 is fixed
  void OnHotKey(HotKey key, std::function<void()> handler,
                HandlerRule rule = HandlerRule::kOrdinary);
  void EnableHotKey(HotKey key);
  void DisableHotKey(HotKey key);

  // Sound.
  void PlayMusic(std::string_view script);  // waits, running no handler, while the queue is full
  void OnMusicLow(int entries, std::function<void()> handler);
  void EnableMusicTrap();
  void DisableMusicTrap();
  void Tone(double frequencyHz, double ticks);

  // Time and chance.
  void Wait(double seconds);    // round(seconds x 18.20648) ticks, polling all the while
  void Pause(Micros duration);  // a short pause that is not a whole number of ticks
  float SecondsSinceMidnight();
  void Seed(double value);
  float Random();  // uniform in [0, 1)

  [[noreturn]] void Terminate();

  // Announcements of what the screen shows, for a screen reader (runtime/announcements.h). They are
  // not poll points; without a listener each costs one test and nothing is composed.
  void SetAnnouncementListener(AnnouncementListener listener);
  void Announce(AnnouncementKind kind, std::string_view printed = {},
                const AnnouncedFacts& facts = {});
  void Announce(AnnouncementKind kind, const ScreenArea& area);
  // The text `compose()` returns; it is called only while someone listens.
  template <std::invocable Compose>
  void Announce(AnnouncementKind kind, Compose&& compose, const AnnouncedFacts& facts = {}) {
    if (announcer_.Listening()) announcer_.Announce(kind, std::string_view(compose()), facts);
  }

  // Checks the pending events and runs their handlers; also lets the backend show the screen.
  // Every call of the game passes here, so the usual case, nothing due, is a few inline tests.
  void Poll() {
    // A backend that stands still has been serviced at this instant already (every wait ends in
    // a service): until a frame is due or a glyph block arrives, only a pending event asks for
    // work.
    if (!platform_.StandsStill() || servicedAt_ - lastPresent_ >= kFrameInterval ||
        GlyphBlocksArrived() != glyphBlocksSeen_) {
      Service();
    }
    if (keyboard_.AnyPending() || music_.MusicLowPending()) DispatchEvents(false);
  }

  // Direct access for the backends, tools and tests.
  Screen& GetScreen() { return screen_; }
  Micros Now() { return platform_.Now(); }

 private:
  friend class RuntimeInspector;

  static constexpr Micros kFrameInterval = 16'667;  // presentation at about 60 frames a second

  void KeyDown(const KeyPress& key) override;
  bool HotKeyCatches(const KeyPress& key) const override;
  void CloseRequested() override;
  void AudioDeviceChanged(bool pulling) override;
  void Service();  // input, audio, presentation; no handlers
  void DispatchEvents(bool onlyAlways);
  void DriveAudio(Micros now);
  void MaybePresent(Micros now);
  void Present(Micros now);
  void PresentFirstLitFrame();
  void SleepUntil(Micros deadline, bool forInput, bool runHandlers);
  Micros NextWakeDeadline(Micros deadline);
  bool RunHandler(const std::function<void()>& handler, bool& running);

  Platform& platform_;
  Screen screen_;
  Keyboard keyboard_;
  MusicPlayer music_;
  PlayState playState_;
  bool audioOnDevice_ = false;
  FrameClock audioClock_;               // advances the player while no audio output pulls from it
  Micros audioDrivenAt_ = kNoDeadline;  // the time the player was last advanced to
  Micros servicedAt_ = 0;               // the backend's clock at the last service
  bool closeRequested_ = false;
  // The music event's handler; whether its trap is enabled is the music player's to know.
  std::function<void()> musicHandler_;
  bool musicHandlerRunning_ = false;
  int handlerDepth_ = 0;  // handlers running now (0 outside any handler)
  bool packText_ = false;
  unsigned glyphBlocksSeen_ = 0;
  uint64_t presentedGeneration_ = ~uint64_t{0};
  Micros lastPresent_ = 0;
  bool litPresented_ = false;  // a frame with anything lit has been shown
  std::mt19937 random_{0};
  Announcer announcer_;
};

// Upper-cases "a"-"z" and the code page 437 letters a-umlaut, o-umlaut, u-umlaut, e-acute, n-tilde,
// a-ring and c-cedilla; every other character stays. The built-in game's rule.
char32_t CodePageUpperCase(char32_t code);
// Both over a game text; a byte that begins no UTF-8 sequence keeps the code page's rule.
std::string UpperCase(std::string_view text);
// Unicode's simple upper-case mapping of every character: a pack's rule, which agrees with the
// built-in one on "a"-"z" and the seven letters.
std::string UnicodeUpperCase(std::string_view text);

}  // namespace quelb::runtime

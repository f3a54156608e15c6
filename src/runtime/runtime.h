// The run-time services the game calls: screen, keyboard and hot keys, clock, random numbers, tone
// and background music. Every call is an event-poll point: pending hot-key and music events run
// their handlers here, in the game's own thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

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

// When an event handler may run.
enum class HandlerRule {
  kOrdinary,           // at any poll point, also inside another handler
  kNotInsideHandlers,  // only when no other handler runs (handlers that unwind the game)
  kAlways,             // also while PlayMusic or Tone wait for room in the queue (leaving the game)
};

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
  void SetPalette(int attribute, int colour_number);
  void ResetPalette();
  // Graphics.
  void Draw(std::string_view script);
  void Paint(int x, int y, int colour);
  void SetPixel(int x, int y, int colour);
  Picture Capture(int x1, int y1, int x2, int y2);
  void PutPicture(int x, int y, const Picture& picture, PutAction action);

  // Keyboard.
  bool KeyWaiting();
  std::string ReadKey();
  // Blocks (hot keys and music events keep running) until a keystroke waits; does not read it.
  void WaitForKey();
  void DefineHotKey(int number, int flags, int scan_code);
  void OnHotKey(int number, std::function<void()> handler,
                HandlerRule rule = HandlerRule::kOrdinary);
  void EnableHotKey(int number);
  void DisableHotKey(int number);

  // Sound.
  void PlayMusic(std::string_view script);  // waits, running no handler, while the queue is full
  void OnMusicLow(int entries, std::function<void()> handler);
  void EnableMusicTrap();
  void DisableMusicTrap();
  void Tone(double frequency_hz, double ticks);

  // Time and chance.
  void Wait(double seconds);    // round(seconds x 18.20648) ticks, polling all the while
  void Pause(Micros duration);  // a short pause that is not a whole number of ticks
  float SecondsSinceMidnight();
  void Seed(double value);
  float Random();  // uniform in [0, 1)

  [[noreturn]] void Terminate();

  // Checks the pending events and runs their handlers; also lets the backend show the screen.
  void Poll();

  // Direct access for the backends, tools and tests.
  Screen& screen() { return screen_; }
  const Keyboard& keyboard() const { return keyboard_; }
  MusicPlayer& music() { return music_; }
  Platform& platform() { return platform_; }
  Micros Now() { return platform_.Now(); }
  // Depth of handlers running now (0 outside any handler).
  int HandlerDepth() const { return handler_depth_; }

 private:
  struct Trap {
    std::function<void()> handler;
    HandlerRule rule = HandlerRule::kOrdinary;
    bool running = false;
  };

  void KeyDown(const KeyPress& key) override;
  void CloseRequested() override;
  void AudioDeviceChanged(bool pulling) override;
  void Service();  // input, audio, presentation; no handlers
  void DispatchEvents(bool only_always);
  void DriveAudio();
  void MaybePresent(bool force);
  void SleepUntil(Micros deadline, bool for_input, bool run_handlers);
  Micros NextWakeDeadline(Micros deadline);
  bool RunTrap(Trap& trap);
  Trap* HotKeyTrap(int number);

  Platform& platform_;
  Screen screen_;
  Keyboard keyboard_;
  MusicPlayer music_;
  PlayState play_state_;
  bool audio_on_device_ = false;
  FrameClock audio_clock_;  // advances the player while no audio output pulls from it
  bool close_requested_ = false;
  Trap help_trap_;
  std::array<Trap, 2> user_traps_;
  Trap music_trap_;
  bool music_trap_enabled_ = false;
  int handler_depth_ = 0;
  uint64_t presented_generation_ = ~uint64_t{0};
  Micros last_present_ = 0;
  std::mt19937 random_{0};
};

// Upper-cases "a"-"z" and the code page 437 letters a-umlaut, o-umlaut, u-umlaut, e-acute, n-tilde,
// a-ring and c-cedilla; every other character stays.
char UpperCaseChar(char c);
std::string UpperCase(std::string_view text);

}  // namespace quelb::runtime

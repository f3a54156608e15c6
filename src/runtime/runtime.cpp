// The run-time services: every call polls the backend, drives the music by the clock while no audio
// output pulls it, presents the screen at display rate and runs pending event handlers in the
// game's thread.
#include "runtime/runtime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/glyph_map.h"
#include "runtime/unicode.h"
#include "runtime/utf8.h"

namespace quelb::runtime {

namespace {

constexpr Micros kQueueFullRetry = 5'000;  // PlayMusic and Tone waiting for room

// Marks a trap as running for the lifetime of the guard, also when its handler unwinds the game.
class RunningGuard {
 public:
  RunningGuard(bool& running, int& depth) : running_(running), depth_(depth) {
    running_ = true;
    ++depth_;
  }
  ~RunningGuard() {
    running_ = false;
    --depth_;
  }
  RunningGuard(const RunningGuard&) = delete;
  RunningGuard& operator=(const RunningGuard&) = delete;

 private:
  bool& running_;
  int& depth_;
};

}  // namespace

Runtime::Runtime(Platform& platform) : platform_(platform), music_() {
  music_.SetSampleRate(platform_.StartAudio(music_));
  const Micros now = platform_.Now();
  lastPresent_ = now - kFrameInterval;  // the first frame is shown as soon as it is drawn
  audioClock_ = FrameClock(0, now, music_.SampleRate());
}

Runtime::~Runtime() {
  platform_.StopAudio();
}

// --- Screen ------------------------------------------------------------------------------------

void Runtime::SetGraphicsMode() {
  Poll();
  screen_.SetGraphicsMode();
}
void Runtime::ClearScreen() {
  Poll();
  screen_.ClearScreen();
}
void Runtime::SetTextColour(int attribute) {
  Poll();
  screen_.SetTextColour(attribute);
}
void Runtime::MoveCursor(double row, double column) {
  Poll();
  screen_.MoveCursor(row, column);
}
int Runtime::CursorColumn() {
  Poll();
  return screen_.CursorColumn();
}
void Runtime::PrintText(std::string_view text) {
  Poll();
  screen_.PrintText(text);
}
void Runtime::PrintNumber(float value) {
  Poll();
  screen_.PrintNumber(value);
}
void Runtime::NewLine() {
  Poll();
  screen_.NewLine();
}
void Runtime::SetPalette(int attribute, int colourNumber) {
  Poll();
  screen_.SetPalette(attribute, colourNumber);
}
void Runtime::ResetPalette() {
  Poll();
  screen_.ResetPalette();
}
void Runtime::Draw(std::string_view script) {
  Poll();
  screen_.Draw(script);
}
void Runtime::Paint(int x, int y, int colour) {
  Poll();
  screen_.Paint(x, y, colour);
}
void Runtime::SetPixel(int x, int y, int colour) {
  Poll();
  screen_.SetPixel(x, y, colour);
}
Picture Runtime::Capture(int x1, int y1, int x2, int y2) {
  Poll();
  return screen_.Capture(x1, y1, x2, y2);
}
void Runtime::PutPicture(int x, int y, const Picture& picture, PutAction action) {
  Poll();
  screen_.PutPicture(x, y, picture, action);
}

// --- Keyboard ----------------------------------------------------------------------------------

bool Runtime::KeyWaiting() {
  Poll();
  return keyboard_.KeyWaiting();
}

std::string Runtime::ReadKey() {
  Poll();
  return keyboard_.ReadKey();
}

void Runtime::WaitForKey() {
  Poll();
  // Blocks until a key, an event or the next deadline of its own (a frame, the music): nothing
  // wakes a game that waits while nothing is due.
  while (!keyboard_.KeyWaiting()) SleepUntil(kNoDeadline, true, true);
}

void Runtime::DefineHotKey(HotKey key, int flags, int scanCode) {
  Poll();
  keyboard_.DefineHotKey(key, flags, scanCode);
}

void Runtime::OnHotKey(HotKey key, std::function<void()> handler, HandlerRule rule) {
  Poll();
  HotKeyTrap& trap = keyboard_.Trap(key);
  trap.handler = std::move(handler);
  trap.rule = rule;
}

void Runtime::EnableHotKey(HotKey key) {
  Poll();
  keyboard_.EnableHotKey(key);
}

void Runtime::DisableHotKey(HotKey key) {
  Poll();
  keyboard_.DisableHotKey(key);
}

// --- Sound -------------------------------------------------------------------------------------

void Runtime::PlayMusic(std::string_view script) {
  Poll();
  // Queued as many at a time as fit, so the audio side never sees a pass that is half queued.
  const std::vector<MusicEntry> entries = ParsePlay(script, playState_);
  std::span<const MusicEntry> rest(entries);
  while (!rest.empty()) {
    rest = rest.subspan(music_.TryEnqueueMany(rest));
    if (!rest.empty()) SleepUntil(platform_.Now() + kQueueFullRetry, false, false);
  }
}

void Runtime::OnMusicLow(int entries, std::function<void()> handler) {
  Poll();
  music_.SetLowThreshold(entries);
  musicHandler_ = std::move(handler);
}

void Runtime::EnableMusicTrap() {
  Poll();
  music_.SetTrapEnabled(true);
}

void Runtime::DisableMusicTrap() {
  Poll();
  music_.SetTrapEnabled(false);
  music_.TakeMusicLowEvent();  // an event marked before is forgotten
}

void Runtime::Tone(double frequencyHz, double ticks) {
  Poll();
  const auto units = static_cast<int64_t>(
      std::llround(std::clamp(ticks, 0.0, 1e6) * static_cast<double>(kMusicUnitsPerTick)));
  const MusicEntry entry{std::clamp(frequencyHz, 0.0, 1e5), units, 0};
  while (!music_.TryEnqueue(entry)) SleepUntil(platform_.Now() + kQueueFullRetry, false, false);
}

// --- Time and chance ---------------------------------------------------------------------------

void Runtime::Wait(double seconds) {
  if (std::isnan(seconds)) seconds = 0;  // no length at all: no wait, as for any length under 0
  const double ticks = std::round(std::clamp(seconds, 0.0, 1e6) * kWaitTicksPerSecond);
  Pause(TicksToMicros(static_cast<int64_t>(ticks)));
}

void Runtime::Pause(Micros duration) {
  Poll();
  const Micros deadline = platform_.Now() + std::max<Micros>(duration, 0);
  while (platform_.Now() < deadline) SleepUntil(deadline, false, true);
}

float Runtime::SecondsSinceMidnight() {
  Poll();
  const double ticks = std::floor(platform_.SecondsSinceMidnight() * kTimerTicksPerSecond);
  return static_cast<float>(ticks * kSecondsPerTick);
}

void Runtime::Seed(double value) {
  Poll();
  const auto single = static_cast<float>(value);
  uint32_t bits = 0;
  // The float's bits, copied: the browser build's standard library has no std::bit_cast.
  std::memcpy(&bits, &single, sizeof bits);
  random_.seed(bits);
}

float Runtime::Random() {
  Poll();
  // 24 random bits: every float in [0, 1) on a 2^-24 grid, equally likely.
  return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

void Runtime::Terminate() {
  Announce(AnnouncementKind::kEnded);
  throw ProgramExit{0};
}

void Runtime::SetAnnouncementListener(AnnouncementListener listener) {
  announcer_.SetListener(std::move(listener));
}

void Runtime::Announce(AnnouncementKind kind, std::string_view printed,
                       const AnnouncedFacts& facts) {
  announcer_.Announce(kind, printed, facts);
}

void Runtime::Announce(AnnouncementKind kind, const ScreenArea& area) {
  announcer_.Announce(kind, screen_, area);
}

// --- Events ------------------------------------------------------------------------------------

void Runtime::KeyDown(const KeyPress& key) {
  if (key.unicode != 0 && !packText_) return;  // the built-in game's keys type code page 437
  keyboard_.Press(key);
}

bool Runtime::HotKeyCatches(const KeyPress& key) const {
  return keyboard_.Catches(key);
}

void Runtime::CloseRequested() {
  closeRequested_ = true;
}

void Runtime::AudioDeviceChanged(bool pulling) {
  if (pulling == audioOnDevice_) return;
  if (pulling) {
    DriveAudio(platform_.Now());  // the clock's share up to now, then the output carries on
  } else {
    audioClock_ = FrameClock(music_.FramesPlayed(), platform_.Now(), music_.SampleRate());
    audioDrivenAt_ = kNoDeadline;
  }
  audioOnDevice_ = pulling;
}

void Runtime::Service() {
  // A backend that stands still has nothing to deliver and its clock shows the time last seen:
  // a poll point where nothing is due then costs a few tests.
  if (!platform_.StandsStill()) {
    platform_.PumpEvents(*this);
    servicedAt_ = platform_.Now();
  }
  if (closeRequested_) {  // also when a wait delivered it
    closeRequested_ = false;
    Terminate();
  }
  const Micros now = servicedAt_;
  if (now != audioDrivenAt_) DriveAudio(now);
  // A frame is shown once one is due; a glyph block that has arrived redraws the characters that
  // awaited it (MaybePresent).
  if ((screen_.Generation() != presentedGeneration_ && now - lastPresent_ >= kFrameInterval) ||
      GlyphBlocksArrived() != glyphBlocksSeen_) {
    MaybePresent(now);
  }
}

void Runtime::DispatchEvents(bool onlyAlways) {
  for (bool ran = true; ran;) {
    ran = false;
    for (HotKeyTrap& trap : keyboard_.Traps()) {
      if (!trap.pending || !trap.enabled) continue;
      if (trap.running) continue;  // held until its own handler has returned
      if (onlyAlways && trap.rule != HandlerRule::kAlways) continue;
      if (trap.rule == HandlerRule::kNotInsideHandlers && handlerDepth_ > 0) continue;
      trap.pending = false;
      if (RunHandler(trap.handler, trap.running)) {
        ran = true;
        break;
      }
    }
    // The music player marks the event only while its trap is enabled.
    if (!ran && !onlyAlways && !musicHandlerRunning_ && music_.TakeMusicLowEvent()) {
      ran = RunHandler(musicHandler_, musicHandlerRunning_);
    }
  }
}

bool Runtime::RunHandler(const std::function<void()>& handler, bool& running) {
  if (!handler) return false;
  RunningGuard guard(running, handlerDepth_);
  handler();
  return true;
}

void Runtime::DriveAudio(Micros now) {
  // The player has reached the clock's frame for `now` already when the clock has not moved since.
  if (audioOnDevice_ || now == audioDrivenAt_) return;
  audioDrivenAt_ = now;
  const int64_t frames = audioClock_.FrameAt(now) - music_.FramesPlayed();
  if (frames > 0) music_.Skip(frames);
}

void Runtime::MaybePresent(Micros now) {
  if (GlyphBlocksArrived() != glyphBlocksSeen_) {
    glyphBlocksSeen_ = GlyphBlocksArrived();
    screen_.RedrawAwaitingGlyphs();
  }
  if (screen_.Generation() == presentedGeneration_) return;
  if (now - lastPresent_ < kFrameInterval) return;
  Present(now);
}

void Runtime::Present(Micros now) {
  platform_.Present(screen_);
  screen_.ClearChanged();
  presentedGeneration_ = screen_.Generation();
  lastPresent_ = now;
  if (!litPresented_) litPresented_ = screen_.AnyLit();
}

// Frames come at most one a frame interval, except the first with anything lit: it goes out
// before the game sleeps, not an interval after the black frames before it (the title draws its
// figures while every attribute shows black), as it is the first frame anyone can see.
void Runtime::PresentFirstLitFrame() {
  if (litPresented_ || !platform_.ShowsFrames()) return;
  if (screen_.Generation() == presentedGeneration_ || !screen_.AnyLit()) return;
  Present(platform_.Now());
}

Micros Runtime::NextWakeDeadline(Micros deadline) {
  const Micros now = platform_.Now();
  Micros wake = deadline;
  if (!audioOnDevice_ && !music_.Silent()) {
    const Micros take = audioClock_.NextTakeTime(music_);
    if (take >= 0) wake = std::min(wake, take);
  }
  if (platform_.ShowsFrames() && screen_.Generation() != presentedGeneration_) {
    wake = std::min(wake, std::max(now + 1, lastPresent_ + kFrameInterval));
  }
  return std::max(wake, now + 1);
}

void Runtime::SleepUntil(Micros deadline, bool forInput, bool runHandlers) {
  PresentFirstLitFrame();
  platform_.WaitUntil(NextWakeDeadline(deadline), *this, forInput);
  servicedAt_ = platform_.Now();  // a backend that now stands still has moved its clock first
  Service();
  if (keyboard_.AnyPending() || music_.MusicLowPending()) {
    DispatchEvents(/*onlyAlways=*/!runHandlers);
  }
}

// --- Text helpers ------------------------------------------------------------------------------

namespace {

// Upper-cases each well-formed character of a game text with `upper`; a byte that begins no
// UTF-8 sequence stands for its code page 437 character and is upper-cased by the code page's
// rule, as the game always has (an extended key's scan code 134 becomes 143).
template <typename Upper>
std::string UpperCaseWith(std::string_view text, Upper&& upper) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    // ASCII, most of a text, has one upper case by either rule: a run of it at a time.
    size_t run = 0;
    while (run < text.size() && static_cast<uint8_t>(text[run]) < 0x80) ++run;
    if (run > 0) {
      const size_t at = out.size();
      out.append(text.substr(0, run));
      for (size_t i = at; i < out.size(); ++i) {
        if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
      }
      text.remove_prefix(run);
      continue;
    }
    const DecodedCharacter decoded = DecodeUtf8(text);
    if (decoded.code == kMalformedUtf8) {
      const char32_t upper = CodePageUpperCase(kCp437ToUnicode[static_cast<uint8_t>(text.front())]);
      out += static_cast<char>(UnicodeToCp437(upper).value_or(static_cast<uint8_t>(text.front())));
    } else {
      AppendUtf8(out, upper(decoded.code));
    }
    text.remove_prefix(decoded.length);
  }
  return out;
}

}  // namespace

char32_t CodePageUpperCase(char32_t code) {
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  switch (code) {
    case U'\u00E4':  // a-umlaut
    case U'\u00F6':  // o-umlaut
    case U'\u00FC':  // u-umlaut
    case U'\u00E9':  // e-acute
    case U'\u00F1':  // n-tilde
    case U'\u00E5':  // a-ring
    case U'\u00E7':  // c-cedilla
      return code - 0x20;
    default:
      return code;
  }
}

std::string UpperCase(std::string_view text) {
  return UpperCaseWith(text, CodePageUpperCase);
}

std::string UnicodeUpperCase(std::string_view text) {
  return UpperCaseWith(text, UpperCaseOf);
}

}  // namespace quelb::runtime

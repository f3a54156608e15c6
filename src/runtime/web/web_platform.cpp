// The browser backend over emscripten: the page's functions come from library_quelb.js, the page
// calls the exported quelb_* functions below. The game's thread is the page's main thread; a wait
// is an asynchronous sleep (ASYNCIFY) that a key event or the audio side ends early.
#include "runtime/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "runtime/game_text.h"
#include "runtime/music.h"
#include "runtime/screen.h"

extern "C" {
// library_quelb.js
double quelb_now_ms();
double quelb_seconds_since_midnight();
void quelb_wait(double timeoutMs);  // returns early on quelb_wake; under 0: only then
void quelb_wake();
// Shows the pixel rows [top, bottom) of the frame (`bytes` long); `textUtf8` is null while the
// text is the same.
// `lit`: the frame shows anything but black (1) or, as every frame before it, nothing (0).
void quelb_present(const void* rgba, int bytes, int top, int bottom, const char* textUtf8, int lit);
int quelb_audio_open(int sampleRateHz);  // 0 without Web Audio
void quelb_audio_rest(int rest);         // suspends or resumes the page's audio context
int quelb_audio_pulling();  // the output exists and pulls, or rests at the backend's wish
// `correct`, `answered`: the score it carries; `soundOn`: 1 or 0; each under 0 when it has none.
void quelb_announce(const char* kind, const char* textUtf8, int correct, int answered, int soundOn);
void quelb_input_phase(const char* phase);
void quelb_input_idle();
}

namespace quelb::runtime {

namespace {

// The platform the page's calls below reach (null before it exists).
WebPlatform* instance = nullptr;

// The longest wait a page timer keeps (2^31 - 1 ms, about 24.8 days); a wait for a later deadline
// (or for none) sets no timer at all and ends only when something happens.
constexpr Micros kLongestTimer = 2'147'483'647LL * 1000;
// The game yields to the page at its next runtime call once it has run this long without a wait,
// so long drawing is split into tasks that leave the page responsive (and paint what is shown).
constexpr Micros kLongestTask = 8'000;

}  // namespace

WebPlatform::WebPlatform() : frame_(kScreenWidth * kScreenHeight, 0xFF000000u) {
  webAudio_ = quelb_audio_open(kSampleRate) != 0;
  // The game draws its first frame in the task that started the module, and yields once it has
  // run as long as any other stretch without a wait.
  taskStart_ = Now();
  instance = this;
}

WebPlatform::~WebPlatform() {
  quelb_audio_rest(1);
  instance = nullptr;
}

Micros WebPlatform::Now() {
  return static_cast<Micros>(quelb_now_ms() * 1000.0);
}

double WebPlatform::SecondsSinceMidnight() {
  return quelb_seconds_since_midnight();
}

void WebPlatform::PumpEvents(InputSink& sink) {
  if (Now() - taskStart_ >= kLongestTask) Sleep(0);
  ServiceAudio(sink);
  Deliver(sink, false);
}

void WebPlatform::WaitUntil(Micros deadline, InputSink& sink, bool forInput) {
  // A key or the player's wake callback ends the wait alike.
  ServiceAudio(sink);
  // Nothing waits that the game can take now: it sleeps.
  if (!Givable(sink, forInput)) {
    // Every key the page handed over has been taken and the game waits for the next: the page's
    // text field may now show the entry line as the game has it.
    if (forInput && keys_.empty() && !idleReported_) {
      idleReported_ = true;
      quelb_input_idle();
    }
    const Micros now = Now();
    const Micros timeout = deadline > now ? deadline - now : 1;
    Sleep(timeout > kLongestTimer ? -1 : timeout);
    ServiceAudio(sink);
  }
  Deliver(sink, forInput);
}

void WebPlatform::Sleep(Micros timeout) {
  quelb_wait(timeout < 0 ? -1.0 : static_cast<double>(timeout) / 1000.0);
  taskStart_ = Now();
}

// Keys are handed over in the order they came. Text from the field comes in bursts (a pasted or
// corrected word) that would overflow the keyboard buffer: its keys go one at a time, when the game
// waits for a key, and every key behind one of them waits with it, so that a Backspace or an Enter
// never overtakes the text typed before it. Key events and buttons with no text ahead of them go at
// once, as from a keyboard; a key that a hot key catches goes at once wherever it stands, as a hot
// key acts the moment it is pressed.
void WebPlatform::Deliver(InputSink& sink, bool forInput) {
  if (closeRequested_) sink.CloseRequested();
  bool held = false;  // a key ahead of this one waits
  bool typedKeyGiven = false;
  for (auto key = keys_.begin(); key != keys_.end();) {
    const bool give =
        key->typed ? forInput && !typedKeyGiven && !held : !held || sink.HotKeyCatches(key->press);
    if (!give) {
      held = true;
      ++key;
      continue;
    }
    typedKeyGiven = typedKeyGiven || key->typed;
    sink.KeyDown(key->press);
    key = keys_.erase(key);
  }
}

bool WebPlatform::Givable(const InputSink& sink, bool forInput) const {
  if (keys_.empty()) return false;
  if (forInput || !keys_.front().typed) return true;
  return std::any_of(keys_.begin(), keys_.end(), [&](const PageKey& key) {
    return !key.typed && sink.HotKeyCatches(key.press);
  });
}

void WebPlatform::Present(const Screen& screen) {
  // Only the rows changed since the last present are converted and shown; the rest of frame_ is
  // still the last frame's. Canvas image data is R, G, B, A in memory: a little-endian 0xAABBGGRR.
  std::array<uint32_t, kPaletteSize> colours{};
  for (size_t a = 0; a < colours.size(); ++a) {
    const uint32_t rgb = ColourRgb(screen.Palette()[a]);
    colours[a] = 0xFF000000u | (rgb & 0xFF00u) | (rgb & 0xFFu) << 16 | ((rgb >> 16) & 0xFFu);
  }
  const std::span<const uint8_t> pixels = screen.Pixels();
  int top = kScreenHeight;
  int bottom = 0;
  // Until a frame with anything lit has gone out, every frame before was black: this one is lit
  // where its new rows are.
  uint32_t litBits = litShown_ ? 0x00FFFFFFu : 0;
  screen.Changed().ForEachRun([&](int runTop, int runBottom) {
    const size_t end = static_cast<size_t>(runBottom) * kScreenWidth;
    size_t i = static_cast<size_t>(runTop) * kScreenWidth;
    for (; !litBits && i < end; ++i) {
      frame_[i] = colours[pixels[i] % kPaletteSize];
      litBits = frame_[i] & 0x00FFFFFFu;
    }
    for (; i < end; ++i) frame_[i] = colours[pixels[i] % kPaletteSize];
    top = std::min(top, runTop);
    bottom = std::max(bottom, runBottom);
  });
  litShown_ = litBits != 0;
  std::string& text = nextScreenText_;
  text.clear();
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line = screen.CellText(row, 1, kTextColumns);
    line.erase(line.find_last_not_of(' ') + 1);
    for (char& c : line) {
      if (static_cast<uint8_t>(c) < 0x20) c = ' ';  // control codes read as blanks
    }
    text += GameTextToUtf8(line);
    text.push_back('\n');
  }
  const bool textChanged = text != screenText_;
  if (textChanged) screenText_.swap(text);
  quelb_present(frame_.data(), static_cast<int>(frame_.size() * sizeof(frame_[0])),
                std::min(top, bottom), bottom, textChanged ? screenText_.c_str() : nullptr,
                litShown_ ? 1 : 0);
}

int WebPlatform::StartAudio(MusicPlayer& player) {
  if (!webAudio_) return kSampleRate;  // no output: the runtime plays silently by the clock
  player_ = &player;
  reportedPulling_ = false;
  player.SetWakeCallback([] { quelb_wake(); });
  return kSampleRate;
}

void WebPlatform::StopAudio() {
  quelb_audio_rest(1);
  if (player_) player_->SetWakeCallback(nullptr);
  player_ = nullptr;
  reportedPulling_ = false;
}

void WebPlatform::ServiceAudio(InputSink& sink) {
  if (!player_) return;
  quelb_audio_rest(OutputRests(*player_) ? 1 : 0);
  const bool pulling = quelb_audio_pulling() != 0;
  if (pulling != reportedPulling_) {
    reportedPulling_ = pulling;
    sink.AudioDeviceChanged(pulling);
  }
}

int WebPlatform::RenderAudio(int frames) {
  audioBuffer_.resize(static_cast<size_t>(std::max(frames, 0)));
  // The page asks only while it pulls; samples asked for before the sink has heard of it (the
  // context just started) stay silent, so the runtime and the output never both advance the
  // player. The page asks for a second at a time, longer than the tune's last note: the samples
  // stop where the queue runs dry once the game has been woken to queue the next pass, and the
  // page's next request goes on from there with it.
  if (player_ && reportedPulling_) return static_cast<int>(player_->RenderUntilDry(audioBuffer_));
  std::fill(audioBuffer_.begin(), audioBuffer_.end(), int16_t{0});
  return frames;
}

int WebPlatform::KeyDown(std::string_view code, std::string_view key, unsigned state) {
  const web::BrowserKeyResult result = keyboard_.KeyDown(code, key, state);
  if (result.press) Press(*result.press);
  return result.Verdict();
}

void WebPlatform::KeyUp(std::string_view code) {
  keyboard_.KeyUp(code);
}

void WebPlatform::Blur() {
  keyboard_.Blur();
}

void WebPlatform::Press(const KeyPress& key) {
  keys_.push_back({key, false});
  idleReported_ = false;
  quelb_wake();
}

void WebPlatform::TypeText(std::string_view utf8) {
  for (const KeyPress& key : web::KeyPressesForText(utf8)) keys_.push_back({key, true});
  idleReported_ = false;
  quelb_wake();
}

void WebPlatform::Announce(const Announcement& announcement) {
  const AnnouncedFacts& facts = announcement.facts;
  quelb_announce(std::string(FactsOf(announcement.kind).name).c_str(), announcement.text.c_str(),
                 facts.score ? facts.score->correct : -1, facts.score ? facts.score->answered : -1,
                 facts.soundOn ? static_cast<int>(*facts.soundOn) : -1);
  const std::optional<InputPhase> phase = web::PhaseAfter(announcement.kind);
  if (phase && *phase != phase_) {
    phase_ = *phase;
    idleReported_ = false;
    quelb_input_phase(std::string(web::PhaseName(phase_)).c_str());
  }
}

void WebPlatform::RequestClose() {
  closeRequested_ = true;
  quelb_wake();
}

void WebPlatform::Wake() {
  quelb_wake();
}

}  // namespace quelb::runtime

// --- Called by the page ----------------------------------------------------------------------

using quelb::runtime::instance;
using quelb::runtime::WebPlatform;

extern "C" {

// Two buffers for the strings of a key event (KeyboardEvent.code and .key, cut at 63 bytes).
EMSCRIPTEN_KEEPALIVE char* quelb_key_text(int which) {
  static char buffers[2][64] = {};
  return buffers[which & 1];
}

EMSCRIPTEN_KEEPALIVE int quelb_key_down(const char* code, const char* key, int state) {
  WebPlatform* platform = instance;
  return platform ? platform->KeyDown(code, key, static_cast<unsigned>(state)) : 0;
}

EMSCRIPTEN_KEEPALIVE void quelb_key_up(const char* code) {
  if (WebPlatform* platform = instance) platform->KeyUp(code);
}

EMSCRIPTEN_KEEPALIVE void quelb_blur() {
  if (WebPlatform* platform = instance) platform->Blur();
}

EMSCRIPTEN_KEEPALIVE void quelb_press(int scanCode, int character, int modifiers) {
  if (WebPlatform* platform = instance) {
    platform->Press(quelb::runtime::KeyPress{static_cast<uint8_t>(scanCode),
                                             static_cast<uint8_t>(character),
                                             static_cast<uint8_t>(modifiers)});
  }
}

// Text from the page's text field (UTF-8; U+0008 is Backspace, U+000D Enter) as keystrokes: the
// page writes `size` bytes into the buffer, then types them.
namespace {
std::string typedText;
}

EMSCRIPTEN_KEEPALIVE char* quelb_text_buffer(int size) {
  typedText.assign(static_cast<size_t>(std::max(size, 0)), '\0');
  return typedText.data();
}

EMSCRIPTEN_KEEPALIVE void quelb_type_text() {
  if (WebPlatform* platform = instance) platform->TypeText(typedText);
}

// Renders up to `frames` samples and returns how many; quelb_audio_samples() holds them.
EMSCRIPTEN_KEEPALIVE int quelb_render_audio(int frames) {
  WebPlatform* platform = instance;
  return platform ? platform->RenderAudio(frames) : 0;
}

EMSCRIPTEN_KEEPALIVE const int16_t* quelb_audio_samples() {
  WebPlatform* platform = instance;
  return platform ? platform->AudioSamples() : nullptr;
}

}  // extern "C"

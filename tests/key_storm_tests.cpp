// Key storms through the whole headless game: a million presses of every scan code, with and
// without a character, under every modifier and lock combination, and storms of the hot keys, in
// every phase of the game. Nothing may crash or throw, the state must stay consistent, and memory
// must stay flat.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/handlers.h"
#include "runtime/game_text.h"
#include "tests/support/runtime_inspector.h"
#include "watched_platform.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUELB_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELB_ASAN 1
#endif
#endif
#ifdef QUELB_ASAN
// From the sanitizer runtime (its header does not come with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace quelb::game {
namespace {

using runtime::HeadlessPlatform;
using runtime::HotKey;
using runtime::KeyPress;
using runtime::Micros;
using runtime::RuntimeInspector;
using testing_support::IsHelpKey;
using testing_support::IsQuitKey;
using testing_support::IsSoundKey;
using testing_support::WatchedPlatform;
namespace keys = runtime::keys;
namespace modifier = runtime::modifier;
namespace scan = runtime::scan;

constexpr Micros kSecond = 1'000'000;
// The hot keys a storm picks from, by a roll of three.
constexpr HotKey kHotKeys[] = {HotKey::kHelp, HotKey::kSound, HotKey::kQuit};

enum class Phase { kTitle, kShowing, kSearching, kTypedEntry, kChoice, kFeedback, kHelp };
constexpr int kPhases = 7;
constexpr std::array<const char*, kPhases> kPhaseNames = {
    "title", "typing-out", "Searching", "answer entry", "multiple choice", "feedback", "help"};

// Bytes in use: resident memory; under AddressSanitizer, whose quarantine keeps freed blocks
// resident for a while, the live heap instead.
size_t MemoryInUse() {
#ifdef QUELB_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  long sizePages = 0;
  long residentPages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &sizePages, &residentPages) != 2) residentPages = 0;
    std::fclose(statm);
  }
  return static_cast<size_t>(residentPages) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
}

// One headless game under a storm of keys from three sources: the player (at every wait for
// input), presses at random virtual times, and presses at poll points where no time passes.
class StormRun {
 public:
  explicit StormRun(uint32_t seed) : rng_(seed) {
    platform_.onKey = [this](const KeyPress& key) { Arrived(key); };
    platform_.onPoll = [this] { Polled(); };
    platform_.inject = [this](runtime::InputSink& sink) { Inject(sink); };
    headless_.SetPlayer([this](HeadlessPlatform&) { return Decide(); });
  }

  // Plays until `keyTarget` presses have been sent (the player then ends the run).
  void Play(long keyTarget) {
    keyTarget_ = keyTarget;
    // Presses while the title's caption slides down, before any hot key exists.
    for (int i = 0; i < 60; ++i) {
      headless_.PressAt(static_cast<Micros>(rng_() % 500'000), HotKeyPress(kHotKeys[i % 3]));
      PressLater(static_cast<Micros>(rng_() % 500'000));
    }
    keysSent_ += 60;
    try {
      RunGame(rt_, s_);
    } catch (const runtime::ScriptEnded&) {
    }
  }

  // Ctrl+Esc without a lock, the only key that ends the game, pressed at `time`; `otherBits` are
  // modifier bits that the hot-key rule does not know (16 and 128).
  void QuitAt(Micros time, uint8_t otherBits) {
    headless_.PressAt(time, keys::Esc(static_cast<uint8_t>(modifier::kCtrl | otherBits)));
  }

  struct Tally {
    std::array<long, kPhases> keys{};
    std::array<long, kPhases> help{};
    std::array<long, kPhases> sound{};
    std::array<long, kPhases> lockedQuit{};
  };

  const Tally& GetTally() const { return tally_; }
  long KeysSent() const { return keysSent_; }
  size_t MaxBuffered() const { return maxBuffered_; }
  size_t MaxQueued() const { return maxQueued_; }
  size_t MaxTyped() const { return maxTyped_; }
  bool SweepDone() const { return sweep_ >= kSweepSize; }
  const std::vector<size_t>& Memory() const { return memory_; }
  const std::vector<size_t>& AskedCapacity() const { return askedCapacity_; }
  const GameState& State() const { return s_; }
  runtime::Runtime& Rt() { return rt_; }
  std::optional<Phase> QuitPhase() const { return quitPhase_; }
  bool QuitWasHotKey() const { return quitWasHotKey_; }
  bool QuitDuringHandler() const { return quitDuringHandler_; }
  size_t QueuedAtQuit() const { return queuedAtQuit_; }
  Micros QuitDelivered() const { return quitDelivered_; }
  void StopAfter(Micros time) { stopAfter_ = time; }

 private:
  // Every (scan code, character or none, modifier byte) in turn: 256 x 2 x 256 presses.
  static constexpr long kSweepSize = 256 * 2 * 256;

  // Whether the text grid shows `text` from (row, column); cheap enough for every poll point.
  bool Shows(int row, int column, std::string_view text) {
    const runtime::Screen& screen = rt_.GetScreen();
    for (size_t i = 0; i < text.size(); ++i) {
      if (screen.Cell(row, column + static_cast<int>(i)).character !=
          static_cast<uint8_t>(text[i])) {
        return false;
      }
    }
    return true;
  }
  bool HelpShows() { return Shows(kHelpPromptRow, kHelpPromptColumn, kHelpPrompt); }
  bool SearchingShows() { return s_.questionNumber > 0 && Shows(7, 34, "Searching..."); }

  Phase CurrentPhase() {
    if (s_.questionNumber == 0) return Phase::kTitle;
    if (HelpShows()) return Phase::kHelp;
    if (SearchingShows()) return Phase::kSearching;
    if (s_.answeredCount != passAnswered_) return Phase::kFeedback;
    if (RuntimeInspector::Keys(rt_).Enabled(HotKey::kHelp))
      return s_.kind == 0 ? Phase::kTypedEntry : Phase::kChoice;
    return Phase::kShowing;
  }

  // Ctrl+Esc with no lock would end the run: it gets Num Lock or Caps Lock, which makes it an
  // ordinary key.
  KeyPress Tame(KeyPress key) {
    if (IsQuitKey(key)) key.modifiers |= (rng_() % 2) ? modifier::kNumLock : modifier::kCapsLock;
    return key;
  }

  KeyPress HotKeyPress(HotKey key) {
    const uint8_t locks = static_cast<uint8_t>((rng_() % 3 + 1) * modifier::kNumLock);  // 32/64/96
    switch (key) {
      case HotKey::kHelp:  // F1 is a fixed trap key: every modifier combination calls up help
        return keys::F1(static_cast<uint8_t>(rng_()));
      case HotKey::kSound: {  // Shift+Esc with either or both Shift keys, now and then under a lock
        const auto shift = static_cast<uint8_t>(rng_() % 3 + 1);
        return keys::Esc(static_cast<uint8_t>(shift | (rng_() % 4 == 0 ? locks : 0)));
      }
      case HotKey::kQuit:  // Ctrl+Esc under Num Lock and/or Caps Lock must not quit
        break;
    }
    return keys::CtrlEsc(locks);
  }

  KeyPress StormKey() {
    const uint32_t roll = rng_() % 100;
    // Hot keys among the others; F1 less often, as each one costs a whole new question.
    if (roll < 2) return HotKeyPress(HotKey::kHelp);
    if (roll < 12) return HotKeyPress(rng_() % 2 == 0 ? HotKey::kSound : HotKey::kQuit);
    if (roll < 40 && sweep_ < kSweepSize) {
      const long i = sweep_++;
      KeyPress key{static_cast<uint8_t>(i & 255), 0, static_cast<uint8_t>((i >> 8) & 255)};
      if (i >> 16) key.character = static_cast<uint8_t>(rng_() % 255 + 1);
      return Tame(key);
    }
    KeyPress key{static_cast<uint8_t>(rng_()), 0, static_cast<uint8_t>(rng_())};
    if (rng_() % 2) key.character = static_cast<uint8_t>(rng_());
    return Tame(key);
  }

  void PressLater(Micros delay) {
    headless_.PressAt(headless_.Now() + delay, StormKey());
    ++keysSent_;
  }

  void TypeKey(const KeyPress& key, Micros idle) {
    headless_.Type(key, idle);
    ++keysSent_;
  }

  void Arrived(const KeyPress& key) {
    if (IsQuitKey(key)) {
      quitPhase_ = CurrentPhase();
      quitWasHotKey_ = RuntimeInspector::Keys(rt_).Enabled(HotKey::kQuit);
      quitDuringHandler_ = RuntimeInspector::HandlerDepth(rt_) > 0;
      queuedAtQuit_ = RuntimeInspector::Music(rt_).Queued();
      quitDelivered_ = headless_.Now();
      return;
    }
    const auto phase = static_cast<size_t>(CurrentPhase());
    ++tally_.keys[phase];
    if (IsHelpKey(key)) ++tally_.help[phase];
    if (IsSoundKey(key)) ++tally_.sound[phase];
    const uint8_t state = runtime::HotKeyModifierState(key.modifiers);
    if (key.scanCode == scan::kEsc && (state & modifier::kCtrl) &&
        (state & (modifier::kNumLock | modifier::kCapsLock))) {
      ++tally_.lockedQuit[phase];
    }
  }

  void Polled() {
    if (s_.questionNumber != passQuestion_) {
      passQuestion_ = s_.questionNumber;
      passAnswered_ = s_.answeredCount;
    }
    maxBuffered_ = std::max(maxBuffered_, RuntimeInspector::Keys(rt_).Buffered());
    maxQueued_ = std::max(maxQueued_, RuntimeInspector::Music(rt_).Queued());
    maxTyped_ = std::max(maxTyped_, runtime::TextCharacters(s_.typedAnswer).size());
  }

  // The long searches take no virtual time, so keys reach them only at their poll points.
  void Inject(runtime::InputSink& sink) {
    if (keysSent_ >= keyTarget_) return;
    if (rng_() % (SearchingShows() ? 50 : 1024) == 0) {
      sink.KeyDown(StormKey());
      ++keysSent_;
    }
  }

  // The two figures of the question screen, put once at start-up and never drawn again.
  std::vector<uint8_t> Figures() {
    std::vector<uint8_t> pixels;
    for (const auto& [left, top, right, bottom] :
         {std::array{90, 175, 170, 275}, std::array{420, 180, 530, 280}}) {
      for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) pixels.push_back(rt_.GetScreen().Pixel(x, y));
      }
    }
    return pixels;
  }

  void CheckState() {
    const bool help = HelpShows();
    if (s_.questionNumber > 0 && ++checks_ % 16 == 1) {
      // Text never reaches the figures, however long the entry line or whatever shows. (The
      // entry line's right marker may enter the right figure's rectangle where it is empty.)
      if (figures_.empty()) figures_ = Figures();
      const std::vector<uint8_t> now = Figures();
      long damaged = 0;
      for (size_t i = 0; i < now.size(); ++i) damaged += figures_[i] != 0 && now[i] != figures_[i];
      EXPECT_EQ(damaged, 0) << "figure pixels drawn over at question " << s_.questionNumber;
    }
    // Help waits for its key inside its handler; anywhere else no handler may be left running.
    EXPECT_EQ(RuntimeInspector::HandlerDepth(rt_), help ? 1 : 0)
        << "question " << s_.questionNumber;
    EXPECT_EQ(s_.askedList.size(), static_cast<size_t>(s_.questionNumber) + 1);
    EXPECT_EQ(s_.correctCount, s_.rightCount);
    EXPECT_EQ(s_.answeredCount, s_.rightCount + s_.wrongCount);
    EXPECT_LE(RuntimeInspector::Keys(rt_).Buffered(), runtime::Keyboard::kBufferCapacity);
    EXPECT_LE(RuntimeInspector::Music(rt_).Queued(), runtime::MusicPlayer::kQueueCapacity);
  }

  void Checkpoint() {
    constexpr long kEvery = 100'000;
    if (keysSent_ / kEvery <= static_cast<long>(memory_.size())) return;
    memory_.push_back(MemoryInUse());
    askedCapacity_.push_back(s_.askedList.capacity());
  }

  void AnswerRight() {
    if (s_.kind == 0) {
      for (const char c : s_.answer1) TypeKey(keys::Char(c), 0);
      TypeKey(keys::Enter(), 0);
    } else {
      TypeKey(keys::Char(static_cast<char>('a' + s_.kind - 1)), 0);
    }
  }

  bool Decide() {
    CheckState();
    Checkpoint();
    if (::testing::Test::HasFailure()) return false;
    if (stopAfter_ >= 0 ? headless_.Now() > stopAfter_ : keysSent_ >= keyTarget_) return false;
    const Phase phase = CurrentPhase();
    const uint32_t roll = rng_() % 100;
    if ((phase == Phase::kTypedEntry || phase == Phase::kChoice) && roll < 12) {
      // Right answers now and then, so that rounds end and the long searches come.
      AnswerRight();
    } else if (roll < 30) {
      // A storm of one hot key, a few hundredths of a second apart.
      const HotKey key = kHotKeys[rng_() % 3];
      for (int n = 5 + static_cast<int>(rng_() % 36); n > 0; --n) {
        TypeKey(HotKeyPress(key), static_cast<Micros>(rng_() % 50'000));
      }
    } else {
      for (int n = 1 + static_cast<int>(rng_() % 30); n > 0; --n) {
        TypeKey(StormKey(), static_cast<Micros>(rng_() % 400'000));
      }
    }
    for (int n = static_cast<int>(rng_() % 6); n > 0; --n) {
      PressLater(static_cast<Micros>(rng_() % (15 * kSecond)));
    }
    return true;
  }

  HeadlessPlatform headless_;
  WatchedPlatform platform_{headless_};
  runtime::Runtime rt_{platform_};
  GameState s_;
  std::mt19937 rng_;
  long keyTarget_ = 0;
  long keysSent_ = 0;
  long sweep_ = 0;
  Micros stopAfter_ = -1;
  int passQuestion_ = -1;
  float passAnswered_ = 0;
  size_t maxBuffered_ = 0;
  size_t maxQueued_ = 0;
  size_t maxTyped_ = 0;
  long checks_ = 0;
  std::vector<uint8_t> figures_;
  Tally tally_;
  std::vector<size_t> memory_;
  std::vector<size_t> askedCapacity_;
  std::optional<Phase> quitPhase_;
  bool quitWasHotKey_ = false;
  bool quitDuringHandler_ = false;
  size_t queuedAtQuit_ = 0;
  Micros quitDelivered_ = -1;
};

TEST(KeyStorm, AMillionKeysInEveryPhase) {
  StormRun run(20261222);
  run.Play(1'000'000);
  ASSERT_FALSE(::testing::Test::HasFailure());
  EXPECT_GE(run.KeysSent(), 1'000'000);
  EXPECT_TRUE(run.SweepDone())
      << "not every scan code, character and modifier combination was sent";
  const auto& tally = run.GetTally();
  for (int p = 0; p < kPhases; ++p) {
    EXPECT_GT(tally.keys[p], 0) << kPhaseNames[p];
    EXPECT_GT(tally.help[p], 0) << "F1 during " << kPhaseNames[p];
    EXPECT_GT(tally.sound[p], 0) << "Shift+Esc during " << kPhaseNames[p];
    EXPECT_GT(tally.lockedQuit[p], 0) << "Ctrl+Esc under a lock during " << kPhaseNames[p];
  }
  // The storm filled the keystroke buffer; neither it nor the music queue ever overflowed.
  EXPECT_EQ(run.MaxBuffered(), runtime::Keyboard::kBufferCapacity);
  EXPECT_LE(run.MaxQueued(), runtime::MusicPlayer::kQueueCapacity);
  // The entry line takes 26 characters, or 27 when a two-character key arrives at 25.
  EXPECT_EQ(run.MaxTyped(), 27u);
  EXPECT_GE(run.State().round, 2);

  // Memory stays flat: after a warm-up of 200,000 keys only the asked list (one int per question)
  // may grow, plus a little slack. A leak of one byte a key would show as 800 KB.
  const auto& memory = run.Memory();
  const auto& capacity = run.AskedCapacity();
  ASSERT_GE(memory.size(), 9u);
  constexpr size_t kWarm = 1;
  constexpr size_t kSlackBytes = 128 << 10;
  for (size_t i = kWarm + 1; i < memory.size(); ++i) {
    const size_t askedGrowth = 2 * (capacity[i] - capacity[kWarm]) * sizeof(int);
    EXPECT_LE(memory[i], memory[kWarm] + askedGrowth + kSlackBytes)
        << "checkpoint " << i << ": " << memory[i] << " bytes against " << memory[kWarm];
  }
  std::printf("keys %ld, questions %d, rounds %d, memory %zu -> %zu bytes, queue max %zu\n",
              run.KeysSent(), run.State().questionNumber, run.State().round, memory.front(),
              memory.back(), run.MaxQueued());
  for (size_t i = 0; i < memory.size(); ++i) {
    std::printf("  checkpoint %zu: %zu bytes, asked list capacity %zu\n", i, memory[i],
                capacity[i]);
  }
  for (int p = 0; p < kPhases; ++p) {
    std::printf("  %-16s keys %8ld  F1 %7ld  Shift+Esc %7ld  locked Ctrl+Esc %7ld\n",
                kPhaseNames[p], tally.keys[p], tally.help[p], tally.sound[p], tally.lockedQuit[p]);
  }
}

// A real Ctrl+Esc at a random moment in a fresh game, in the middle of a storm: once the hot key is
// set up it ends the game there and then; on the title screen it is an ordinary key.
TEST(KeyStorm, CtrlEscEndsTheGameInEveryPhase) {
  std::mt19937 rng(7);
  std::array<int, kPhases> quits{};
  int exits = 0;
  int duringHandler = 0;
  Micros longestDelay = 0;
  for (int trial = 0; trial < 400; ++trial) {
    StormRun run(static_cast<uint32_t>(1000 + trial));
    const Micros quitTime = static_cast<Micros>(rng() % (100 * kSecond));
    constexpr std::array<uint8_t, 4> kOtherBits = {0, 16, 128, 144};
    run.QuitAt(quitTime, kOtherBits[trial % 4]);
    run.StopAfter(quitTime + 30 * kSecond);
    bool exited = false;
    try {
      run.Play(1'000'000);
    } catch (const runtime::ProgramExit& exit) {
      exited = true;
      EXPECT_EQ(exit.status, 0);
    }
    ASSERT_FALSE(::testing::Test::HasFailure()) << "trial " << trial;
    ASSERT_TRUE(run.QuitPhase().has_value()) << "trial " << trial;
    const auto phase = static_cast<size_t>(*run.QuitPhase());
    ++quits[phase];
    EXPECT_EQ(exited, run.QuitWasHotKey()) << "trial " << trial << " in " << kPhaseNames[phase];
    if (!exited) {
      EXPECT_EQ(*run.QuitPhase(), Phase::kTitle) << "trial " << trial;
      continue;
    }
    ++exits;
    if (run.QuitDuringHandler()) ++duringHandler;
    const Micros delay = run.Rt().Now() - run.QuitDelivered();
    longestDelay = std::max(longestDelay, delay);
    // Handlers run at once, except while a full music queue holds the game in PlayMusic or Tone.
    if (run.QueuedAtQuit() + 1 < runtime::MusicPlayer::kQueueCapacity) {
      EXPECT_EQ(delay, 0) << "trial " << trial << " in " << kPhaseNames[phase];
    } else {
      EXPECT_LE(delay, 13 * kSecond) << "trial " << trial;
    }
  }
  for (const Phase phase : {Phase::kTitle, Phase::kShowing, Phase::kTypedEntry, Phase::kChoice,
                            Phase::kFeedback, Phase::kHelp}) {
    EXPECT_GT(quits[static_cast<size_t>(phase)], 0) << kPhaseNames[static_cast<size_t>(phase)];
  }
  EXPECT_GT(duringHandler, 0) << "no Ctrl+Esc came during a sound notice";
  std::printf("exits %d, during a handler %d, longest delay %lld us\n", exits, duringHandler,
              static_cast<long long>(longestDelay));
  for (int p = 0; p < kPhases; ++p) std::printf("  %-16s %d\n", kPhaseNames[p], quits[p]);
}

}  // namespace
}  // namespace quelb::game

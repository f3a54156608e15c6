// libFuzzer target over the keystroke stream: each pair of input bytes is one key press fed to a
// headless game. The first byte is the scan code; the second says how it is sent and with what:
//   bit 7 clear: a key with a character, bits 0-6 its modifiers and locks, the character the first
//                byte itself (so every code 0-255 is typed under every modifier combination);
//   bit 7 set:   a key without a character, bits 0-6 its modifiers and locks;
//   bit 4 (not a modifier the game reads) set: pressed at a virtual time, 40 ms after the press
//                before it; clear: typed when the game next waits for the player.
// A Ctrl+Esc with no lock ends the game, as it should; anything else that ends it, a broken
// invariant or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/game.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/keys.h"
#include "tests/support/runtime_inspector.h"
#include "watched_platform.h"

namespace {

using quelb::runtime::KeyPress;
using quelb::runtime::Micros;
using quelb::runtime::RuntimeInspector;

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quelb::runtime::HeadlessPlatform headless;
  quelb::testing_support::WatchedPlatform platform(headless);
  quelb::runtime::Runtime rt(platform);
  quelb::game::GameState s;

  Micros at = 0;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const uint8_t first = data[i];
    const uint8_t second = data[i + 1];
    KeyPress key{first, 0, static_cast<uint8_t>(second & 0x7F)};
    if ((second & 0x80) == 0) {
      key.character = first;
      key.scanCode = quelb::runtime::ScanCodeForCharacter(first);
    }
    if (second & 0x10) {
      at += 40'000;
      headless.PressAt(at, key);
    } else {
      headless.Type(key);
    }
  }

  platform.onPoll = [&] {
    Require(RuntimeInspector::Keys(rt).Buffered() <= quelb::runtime::Keyboard::kBufferCapacity);
    Require(RuntimeInspector::Music(rt).Queued() <= quelb::runtime::MusicPlayer::kQueueCapacity);
    Require(s.askedList.size() == static_cast<size_t>(s.questionNumber) + 1);
    Require(s.correctCount == s.rightCount);
    Require(s.answeredCount == s.rightCount + s.wrongCount);
    Require(RuntimeInspector::HandlerDepth(rt) >= 0 && RuntimeInspector::HandlerDepth(rt) <= 3);
  };
  // Once the keys are used up the game may go on for the presses still due, then the run ends.
  headless.SetPlayer([&](quelb::runtime::HeadlessPlatform& p) {
    Require(RuntimeInspector::HandlerDepth(rt) <= 1);
    return p.ScriptedKeysLeft() > 0;
  });
  try {
    quelb::game::RunGame(rt, s);
  } catch (const quelb::runtime::ScriptEnded&) {
  } catch (const quelb::runtime::ProgramExit& exit) {
    Require(exit.status == 0);
  }
  return 0;
}

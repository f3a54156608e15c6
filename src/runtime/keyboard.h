// The keyboard: the BIOS-style keystroke buffer and the hot-key traps with their recognition rule.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "runtime/keys.h"

namespace quelb::runtime {

// When an event handler may run.
enum class HandlerRule {
  kOrdinary,           // at any poll point, also inside another handler
  kNotInsideHandlers,  // only when no other handler runs (handlers that unwind the game)
  kAlways,             // also while PlayMusic or Tone wait for room in the queue (leaving the game)
};

// Everything about one hot key: what it reacts to, whether it is on, a press waiting to be handled,
// and its handler.
struct HotKeyTrap {
  HotKey key = HotKey::kHelp;
  std::optional<HotKeyDefinition> definition{};  // F1's is fixed; the others none until defined
  bool enabled = false;
  bool pending = false;  // caught while enabled; the handler has not run yet
  std::function<void()> handler{};
  HandlerRule rule = HandlerRule::kOrdinary;
  bool running = false;  // the handler runs now: a new press is held until it returns

  // The recognition rule: an enabled hot key consumes a key-down that matches its definition.
  bool Catches(const KeyPress& press) const {
    return enabled && definition && definition->Matches(press);
  }
};

class Keyboard {
 public:
  static constexpr size_t kBufferCapacity = 15;  // a PC's buffer; a full buffer drops the key

  // A key-down: consumed by an enabled hot key (its event marked pending) or put into the buffer.
  void Press(const KeyPress& key);

  bool KeyWaiting() const { return !buffer_.empty(); }
  // "" when nothing waits; otherwise one keystroke, removed from the buffer.
  std::string ReadKey();
  size_t Buffered() const { return buffer_.size(); }

  void DefineHotKey(HotKey key, int flags, int scanCode);  // F1 keeps its fixed definition
  void EnableHotKey(HotKey key);
  void DisableHotKey(HotKey key);  // also forgets a press that is still pending
  bool Enabled(HotKey key) const { return Trap(key).enabled; }
  bool Pending(HotKey key) const { return Trap(key).pending; }
  // Whether an enabled hot key catches `key`.
  bool Catches(const KeyPress& key) const {
    return std::any_of(traps_.begin(), traps_.end(),
                       [&](const HotKeyTrap& t) { return t.Catches(key); });
  }
  // Asked at every poll point: three tests, no loop.
  bool AnyPending() const {
    static_assert(std::tuple_size_v<decltype(traps_)> == 3);
    return traps_[0].pending || traps_[1].pending || traps_[2].pending;
  }

  HotKeyTrap& Trap(HotKey key);
  const HotKeyTrap& Trap(HotKey key) const;
  // Every hot key, in the order their pending events are handled.
  std::span<HotKeyTrap> Traps() { return traps_; }

 private:
  std::deque<std::string> buffer_;
  // Ctrl+Esc first, so that nothing delays the end of the program; help last, because it unwinds
  // the game, so whatever else is pending runs before it.
  std::array<HotKeyTrap, 3> traps_{
      HotKeyTrap{.key = HotKey::kQuit},
      HotKeyTrap{.key = HotKey::kSound},
      HotKeyTrap{.key = HotKey::kHelp, .definition = kHelpKeyDefinition},
  };
};

}  // namespace quelb::runtime

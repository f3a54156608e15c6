// The keystroke buffer and the hot-key recognition rule.
#include "runtime/keyboard.h"

#include <algorithm>

namespace quelb::runtime {

void Keyboard::Press(const KeyPress& key) {
  // F1 is looked at before the user-defined keys, should one of them be defined on F1 as well.
  HotKeyTrap& help = Trap(HotKey::kHelp);
  if (help.Catches(key)) {
    help.pending = true;
    return;
  }
  for (HotKeyTrap& trap : traps_) {
    if (trap.Catches(key)) {
      trap.pending = true;
      return;
    }
  }
  if (buffer_.size() < kBufferCapacity) buffer_.push_back(KeystrokeText(key));
}

std::string Keyboard::ReadKey() {
  if (buffer_.empty()) return {};
  std::string key = std::move(buffer_.front());
  buffer_.pop_front();
  return key;
}

HotKeyTrap& Keyboard::Trap(HotKey key) {
  return *std::find_if(traps_.begin(), traps_.end(),
                       [key](const HotKeyTrap& trap) { return trap.key == key; });
}

const HotKeyTrap& Keyboard::Trap(HotKey key) const {
  return const_cast<Keyboard*>(this)->Trap(key);
}

void Keyboard::DefineHotKey(HotKey key, int flags, int scanCode) {
  if (key == HotKey::kHelp) return;
  Trap(key).definition = HotKeyDefinition{flags, scanCode};
}

void Keyboard::EnableHotKey(HotKey key) {
  Trap(key).enabled = true;
}

void Keyboard::DisableHotKey(HotKey key) {
  HotKeyTrap& trap = Trap(key);
  trap.enabled = false;
  trap.pending = false;
}

}  // namespace quelb::runtime

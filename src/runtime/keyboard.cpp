// The keystroke buffer and the hot-key recognition rule.
#include "runtime/keyboard.h"

namespace quelb::runtime {

void Keyboard::Press(const KeyPress& key) {
  uint8_t state = key.modifiers & modifier::kAll;
  if (state & modifier::kShift) state |= modifier::kShift;  // either Shift counts as both

  if (key.scan_code == help_.scan_code && help_.enabled) {
    help_.pending = true;
    return;
  }
  for (Trap& trap : user_) {
    if (trap.defined && trap.enabled && trap.flags == state && trap.scan_code == key.scan_code) {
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

Keyboard::Trap* Keyboard::Find(int number) {
  if (number == kHelpKey) return &help_;
  if (number >= kFirstUserKey && number <= kLastUserKey) return &user_[number - kFirstUserKey];
  return nullptr;
}

const Keyboard::Trap* Keyboard::Find(int number) const {
  return const_cast<Keyboard*>(this)->Find(number);
}

void Keyboard::DefineHotKey(int number, int flags, int scan_code) {
  if (number < kFirstUserKey || number > kLastUserKey) return;
  Trap& trap = user_[number - kFirstUserKey];
  trap.defined = true;
  trap.flags = flags & modifier::kAll;
  if (trap.flags & modifier::kShift) trap.flags |= modifier::kShift;
  trap.scan_code = scan_code;
}

void Keyboard::EnableHotKey(int number) {
  if (Trap* trap = Find(number)) trap->enabled = true;
}

void Keyboard::DisableHotKey(int number) {
  if (Trap* trap = Find(number)) {
    trap->enabled = false;
    trap->pending = false;
  }
}

bool Keyboard::Enabled(int number) const {
  const Trap* trap = Find(number);
  return trap && trap->enabled;
}

bool Keyboard::Pending(int number) const {
  const Trap* trap = Find(number);
  return trap && trap->pending;
}

void Keyboard::ClearPending(int number) {
  if (Trap* trap = Find(number)) trap->pending = false;
}

}  // namespace quelb::runtime

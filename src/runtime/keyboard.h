// The keyboard: the BIOS-style keystroke buffer and the hot-key traps with their recognition rule.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>

#include "runtime/keys.h"

namespace quelb::runtime {

class Keyboard {
 public:
  static constexpr size_t kBufferCapacity = 15;  // a PC's buffer; a full buffer drops the key
  static constexpr int kHelpKey = 1;             // F1, the fixed trap key
  static constexpr int kFirstUserKey = 15;
  static constexpr int kLastUserKey = 16;

  // A key-down: consumed by an enabled hot key (its event marked pending) or put into the buffer.
  void Press(const KeyPress& key);

  bool KeyWaiting() const { return !buffer_.empty(); }
  // "" when nothing waits; otherwise one keystroke, removed from the buffer.
  std::string ReadKey();
  size_t Buffered() const { return buffer_.size(); }

  // Hot keys 1, 15 and 16. Other numbers are ignored.
  void DefineHotKey(int number, int flags, int scan_code);  // 15 and 16 only
  void EnableHotKey(int number);
  void DisableHotKey(int number);  // also forgets a press that is still pending
  bool Enabled(int number) const;
  bool Pending(int number) const;
  void ClearPending(int number);

 private:
  struct Trap {
    bool defined = false;
    int flags = 0;
    int scan_code = 0;
    bool enabled = false;
    bool pending = false;
  };
  Trap* Find(int number);
  const Trap* Find(int number) const;

  std::deque<std::string> buffer_;
  Trap help_{true, 0, scan::kF1, false, false};
  std::array<Trap, 2> user_{};
};

}  // namespace quelb::runtime

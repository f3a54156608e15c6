// The scanner shared by the DRAW and PLAY macro languages: command letters, each maybe followed by
// a number. Blanks and semicolons between commands are skipped; letters are taken in either case.
#pragma once

#include <optional>
#include <string_view>

namespace quelb::runtime {

class MacroLexer {
 public:
  explicit MacroLexer(std::string_view script) : script_(script) {}

  // The next command character, upper-cased (letters) or as it stands (other characters); '\0' at
  // the end.
  char NextCommand() {
    SkipSeparators();
    if (position_ >= script_.size()) return '\0';
    return Upper(script_[position_++]);
  }

  // Consumes the next character if it equals `wanted` (letters in either case).
  bool Accept(char wanted) {
    if (position_ < script_.size() && Upper(script_[position_]) == Upper(wanted)) {
      ++position_;
      return true;
    }
    return false;
  }

  // The decimal number at the current position, if there is one; very long numbers saturate.
  std::optional<int> Number() {
    SkipSeparators();
    if (position_ >= script_.size() || !IsDigit(script_[position_])) return std::nullopt;
    long long value = 0;
    while (position_ < script_.size() && IsDigit(script_[position_])) {
      if (value < kMaxNumber) value = value * 10 + (script_[position_] - '0');
      ++position_;
    }
    return static_cast<int>(value < kMaxNumber ? value : kMaxNumber);
  }

  bool AtEnd() {
    SkipSeparators();
    return position_ >= script_.size();
  }

 private:
  static constexpr long long kMaxNumber = 1'000'000;
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  void SkipSeparators() {
    while (position_ < script_.size() && (script_[position_] == ' ' || script_[position_] == ';')) {
      ++position_;
    }
  }

  std::string_view script_;
  size_t position_ = 0;
};

}  // namespace quelb::runtime

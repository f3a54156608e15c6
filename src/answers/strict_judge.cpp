// The strict judge: folding, then the number of typing faults between two texts, counted as the
// fewest wrong, missing, extra or swapped letters that turn one into the other, digits excluded.
#include "answers/strict_judge.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "runtime/unicode.h"

namespace quelb::answers {

namespace {

bool IsDigit(char32_t c) {
  return runtime::IsDecimalDigit(c);
}

// Blanks and punctuation (the hyphen among it) in any script: what people type, or leave out,
// between the words of one answer.
bool Folds(char32_t c) {
  return c == '\t' || runtime::IsPunctuationOrSpace(c);
}

// The fewest typing faults that turn `typed` into `accepted`, or more than `limit` when that many
// are not enough; a fault that adds, drops, changes or moves a digit is never counted as one.
size_t TypingFaults(std::u32string_view typed, std::u32string_view accepted, size_t limit) {
  constexpr size_t kNever = std::numeric_limits<size_t>::max() / 2;
  const size_t rows = typed.size() + 1;
  const size_t columns = accepted.size() + 1;
  // faults[i][j]: between the first i characters of `typed` and the first j of `accepted`.
  std::vector<size_t> faults(rows * columns, kNever);
  const auto at = [&](size_t i, size_t j) -> size_t& { return faults[i * columns + j]; };
  const auto cost = [](char32_t c) { return IsDigit(c) ? kNever : 1; };
  at(0, 0) = 0;
  for (size_t i = 0; i < rows; ++i) {
    for (size_t j = 0; j < columns; ++j) {
      size_t& best = at(i, j);
      if (i > 0) best = std::min(best, at(i - 1, j) + cost(typed[i - 1]));     // extra
      if (j > 0) best = std::min(best, at(i, j - 1) + cost(accepted[j - 1]));  // missing
      if (i > 0 && j > 0) {
        const char32_t t = typed[i - 1];
        const char32_t a = accepted[j - 1];
        const size_t change = t == a ? 0 : std::max(cost(t), cost(a));  // wrong
        best = std::min(best, at(i - 1, j - 1) + change);
        if (i > 1 && j > 1 && t == accepted[j - 2] && typed[i - 2] == a && t != a) {
          best = std::min(best, at(i - 2, j - 2) + std::max(cost(t), cost(a)));  // swapped
        }
      }
    }
  }
  return std::min(at(rows - 1, columns - 1), limit + 1);
}

}  // namespace

std::u32string FoldForStrictJudge(std::u32string_view text) {
  std::u32string folded;
  for (const char32_t c : text) {
    if (!Folds(c)) folded += c;
  }
  return folded;
}

size_t ForgivenTypingFaults(size_t letters) {
  if (letters >= 10) return 2;
  if (letters >= 5) return 1;
  return 0;
}

bool StrictlyRight(std::u32string_view typed, std::u32string_view accepted) {
  const std::u32string text = FoldForStrictJudge(typed);
  const std::u32string answer = FoldForStrictJudge(accepted);
  if (text.empty() || answer.empty()) return false;
  if (text == answer) return true;
  const auto letters = static_cast<size_t>(
      std::count_if(answer.begin(), answer.end(), [](char32_t c) { return !IsDigit(c); }));
  const size_t forgiven = ForgivenTypingFaults(letters);
  if (forgiven == 0) return false;
  // More letters apart than faults forgiven: no need to count them.
  const size_t apart =
      text.size() > answer.size() ? text.size() - answer.size() : answer.size() - text.size();
  return apart <= forgiven && TypingFaults(text, answer, forgiven) <= forgiven;
}

}  // namespace quelb::answers

// Types the question out, centred, from row 7.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/glyph_map.h"
#include "runtime/runtime.h"

namespace quelb::screen {

// The question area: rows 7 to 9, each line centred and at most 78 characters wide, since column 1
// is the leftmost start and the score panel blanks columns 1 to 78 of these rows.
inline constexpr int kQuestionFirstRow = 7;
inline constexpr int kQuestionLastRow = 9;
inline constexpr size_t kWidestQuestionLine = 78;
// A line ends at a blank once it takes more cells than this.
inline constexpr size_t kLineBreakCells = 65;

// Markers a question text holds in place of punctuation.
inline constexpr char kQuoteMarker = '^';  // shown as a double quotation mark
inline constexpr char kCommaMarker = '@';  // shown as a comma

// `facts`: what the question's announcement carries beside its text (the score line its screen
// shows).
void ShowQuestion(runtime::Runtime& rt, const std::string& questionText,
                  const runtime::AnnouncedFacts& facts = {});

// The character the display shows for one character of a question text.
constexpr char ShownCharacter(char c) noexcept {
  switch (c) {
    case kQuoteMarker:
      return '"';
    case kCommaMarker:
      return ',';
    default:
      return c;
  }
}

// Whether a character of the text, added to a line that takes `lineCells` cells, first finishes
// that line: a space once the line takes more than 65 cells (the new line begins with it).
constexpr bool BreaksLine(char32_t code, size_t lineCells) noexcept {
  return code == ' ' && lineCells > kLineBreakCells;
}

// The cells a character of a question text takes on its row: two for a wide character.
inline size_t QuestionCells(char32_t code) noexcept {
  return code >= 0x80 && runtime::GlyphCells(code) == 2 ? 2 : 1;
}

// The rows WrapQuestion makes of a text, told a character at a time and kept only as counts: how
// many, and the first one wider than the screen shows, for a check of texts of any length.
class QuestionRows {
 public:
  void Add(char32_t code) noexcept {
    if (BreaksLine(code, cells_)) EndRow();
    cells_ += QuestionCells(code);
    any_ = true;
  }
  // The text's last row ended: what follows reads the counts.
  void End() noexcept {
    if (any_) EndRow();
    any_ = false;
  }
  size_t Count() const noexcept { return count_; }
  // The first row wider than kWidestQuestionLine (from 1) and its cells; 0 when none is.
  size_t FirstWideRow() const noexcept { return firstWideRow_; }
  size_t FirstWideRowCells() const noexcept { return firstWideRowCells_; }

 private:
  void EndRow() noexcept {
    ++count_;
    if (firstWideRow_ == 0 && cells_ > kWidestQuestionLine) {
      firstWideRow_ = count_;
      firstWideRowCells_ = cells_;
    }
    cells_ = 0;
  }
  size_t cells_ = 0;
  bool any_ = false;
  size_t count_ = 0;
  size_t firstWideRow_ = 0;
  size_t firstWideRowCells_ = 0;
};

// The lines ShowQuestion leaves on the screen for a text, from the first row on, as shown.
std::vector<std::string> WrapQuestion(std::string_view questionText);

// The announcement of a question: its shown lines trimmed and joined by a space.
std::string SpokenQuestion(std::string_view questionText);

}  // namespace quelb::screen

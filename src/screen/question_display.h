// Types the question out, centred, from row 7.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
char ShownCharacter(char c);

// The lines ShowQuestion leaves on the screen for a text, from the first row on, as shown.
std::vector<std::string> WrapQuestion(std::string_view questionText);

// The announcement of a question: its shown lines trimmed and joined by a space.
std::string SpokenQuestion(std::string_view questionText);

}  // namespace quelb::screen

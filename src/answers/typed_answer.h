// Typed answers: the line editor on row 15, whose finished text goes to the judge
// (answers/answer_judge.h).
#pragma once

#include <cstddef>
#include <string>

#include "answers/answer_judge.h"
#include "runtime/runtime.h"

namespace quelb::answers {

void AskTypedAnswer(runtime::Runtime& rt, const std::string& acceptedAnswer, int& answerCorrect,
                    std::string& typedAnswer, int& tryNextAnswer, Judge judge = Judge::kGame);

// The entry line holds at most this many characters (one more when an extended key arrives last).
inline constexpr size_t kEntryLimit = 26;

// Whether the key that types `character` adds it to the entry line: Backspace and Enter edit the
// line instead, and code 0 only opens the two-character code of a key that types no character.
constexpr bool EntryLineTakes(char character) noexcept {
  return character != '\b' && character != '\r' && character != '\0';
}

}  // namespace quelb::answers

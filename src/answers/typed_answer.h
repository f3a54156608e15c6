// Typed answers: the line editor on row 15, the normalisation of the text and its judging against
// one accepted answer.
#pragma once

#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace quelb::answers {

void AskTypedAnswer(runtime::Runtime& rt, const std::string& acceptedAnswer, int& answerCorrect,
                    std::string& typedAnswer, int& tryNextAnswer);

// The entry line holds at most this many characters (one more when an extended key arrives last).
inline constexpr size_t kEntryLimit = 26;

// A record fills an answer field it does not need with this text, which the judge never accepts.
inline constexpr std::string_view kUnusedAnswer = "0";

// Whether the key that types `character` adds it to the entry line: Backspace and Enter edit the
// line instead, and code 0 only opens the two-character code of a key that types no character.
bool EntryLineTakes(char character);

// Drops a leading "A ", then "THE ", then "AN " (each tested once, in any case); the rest keeps its
// case.
std::string StripArticles(std::string_view text);

enum class Judgement {
  kExact,  // the same text: no further accepted answer needs a look
  kNear,   // close enough to count, but the next accepted answer is still compared
  kNoMatch,
};

// Judges an upper-cased, normalised text against one accepted answer: exact, or near by first
// letter, length and the character similarity score. The unused-field placeholder "0" and a text of
// nothing but blanks never match.
Judgement JudgeTypedAnswer(std::string_view typed, std::string_view accepted);

}  // namespace quelb::answers

// The strict judge a pack may choose ("@judge strict"): a typed text is right when it is an
// accepted answer, or one or two typing faults away from a long one. It works on code points,
// whatever script the pack is written in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelb::answers {

// `text` without what the strict judge passes over: blanks, hyphens and punctuation, so that
// "SIXTY-FOUR", "SIXTY FOUR" and "SIXTYFOUR" are one answer.
std::u32string FoldForStrictJudge(std::u32string_view text);

// The typing faults forgiven in an answer of `letters` letters (its digits not counted): none up
// to 4, one from 5 to 9, two from 10 on.
size_t ForgivenTypingFaults(size_t letters);

// Whether the strict judge takes `typed` for `accepted`, both as the game's normalisation leaves
// them (articles stripped, capitals): once folded they are equal, or `typed` is at most the
// forgiven number of typing faults (a wrong, missing or extra letter, or two neighbours swapped)
// away from `accepted`. A fault never touches a digit, so 64 is neither 6, 63 nor 640, and a
// beginning passes only as far as its missing letters are faults forgiven. A text or an answer
// that folds to nothing is never right.
bool StrictlyRight(std::u32string_view typed, std::u32string_view accepted);

}  // namespace quelb::answers

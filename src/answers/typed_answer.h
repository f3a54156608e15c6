// Typed answers: the line editor on row 15, the normalisation of the text and its judging against
// one accepted answer.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace quelb::answers {

// How a question's typed answers are judged: by the game's own judge, or by the strict one a pack
// may choose ("@judge strict"), which forgives only typing faults and never a beginning.
enum class Judge { kGame, kStrict };

void AskTypedAnswer(runtime::Runtime& rt, const std::string& acceptedAnswer, int& answerCorrect,
                    std::string& typedAnswer, int& tryNextAnswer, Judge judge = Judge::kGame);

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
// letter, length and the character similarity score (the strict judge: near when StrictlyRight).
// The unused-field placeholder "0" and a text of nothing but blanks never match.
Judgement JudgeTypedAnswer(std::string_view typed, std::string_view accepted,
                           Judge judge = Judge::kGame);

// Whether the judge passes some text for the accepted answer `passing` and not for `failing`. When
// it passes none, `passing` adds nothing to a question that accepts `failing`: whatever passes the
// one passes the other. Texts as the judge sees them: upper case, articles stripped.
bool SomeTextPassesOnly(std::string_view passing, std::string_view failing);

// What the entry line leaves of a finished text before the judge sees it in a pack: NFC, the
// articles stripped, then upper case.
std::string NormaliseTypedAnswer(std::string_view typedText);

// The question's verdict on a text typed once on the entry line (as typed, before normalisation):
// the position (0 to 2) of the first accepted answer that judges it right, or nothing when none
// does. The question loop compares the same text with each accepted answer until one matches
// exactly, so the text is right when any of the three judges it right.
std::optional<size_t> AcceptingAnswer(std::string_view typedText,
                                      const std::array<std::string_view, 3>& acceptedAnswers,
                                      Judge judge = Judge::kGame);

// A game text as code points (runtime/game_text.h), for the strict judge; the codes below 32 that
// the keys type (Tab, Esc, an extended key's 0) stay themselves.
std::u32string CodePoints(std::string_view text);

}  // namespace quelb::answers

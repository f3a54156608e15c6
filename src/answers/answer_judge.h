// The judge of typed answers, apart from the entry line that collects them: the normalisation of a
// finished text and its comparison with the accepted answers, by the game's similarity rule or by
// the strict judge a pack may choose.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quelb::answers {

// How a question's typed answers are judged: by the game's own judge, or by the strict one a pack
// may choose ("@judge strict"), which forgives only typing faults and never a beginning.
enum class Judge { kGame, kStrict };

// A record fills an answer field it does not need with this text, which the judge never accepts.
inline constexpr std::string_view kUnusedAnswer = "0";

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

// The same over the texts' characters (CodePoints), for a search that judges many texts against
// one answer.
Judgement JudgeCharacters(std::u32string_view typed, std::u32string_view accepted,
                          Judge judge = Judge::kGame);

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
// The same with the accepted answers as characters (CodePoints), for a caller that judges many
// texts against one question's answers.
std::optional<size_t> AcceptingAnswer(std::string_view typedText,
                                      const std::array<std::u32string_view, 3>& acceptedAnswers,
                                      Judge judge = Judge::kGame);

// A game text as code points (runtime/game_text.h), for the strict judge; the codes below 32 that
// the keys type (Tab, Esc, an extended key's 0) stay themselves.
std::u32string CodePoints(std::string_view text);

// The game judge's similarity rule in its parts, over a game text's characters, for the judge and
// for a search of the texts it passes. Positions count from 1, as the player counts.

// The accepted answer "0" (an unused field) and an empty one pass nothing.
inline bool NeverMatches(std::u32string_view accepted) {
  return accepted.empty() || accepted == U"0";
}

// A blank typed first stands for any letter; S, C and K sound alike in pairs (not S with K).
inline bool FirstLetterAgrees(char32_t typed, char32_t answer) {
  if (typed == answer || typed == ' ') return true;
  return (typed == 'S' && answer == 'C') || (typed == 'C' && answer == 'S') ||
         (typed == 'C' && answer == 'K') || (typed == 'K' && answer == 'C');
}

// A beginning of at least a quarter of the answer is still worth scoring.
inline bool LongEnough(size_t typedLength, size_t acceptedLength) {
  return 4 * typedLength >= acceptedLength;
}

// The share of position i (from 2 to n) in the similarity score: one for each of the answer's
// characters at the same place, one place early and one place late that the typed character
// equals. Only the first n characters of either text take part.
inline int PositionScore(char32_t typed, std::u32string_view accepted, size_t i, size_t n) {
  const auto a = [accepted](size_t k) { return accepted[k - 1]; };
  int score = 0;
  if (typed == a(i)) ++score;
  if (i >= 3 && typed == a(i - 1)) ++score;
  if (i <= n - 1 && typed == a(i + 1)) ++score;
  return score;
}

// Whether a similarity score over n compared characters is enough: seven tenths of n (n = 10
// needs 7, n = 20 needs 14).
inline bool ScoreEnough(int matchScore, size_t n) {
  return 10 * matchScore >= 7 * static_cast<int>(n);
}

}  // namespace quelb::answers

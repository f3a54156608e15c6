// The judge of typed answers: the tolerant comparison of a finished text with an accepted answer,
// and the question's verdict over its three accepted answers.
#include "answers/answer_judge.h"

#include <algorithm>

#include "answers/strict_judge.h"
#include "runtime/game_text.h"
#include "runtime/runtime.h"
#include "runtime/unicode.h"

namespace quelb::answers {

namespace {

// The judge compares characters: the units of a game text (runtime/game_text.h).
using Characters = std::u32string;
using CharactersView = std::u32string_view;

// Whether `text` begins with the ASCII `prefix` once upper-cased. Upper case turns no other
// character into ASCII, so only ASCII letters need a look.
bool StartsWithUpper(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != prefix[i]) return false;
  }
  return true;
}

bool AllBlanks(CharactersView text) {
  return std::all_of(text.begin(), text.end(), [](char32_t c) { return c == ' '; });
}

static_assert(kUnusedAnswer == "0");

}  // namespace

Judgement JudgeCharacters(std::u32string_view typed, std::u32string_view accepted, Judge judge) {
  // "0" only marks an empty field, and a text of blanks says nothing: neither may score by the
  // similarity rule (a lone blank would otherwise agree with any short answer).
  if (NeverMatches(accepted) || AllBlanks(typed)) return Judgement::kNoMatch;
  if (typed == accepted) return Judgement::kExact;
  if (judge == Judge::kStrict) {
    return StrictlyRight(typed, accepted) ? Judgement::kNear : Judgement::kNoMatch;
  }
  if (!FirstLetterAgrees(typed[0], accepted[0])) return Judgement::kNoMatch;
  if (!LongEnough(typed.size(), accepted.size())) return Judgement::kNoMatch;
  const size_t n = std::min(typed.size(), accepted.size());
  int matchScore = 1;  // the first letter agrees
  for (size_t i = 2; i <= n; ++i) matchScore += PositionScore(typed[i - 1], accepted, i, n);
  return ScoreEnough(matchScore, n) ? Judgement::kNear : Judgement::kNoMatch;
}

std::string StripArticles(std::string_view text) {
  if (StartsWithUpper(text, "A ")) text.remove_prefix(2);
  if (StartsWithUpper(text, "THE ")) text.remove_prefix(4);
  if (StartsWithUpper(text, "AN ")) text.remove_prefix(3);
  return std::string(text);
}

std::u32string CodePoints(std::string_view text) {
  return runtime::TextCharacters(text);
}

Judgement JudgeTypedAnswer(std::string_view typed, std::string_view accepted, Judge judge) {
  return JudgeCharacters(runtime::TextCharacters(typed), runtime::TextCharacters(accepted), judge);
}

std::string NormaliseTypedAnswer(std::string_view typedText) {
  return runtime::UnicodeUpperCase(StripArticles(runtime::ToNfc(typedText)));
}

std::optional<size_t> AcceptingAnswer(std::string_view typedText,
                                      const std::array<std::string_view, 3>& acceptedAnswers,
                                      Judge judge) {
  std::array<std::u32string, 3> characters;
  std::array<std::u32string_view, 3> views;
  for (size_t i = 0; i < acceptedAnswers.size(); ++i) {
    characters[i] = CodePoints(acceptedAnswers[i]);
    views[i] = characters[i];
  }
  return AcceptingAnswer(typedText, views, judge);
}

std::optional<size_t> AcceptingAnswer(std::string_view typedText,
                                      const std::array<std::u32string_view, 3>& acceptedAnswers,
                                      Judge judge) {
  const std::u32string typed = CodePoints(NormaliseTypedAnswer(typedText));
  for (size_t i = 0; i < acceptedAnswers.size(); ++i) {
    if (JudgeCharacters(typed, acceptedAnswers[i], judge) != Judgement::kNoMatch) return i;
  }
  return std::nullopt;
}

}  // namespace quelb::answers

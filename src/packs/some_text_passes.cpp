// The search for a text the game's judge passes for one accepted answer and not for another: a
// walk over the positions of the texts the entry line can hold, by the similarity rule's parts.
#include "packs/some_text_passes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "answers/answer_judge.h"
#include "answers/typed_answer.h"
#include "runtime/game_text.h"

namespace quelb::packs {

namespace {

// The judge compares characters: the units of a game text (runtime/game_text.h).
using Characters = std::u32string;
using CharactersView = std::u32string_view;

// The parts of the similarity rule the walk adds up, and the longest text the entry line holds.
using answers::FirstLetterAgrees;
using answers::kEntryLimit;
using answers::LongEnough;
using answers::NeverMatches;
using answers::PositionScore;
using answers::ScoreEnough;

}  // namespace

bool SomeTextPassesOnly(std::string_view passingText, std::string_view failingText) {
  return SomeTextPassesOnly(runtime::TextCharacters(passingText),
                            runtime::TextCharacters(failingText));
}

bool SomeTextPassesOnly(CharactersView passing, CharactersView failing) {
  if (NeverMatches(passing)) return false;
  if (NeverMatches(failing) ||
      answers::JudgeCharacters(passing, failing) == answers::Judgement::kNoMatch) {
    return true;  // the answer itself
  }
  // Every exact match also scores enough, so the judge passes a text exactly when its first
  // letter agrees, it is long enough, its score is enough and it is not all blanks. The score is
  // a sum of what each position's character earns against the answer, so a walk over the
  // positions keeps, for each score against `passing`, the lowest score against `failing` that
  // some text reaches (apart for texts with and without a non-blank after the first). A position
  // earns in full before the last compared one, and without the place-late comparison at it.
  // Characters that appear in neither answer near a position earn nothing there: one stands for
  // all of them.
  char32_t outside = '!';
  while (passing.find(outside) != CharactersView::npos ||
         failing.find(outside) != CharactersView::npos) {
    ++outside;
  }
  constexpr size_t kScores = 3 * kEntryLimit + 2;
  constexpr int kUnreached = INT_MAX;
  using Lowest = std::array<std::array<int, kScores>, 2>;  // [non-blank seen][score for passing]
  const auto earned = [](char32_t c, CharactersView answer, size_t i, bool last) {
    if (i > answer.size()) return 0;
    return PositionScore(c, answer, i, last ? i : answer.size());
  };
  // The texts one position longer, position i earning as the last compared one or not.
  const auto step = [&](const Lowest& lowest, size_t i, bool last) {
    Characters choices = {' ', outside};
    for (const CharactersView answer : {passing, failing}) {
      for (size_t k = i - 1; k <= i + 1 && k <= answer.size(); ++k) {
        if (choices.find(answer[k - 1]) == Characters::npos) choices += answer[k - 1];
      }
    }
    Lowest next;
    for (auto& row : next) row.fill(kUnreached);
    for (size_t seen = 0; seen < 2; ++seen) {
      for (size_t score = 0; score < kScores; ++score) {
        if (lowest[seen][score] == kUnreached) continue;
        for (const char32_t c : choices) {
          const size_t nextScore = score + earned(c, passing, i, last);
          const int failingScore = lowest[seen][score] + earned(c, failing, i, last);
          int& slot = next[seen == 1 || c != ' '][nextScore];
          slot = std::min(slot, failingScore);
        }
      }
    }
    return next;
  };
  Lowest before;  // the texts' positions 2 to length - 1
  for (auto& row : before) row.fill(kUnreached);
  before[0][0] = 0;
  const Characters firsts = {' ', 'C', 'K', 'S', passing[0]};
  for (size_t length = 1; length <= std::max(passing.size(), failing.size()); ++length) {
    const size_t nPassing = std::min(length, passing.size());
    const size_t nFailing = std::min(length, failing.size());
    const Lowest texts = length == 1 ? before : step(before, length, true);
    for (const char32_t first : firsts) {
      if (!FirstLetterAgrees(first, passing[0]) || !LongEnough(length, passing.size())) continue;
      const bool failingAgrees =
          FirstLetterAgrees(first, failing[0]) && LongEnough(length, failing.size());
      for (size_t seen = 0; seen < 2; ++seen) {
        if (seen == 0 && first == ' ') continue;  // all blanks: judged wrong for every answer
        for (size_t score = 0; score < kScores; ++score) {
          if (texts[seen][score] == kUnreached) continue;
          if (!ScoreEnough(1 + static_cast<int>(score), nPassing)) continue;
          if (!failingAgrees || !ScoreEnough(1 + texts[seen][score], nFailing)) return true;
        }
      }
    }
    if (length > 1) before = step(before, length, false);
  }
  return false;
}

}  // namespace quelb::packs

// The typed-answer entry line and the tolerant comparison of the typed text with an accepted
// answer.
#include "answers/typed_answer.h"

#include <algorithm>
#include <array>
#include <climits>

#include "answers/strict_judge.h"
#include "runtime/game_text.h"
#include "runtime/unicode.h"

namespace quelb::answers {

namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr int kEntryRow = 15;
constexpr std::string_view kOpenMarker = "\xC2\xAB";   // left guillemet
constexpr std::string_view kCloseMarker = "\xC2\xBB";  // right guillemet

// The judge compares characters: the units of a game text (runtime/game_text.h).
using Characters = std::u32string;
using CharactersView = std::u32string_view;

bool StartsWithUpper(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         runtime::UpperCase(text.substr(0, prefix.size())) == prefix;
}

bool AllBlanks(CharactersView text) {
  return std::all_of(text.begin(), text.end(), [](char32_t c) { return c == ' '; });
}

// A blank typed first stands for any letter; S, C and K sound alike in pairs (not S with K).
bool FirstLetterAgrees(char32_t typed, char32_t answer) {
  if (typed == answer || typed == ' ') return true;
  return (typed == 'S' && answer == 'C') || (typed == 'C' && answer == 'S') ||
         (typed == 'C' && answer == 'K') || (typed == 'K' && answer == 'C');
}

// A beginning of at least a quarter of the answer is still worth scoring.
bool LongEnough(size_t typedLength, size_t acceptedLength) {
  return 4 * typedLength >= acceptedLength;
}

// The share of position i (from 2 to n, counted from 1 as the player counts) in the similarity
// score: one for each of the answer's characters at the same place, one place early and one place
// late that the typed character equals. Only the first n characters of either text take part.
int PositionScore(char32_t typed, CharactersView accepted, size_t i, size_t n) {
  const auto a = [accepted](size_t k) { return accepted[k - 1]; };
  int score = 0;
  if (typed == a(i)) ++score;
  if (i >= 3 && typed == a(i - 1)) ++score;
  if (i <= n - 1 && typed == a(i + 1)) ++score;
  return score;
}

// Seven tenths of n is enough: n = 10 needs 7, n = 20 needs 14.
bool ScoreEnough(int matchScore, size_t n) {
  return 10 * matchScore >= 7 * static_cast<int>(n);
}

bool NeverMatches(CharactersView accepted) {
  return accepted.empty() || accepted == U"0";
}
static_assert(kUnusedAnswer == "0");

Judgement JudgeCharacters(CharactersView typed, CharactersView accepted,
                          Judge judge = Judge::kGame) {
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

// The line centred on its text: " «", the text, "» ". Each key moves an end by at most one column,
// so the outer blanks wipe the markers of the previous drawing.
void DrawEntryLine(runtime::Runtime& rt, const std::string& typedAnswer) {
  const int length = runtime::TextCells(typedAnswer);
  const int column =
      (runtime::kTextColumns - length) / 2 - 2;  // a whole column, the odd half to the left
  rt.MoveCursor(kEntryRow, column);
  rt.SetTextColour(1);
  rt.PrintText(" " + std::string(kOpenMarker));
  rt.SetTextColour(3);
  rt.PrintText(typedAnswer);
  rt.SetTextColour(1);
  rt.PrintText(std::string(kCloseMarker) + " ");
  rt.SetTextColour(3);
  rt.Announce(runtime::AnnouncementKind::kEntryLine, typedAnswer);
}

void EditEntryLine(runtime::Runtime& rt, std::string& typedAnswer) {
  rt.SetTextColour(1);
  rt.MoveCursor(kEntryRow, 39);
  rt.PrintText(std::string(kOpenMarker) + std::string(kCloseMarker));
  rt.EnableHotKey(runtime::HotKey::kHelp);
  rt.Announce(runtime::AnnouncementKind::kAwaitingTypedAnswer);
  typedAnswer.clear();
  rt.ReadKey();  // a key left waiting (the one that closed a screen before) is not part of the text
  for (bool finished = false; !finished;) {
    std::string key;
    while (key.empty()) {
      rt.WaitForKey();
      key = rt.ReadKey();
    }
    if (key.size() == 1 && key[0] == kBackspace) {
      typedAnswer.resize(runtime::LastUnitStart(typedAnswer));
    } else if (key.size() == 1 && key[0] == kEnter) {
      finished = true;
    } else if (runtime::TextCells(typedAnswer) < static_cast<int>(kEntryLimit)) {
      typedAnswer += key;  // an extended key adds both of its characters
    }
    DrawEntryLine(rt, typedAnswer);
  }
}

}  // namespace

bool EntryLineTakes(char character) {
  return character != kBackspace && character != kEnter && character != '\0';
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

bool SomeTextPassesOnly(std::string_view passingText, std::string_view failingText) {
  const Characters passingCharacters = runtime::TextCharacters(passingText);
  const Characters failingCharacters = runtime::TextCharacters(failingText);
  const CharactersView passing = passingCharacters;
  const CharactersView failing = failingCharacters;
  if (NeverMatches(passing)) return false;
  if (NeverMatches(failing) || JudgeCharacters(passing, failing) == Judgement::kNoMatch) {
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

std::string NormaliseTypedAnswer(std::string_view typedText) {
  return runtime::UnicodeUpperCase(StripArticles(runtime::ToNfc(typedText)));
}

std::optional<size_t> AcceptingAnswer(std::string_view typedText,
                                      const std::array<std::string_view, 3>& acceptedAnswers,
                                      Judge judge) {
  const std::string typed = NormaliseTypedAnswer(typedText);
  for (size_t i = 0; i < acceptedAnswers.size(); ++i) {
    if (JudgeTypedAnswer(typed, acceptedAnswers[i], judge) != Judgement::kNoMatch) return i;
  }
  return std::nullopt;
}

void AskTypedAnswer(runtime::Runtime& rt, const std::string& acceptedAnswer, int& answerCorrect,
                    std::string& typedAnswer, int& tryNextAnswer, Judge judge) {
  if (tryNextAnswer == 1) {
    tryNextAnswer = 0;  // a follow-up call: the text of the first call is compared again
  } else {
    EditEntryLine(rt, typedAnswer);
    typedAnswer = StripArticles(runtime::ToNfc(typedAnswer));
  }
  typedAnswer =
      rt.PackText() ? runtime::UnicodeUpperCase(typedAnswer) : runtime::UpperCase(typedAnswer);
  switch (JudgeTypedAnswer(typedAnswer, acceptedAnswer, judge)) {
    case Judgement::kExact:
      answerCorrect = 1;
      return;
    case Judgement::kNear:
      answerCorrect = 1;
      tryNextAnswer = 1;
      return;
    case Judgement::kNoMatch:
      tryNextAnswer = 1;
      return;
  }
}

}  // namespace quelb::answers

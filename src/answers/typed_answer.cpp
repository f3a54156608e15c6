// The typed-answer entry line and the tolerant comparison of the typed text with an accepted
// answer.
#include "answers/typed_answer.h"

#include <algorithm>

namespace quelb::answers {

namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr int kEntryRow = 15;
constexpr std::string_view kOpenMarker = "\xAE";   // code page 437 left guillemet
constexpr std::string_view kCloseMarker = "\xAF";  // code page 437 right guillemet

bool StartsWithUpper(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         runtime::UpperCase(text.substr(0, prefix.size())) == prefix;
}

bool AllBlanks(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// A blank typed first stands for any letter; S, C and K sound alike in pairs (not S with K).
bool FirstLetterAgrees(char typed, char answer) {
  if (typed == answer || typed == ' ') return true;
  return (typed == 'S' && answer == 'C') || (typed == 'C' && answer == 'S') ||
         (typed == 'C' && answer == 'K') || (typed == 'K' && answer == 'C');
}

// The line centred on its text: " «", the text, "» ". Each key moves an end by at most one column,
// so the outer blanks wipe the markers of the previous drawing.
void DrawEntryLine(runtime::Runtime& rt, const std::string& typedAnswer) {
  const int length = static_cast<int>(typedAnswer.size());
  const int column = (80 - length) / 2 - 2;  // a whole column, the odd half to the left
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
      if (!typedAnswer.empty()) typedAnswer.pop_back();
    } else if (key.size() == 1 && key[0] == kEnter) {
      finished = true;
    } else if (typedAnswer.size() < kEntryLimit) {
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

Judgement JudgeTypedAnswer(std::string_view typed, std::string_view accepted) {
  // "0" only marks an empty field, and a text of blanks says nothing: neither may score by the
  // similarity rule (a lone blank would otherwise agree with any short answer).
  if (accepted.empty() || accepted == kUnusedAnswer || AllBlanks(typed)) return Judgement::kNoMatch;
  if (typed == accepted) return Judgement::kExact;
  if (!FirstLetterAgrees(typed[0], accepted[0])) return Judgement::kNoMatch;
  // A beginning of at least a quarter of the answer is still worth scoring.
  if (4 * typed.size() < accepted.size()) return Judgement::kNoMatch;

  // Positions from 1 as the player counts them: same place, one place early, one place late. Only
  // the first n characters of either text take part.
  const size_t n = std::min(typed.size(), accepted.size());
  const auto t = [typed](size_t i) { return typed[i - 1]; };
  const auto a = [accepted](size_t i) { return accepted[i - 1]; };
  int matchScore = 1;  // the first letter agrees
  for (size_t i = 2; i <= n; ++i) {
    if (t(i) == a(i)) ++matchScore;
    if (i >= 3 && t(i) == a(i - 1)) ++matchScore;
    if (i <= n - 1 && t(i) == a(i + 1)) ++matchScore;
  }
  // Seven tenths of n is enough: n = 10 needs 7, n = 20 needs 14.
  return 10 * matchScore >= 7 * static_cast<int>(n) ? Judgement::kNear : Judgement::kNoMatch;
}

void AskTypedAnswer(runtime::Runtime& rt, const std::string& acceptedAnswer, int& answerCorrect,
                    std::string& typedAnswer, int& tryNextAnswer) {
  if (tryNextAnswer == 1) {
    tryNextAnswer = 0;  // a follow-up call: the text of the first call is compared again
  } else {
    EditEntryLine(rt, typedAnswer);
    typedAnswer = StripArticles(typedAnswer);
  }
  typedAnswer = runtime::UpperCase(typedAnswer);
  switch (JudgeTypedAnswer(typedAnswer, acceptedAnswer)) {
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

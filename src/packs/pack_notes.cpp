// The note finder: the searches for texts that pass an answer too easily, and the characters whose
// script the screen cannot join.
#include "packs/pack_notes.h"

#include <optional>
#include <string_view>

#include "answers/strict_judge.h"
#include "packs/some_text_passes.h"
#include "runtime/game_text.h"
#include "runtime/unicode.h"

namespace quelb::packs {

namespace {

using runtime::GameTextToUtf8;

// The keys a player reaches for first: a text of one or two of them that passes an answer makes
// the answer very easy to pass.
constexpr std::string_view kShortTextKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A text of one key, then of two, that passes `answer` without being it: the answer's own first
// keys when they do, else the first in the keys' order. Such texts are upper case and never begin
// with an article, so the entry line hands them to the judge as they are.
std::optional<std::string> ShortTextThatPasses(std::string_view answer, answers::Judge judge) {
  const std::u32string accepted = answers::CodePoints(answer);
  const auto judged = [&accepted, judge](std::u32string_view text) {
    return answers::JudgeCharacters(text, accepted, judge) != answers::Judgement::kNoMatch;
  };
  for (size_t length = 1; length <= 2 && length < answer.size(); ++length) {
    const std::string_view start = answer.substr(0, length);
    if (start != answer && judged(answers::CodePoints(start))) return std::string(start);
  }
  // The game's judge passes a text only when its first letter agrees and it is long enough: the
  // keys that cannot pass are left out, and so is the search once no text of a length can.
  const auto mayPass = [&accepted, judge](char32_t first, size_t length) {
    return judge != answers::Judge::kGame ||
           (!accepted.empty() && answers::FirstLetterAgrees(first, accepted[0]) &&
            answers::LongEnough(length, accepted.size()));
  };
  // A text of one or two keys differs from the answer when their characters do.
  const auto passes = [&](std::u32string_view text) { return text != accepted && judged(text); };
  for (const char key : kShortTextKeys) {
    const char32_t text[] = {static_cast<char32_t>(key)};
    if (mayPass(text[0], 1) && passes(std::u32string_view(text, 1))) return std::string(1, key);
  }
  for (const char first : kShortTextKeys) {
    if (!mayPass(static_cast<char32_t>(first), 2)) continue;
    for (const char second : kShortTextKeys) {
      const char32_t text[] = {static_cast<char32_t>(first), static_cast<char32_t>(second)};
      if (passes(std::u32string_view(text, 2))) return std::string{first, second};
    }
  }
  return std::nullopt;
}

// Whether every text that passes `covered` passes `answer` too (both as code points, and as the
// strict judge folds them). Under the strict judge that is so when the two are one answer once
// folded (each forgives typing faults of its own).
bool Covers(size_t answer, size_t covered, const std::vector<std::u32string>& codePoints,
            const std::vector<std::u32string>& folded, answers::Judge judge) {
  if (judge == answers::Judge::kStrict) return folded[answer] == folded[covered];
  return codePoints[answer] == codePoints[covered] ||
         !SomeTextPassesOnly(codePoints[covered], codePoints[answer]);
}

}  // namespace

void CharacterNotes::See(char32_t code, size_t index) {
  const int column = segment_.column + static_cast<int>(index);
  if (!joinedNoted_) {
    if (const std::optional<std::string_view> joined = runtime::JoinedScript(code)) {
      notes_.Add(segment_.line, column,
                 CodePointName(code) + " is " + std::string(*joined) +
                     ", whose letters the screen draws one by one, without the joining the "
                     "script needs: check that the text reads as it should");
      joinedNoted_ = true;
      markNoted_ = true;  // its vowel signs are marks of that same script
    }
  }
  if (!markNoted_ && runtime::KindOf(code) == runtime::CharacterKind::kMark) {
    notes_.Add(segment_.line, column,
               "U+" + runtime::UpperHex(code, 4) +
                   " is a combining mark with no letter to join: the screen shows it in a "
                   "cell of its own, after the letter before it");
    markNoted_ = true;
  }
}

void NoteEasyAnswers(const std::vector<Segment>& segments, const std::vector<std::string>& accepted,
                     answers::Judge judge, Problems& notes) {
  std::vector<std::u32string> codePoints;
  std::vector<std::u32string> folded;
  for (const std::string& answer : accepted) {
    codePoints.push_back(answers::CodePoints(answer));
    if (judge == answers::Judge::kStrict) {
      folded.push_back(answers::FoldForStrictJudge(codePoints.back()));
    }
  }
  for (size_t i = 0; i < accepted.size(); ++i) {
    const Segment& segment = segments[i];
    if (const std::optional<std::string> shortText = ShortTextThatPasses(accepted[i], judge)) {
      const std::string answer = GameTextToUtf8(accepted[i]);
      notes.Add(segment.line, segment.column,
                runtime::TextCharacters(accepted[i]).size() == 1
                    ? "the answer " + answer +
                          " is one character, and the game passes any text that begins with "
                          "it (\"" +
                          GameTextToUtf8(*shortText) +
                          "\" too), so this answer is very easy to pass"
                    : "typing just \"" + GameTextToUtf8(*shortText) + "\" passes for " + answer +
                          ", so this answer is very easy to pass");
    }
    for (size_t j = 0; j < accepted.size(); ++j) {
      if (j == i || !Covers(j, i, codePoints, folded, judge)) continue;
      // Two answers that pass the same texts: the later one is the one to leave out.
      if (j > i && Covers(i, j, codePoints, folded, judge)) continue;
      notes.Add(segment.line, segment.column,
                accepted[i] == accepted[j]
                    ? "the accepted answer " + GameTextToUtf8(accepted[i]) + " is given twice"
                    : "the accepted answer " + GameTextToUtf8(accepted[i]) +
                          " adds nothing: whatever passes it passes " +
                          GameTextToUtf8(accepted[j]) + " too");
      break;
    }
  }
}

}  // namespace quelb::packs

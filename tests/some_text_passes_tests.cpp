// The search for a text the game's judge passes for one accepted answer and not for another, held
// against every short text the judge can be given.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "answers/answer_judge.h"
#include "packs/some_text_passes.h"

namespace quelb::packs {
namespace {

// Every text of up to five characters over the answers' letters, a blank and one other letter
// (which stands for every letter that appears in neither answer): what the judge makes of each
// decides whether one answer passes a text that the other does not.
bool SomeShortTextPassesOnly(const std::string& passing, const std::string& failing) {
  const std::string keys = "ABCKS X";
  std::vector<std::string> texts = {""};
  for (size_t length = 1; length <= 5; ++length) {
    const size_t from = texts.size() - static_cast<size_t>(std::pow(keys.size(), length - 1));
    const size_t to = texts.size();
    for (size_t i = from; i < to; ++i) {
      for (const char key : keys) {
        const std::string text = texts[i] + key;
        texts.push_back(text);
        if (answers::JudgeTypedAnswer(text, passing) != answers::Judgement::kNoMatch &&
            answers::JudgeTypedAnswer(text, failing) == answers::Judgement::kNoMatch) {
          return true;
        }
      }
    }
  }
  return false;
}

TEST(SomeTextPasses, ACoveredAnswerIsOneWhoseEveryPassingTextPassesTheOther) {
  struct Case {
    std::string passing, failing;
    bool someTextPassesOnly;
  };
  const std::vector<Case> cases = {
      {"CAT", "CATS", false},  // whatever passes CAT passes CATS
      {"KAT", "CAT", false},   // K stands for C, and C for K
      {"SAT", "CAT", false},
      {"ROOKS", "ROOK", true},  // "RXKSS": the K and the S earn their places only in ROOKS
      {"ROOK", "ROOKS", true},  // "R" is long enough for ROOK only
      {"CAT", "0", true},
      {"0", "CAT", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SomeTextPassesOnly(c.passing, c.failing), c.someTextPassesOnly)
        << c.passing << " against " << c.failing;
  }
  // Against every text the judge can be given, for answers of up to five letters of the keys
  // above (so that the texts cover every way a character can score).
  std::mt19937 random(20);
  const std::string letters = "ABCKS ";
  const auto answer = [&] {
    std::string text(1 + random() % 5, 'A');
    for (char& c : text) c = letters[random() % letters.size()];
    text.front() = letters[random() % (letters.size() - 1)];  // never a blank first
    return text;
  };
  for (int pair = 0; pair < 600; ++pair) {
    const std::string passing = answer();
    std::string failing = answer();
    if (pair % 2 == 1) {  // the same answer with one letter more, or one changed
      failing = passing;
      const size_t at = 1 + random() % failing.size();
      const char letter = letters[random() % letters.size()];
      if (random() % 2 == 0 && failing.size() < 5) {
        failing.insert(failing.begin() + static_cast<std::ptrdiff_t>(at), letter);
      } else if (at < failing.size()) {
        failing[at] = letter;
      }
    }
    EXPECT_EQ(SomeTextPassesOnly(passing, failing), SomeShortTextPassesOnly(passing, failing))
        << "\"" << passing << "\" against \"" << failing << "\"";
  }
}

}  // namespace
}  // namespace quelb::packs

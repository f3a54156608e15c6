// The questions the page plays: the built-in bank, or a pack the player opened in the page, read
// and checked by the same reader as the desktop's command line. Plain C++, so the rules are
// tested without a browser.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packs/pack_reader.h"
#include "questions/question_bank.h"

namespace quelb::programs::web {

// The most bytes of UTF-8 in a pack's name: the page cuts a longer file name between characters
// (ending it in "…") before it hands the name over.
inline constexpr size_t kPackNameMaxBytes = 255;

class QuestionPacks {
 public:
  QuestionPacks() = default;

  // Checks a pack named `name` (the file's own name). A good one becomes the bank of the next
  // game and true is returned; a broken one changes nothing, and Problems() lists why.
  bool Open(std::string_view name, std::string_view bytes);
  // The same for a pack already read (PackReading, with no notes looked for) from `bytes`.
  bool Open(std::string_view name, std::string_view bytes, packs::PackResult pack);
  // Checks a pack as Open does without opening it: returns the number of its problems, which
  // Problems() lists (none: the pack is good, CheckedQuestionCount() says how many it holds).
  size_t Check(std::string_view name, std::string_view bytes);
  // The same for a pack already read (PackReading, notes looked for) from `bytes`.
  size_t Check(std::string_view name, std::string_view bytes, const packs::PackResult& pack);
  size_t CheckedQuestionCount() const { return checkedQuestions_; }
  // The checked pack's own title (escaped, as Title()) and settings, good or broken.
  const std::string& CheckedTitle() const { return checkedTitle_; }
  const packs::PackSettings& CheckedSettings() const { return checkedSettings_; }
  // The built-in questions become the bank of the next game.
  void UseBuiltIn();

  // Called as a game starts: the bank it plays, valid until the next call. A pack opened while
  // that game runs waits for the next one, so the running game's bank never goes from under it.
  std::span<const questions::QuestionRecord> BankForNewGame();
  // The settings of the pack that bank came from (none for the built-in questions).
  const packs::PackSettings& PlayingSettings() const { return playingSettings_; }
  // That bank's key in the best scores (game::PackKey), and its number of questions.
  const std::string& PlayingKey() const { return playingKey_; }
  int PlayingQuestionCount() const { return playingQuestions_; }

  // The next game's number of questions.
  size_t QuestionCount() const;
  // The last broken pack's problems, a "PACK:LINE:COLUMN: message" line each, and how many there
  // are (counting those past the listed ones).
  const std::string& Problems() const { return problems_; }
  size_t ProblemCount() const { return problemCount_; }
  // The last pack's notes (where a typed answer is very easy to pass), a line each.
  const std::string& Notes() const { return notes_; }
  // The own title (packs::PackTitle) of the last pack opened, escaped for a line of the page
  // (EscapeUnprintable) up to a little past the kPackNameMaxBytes the page shows; empty when it
  // has none.
  const std::string& Title() const { return title_; }

 private:
  using Records = std::vector<questions::QuestionRecord>;
  void Report(std::string_view name, const packs::PackResult& pack);
  std::shared_ptr<const Records> next_;  // a pack with its sentinel; null: the built-in bank
  std::shared_ptr<const Records> playing_;
  packs::PackSettings nextSettings_;
  packs::PackSettings playingSettings_;
  std::string nextOwnTitle_;  // as the pack gives it, unescaped
  std::string playingKey_;
  int playingQuestions_ = 0;
  std::string problems_;
  size_t problemCount_ = 0;
  std::string notes_;
  std::string title_;
  size_t checkedQuestions_ = 0;
  std::string checkedTitle_;
  packs::PackSettings checkedSettings_;
};

// The page's one instance (web_packs.cpp), which the page's entry points and main share.
QuestionPacks& PageQuestions();

}  // namespace quelb::programs::web

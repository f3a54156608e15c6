// The checks of a pack's questions against the game's own rules, made as the reader meets each
// whole question: what passes becomes the result's records, the rest its problems.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packs/pack_lines.h"
#include "packs/pack_problems.h"
#include "packs/pack_result.h"

namespace quelb::packs {

// One question as its lines gave it, before the checks.
struct PendingQuestion {
  std::vector<Segment> questionLines;
  std::vector<Segment> answers;  // "= " lines
  std::vector<Segment> options;  // "* " and "- " lines, in order
  std::vector<bool> optionIsRight;
  std::vector<Segment> forms;  // "+ " and "! " lines, in order
  std::vector<bool> formMustPass;
  int firstLine = 0;
  int firstColumn = 0;
  bool Empty() const {
    return questionLines.empty() && answers.empty() && options.empty() && forms.empty();
  }
};

class PackChecks {
 public:
  PackChecks(PackResult& result, PackNotes notes);
  PackChecks(const PackChecks&) = delete;
  PackChecks& operator=(const PackChecks&) = delete;
  ~PackChecks();

  // Begins the checks of the question numbered `number` in the pack (from 1), which Work goes on
  // with; it joins the records when it passes and the pack still holds no more than
  // kPackMaxQuestions. The checks of the question begun before must be done.
  void Question(PendingQuestion q, size_t number);
  // Goes on with the checks of the question begun, a question text of any length a stretch at a
  // time: up to about `budget` characters of it, taken from the budget. True once they are done
  // (or none were begun).
  bool Work(size_t& budget);

 private:
  struct QuestionInCheck;

  // The checks of the question's text, as far as the budget goes: true once they are done.
  bool CheckQuestionText(QuestionInCheck& check, size_t& budget);
  // The checks of the rest of the question, once its text is checked.
  void CheckAnswers(QuestionInCheck& check);
  bool CheckTypedAnswers(const PendingQuestion& q, questions::QuestionRecord& record,
                         questions::AnswerChecks& checks);
  // A text the pack says the game must accept or refuse, typed as a player types it and judged by
  // the game's judge: the text in code page 437 when the judge decides as the line says.
  std::optional<std::string> CheckForm(const Segment& segment, bool mustPass,
                                       const questions::QuestionRecord& record,
                                       const std::array<std::u32string_view, 3>& accepted);
  std::optional<std::string> CheckAcceptedAnswer(const Segment& segment);
  bool CheckOptions(const PendingQuestion& q, questions::QuestionRecord& record);
  // The field as a game text, converted while the question's checks went on, and its cells;
  // nothing when a character cannot be shown (the problem added now).
  std::optional<std::string> Field(const Segment& segment, int& cells);

  PackResult& result_;
  std::unique_ptr<QuestionInCheck> checking_;
  Problems problems_;
  Problems notes_;
  bool findNotes_ = true;
};

}  // namespace quelb::packs

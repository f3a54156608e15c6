// Feedback after an answer: the score counters, the option rows erased, a picture flashed, a pause.
#pragma once

#include <optional>
#include <string>

#include "runtime/runtime.h"

namespace quelb::answers {

// The columns of rows 13, 15 and 17 that the feedback erases: every option line with its letter and
// all of the entry line lie within them.
inline constexpr int kAnswerAreaFirstColumn = 23;
inline constexpr int kAnswerAreaLastColumn = 53;

// How a flash changes its picture's colour.
enum class FlashStyle {
  kFull,  // light blue-grey, light grey and red, one clock tick each, eight times over
  kCalm,  // the same colours for the same 24 ticks, each held 8 ticks: three changes in all
};

// The right answer of a question, to show after a wrong one. `kind` is the record's kind: 0 for a
// typed answer (`text` is the first accepted answer), else the right option's number (`text` is its
// text, `column` where the question showed it).
struct RightAnswer {
  int kind = 0;
  std::string text;
  int column = 0;
};

// The row and columns that the score panel blanks before every question, within which the right
// answer to a typed question is shown.
inline constexpr int kRightAnswerRow = 17;
inline constexpr int kRightAnswerFirstColumn = 22;
inline constexpr int kRightAnswerLastColumn = 55;

void ReportCorrect(runtime::Runtime& rt, int kind, float& correctCount, float& answeredCount,
                   float& rightCount, FlashStyle flash = FlashStyle::kFull);
// With `rightAnswer`, the right answer appears once the rows are blanked and stays for the flash
// and the pause.
void ReportWrong(runtime::Runtime& rt, int chosenOption, float& wrongCount, float& answeredCount,
                 FlashStyle flash = FlashStyle::kFull,
                 const std::optional<RightAnswer>& rightAnswer = std::nullopt);
void FlashPicture(runtime::Runtime& rt, int attribute, FlashStyle style = FlashStyle::kFull);
void ShowRightAnswer(runtime::Runtime& rt, const RightAnswer& rightAnswer);
// What is said of the right answer: "Answer: MERCURY", "Answer: B. Saturn".
std::string RightAnswerWords(const RightAnswer& rightAnswer);

}  // namespace quelb::answers

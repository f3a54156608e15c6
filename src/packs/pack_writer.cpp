// The writer of the pack format: each record as its question, then its accepted answers with the
// texts the judge must accept or refuse, or its three options.
#include "packs/pack_writer.h"

#include <algorithm>

#include "answers/answer_judge.h"
#include "packs/pack_lines.h"
#include "runtime/game_text.h"
#include "screen/question_display.h"

namespace quelb::packs {

// Builds the whole pack in one string: the guide as comment lines, then a block for each record,
// led by a blank line that separates it from the one before. A typed record writes its answers and
// check lines and goes on to the next record; any other falls through to its three options.
std::string ExportPack(std::span<const questions::QuestionRecord> records,
                       std::span<const questions::RecordAnswerChecks> checks) {
  std::string out =
      "# Questions for THE QUELB TRIVIA: blank lines separate the questions; lines starting\n"
      "# with \"#\" are comments. A question is its text, then either one to three accepted\n"
      "# answers, each on a line starting \"= \", or three options, the right one starting \"* \"\n"
      "# and the others \"- \". Under the accepted answers, a line \"+ TEXT\" is a text the game\n"
      "# must accept and \"! TEXT\" one it must refuse. Check a pack with: quelb --check PACK\n";
  for (size_t index = 0; index < records.size(); ++index) {
    const questions::QuestionRecord& record = records[index];
    // Nothing after the sentinel is written; a span without one is written to its end.
    if (record.questionText == questions::kSentinelText) break;
    std::string question;
    // The bank keeps a double quotation mark as a marker, so question text is mapped to its shown
    // characters before the UTF-8 conversion.
    for (const char c : record.questionText) question += screen::ShownCharacter(c);
    out += "\n" + runtime::GameTextToUtf8(question) + "\n";
    if (record.kind == questions::RecordKind::kTypedAnswer) {
      for (const std::string* answer : {&record.answer1, &record.answer2, &record.answer3}) {
        // An unused slot holds a placeholder that would otherwise be written as an accepted
        // answer.
        if (*answer != answers::kUnusedAnswer)
          out += "= " + runtime::GameTextToUtf8(*answer) + "\n";
      }
      // Rows are found by record number, counted from 1, so index 0 looks for record 1; rows may
      // be missing or in any order, and the first match counts.
      const auto row = std::find_if(checks.begin(), checks.end(), [index](const auto& row) {
        return row.record == static_cast<int>(index) + 1;
      });
      if (row == checks.end()) continue;
      for (const std::string& form : row->checks.mustAccept)
        out += "+ " + runtime::GameTextToUtf8(form) + "\n";
      for (const std::string& form : row->checks.mustRefuse)
        out += "! " + runtime::GameTextToUtf8(form) + "\n";
      continue;
    }
    const std::string* options[] = {&record.answer1, &record.answer2, &record.answer3};
    for (int option = 1; option <= 3; ++option) {
      // A kind number of 2 marks the options "-", "*", "-".
      const bool right = questions::KindNumber(record.kind) == option;
      out += std::string(1, right ? kRightOptionMark : kWrongOptionMark) + " " +
             runtime::GameTextToUtf8(*options[option - 1]) + "\n";
    }
  }
  return out;
}

}  // namespace quelb::packs

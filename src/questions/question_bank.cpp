// Reading the bank record by record.
#include "questions/question_bank.h"

namespace quelb::questions {

void QuestionBank::ReadNext(std::string& questionText, std::string& answer1, std::string& answer2,
                            std::string& answer3, int& kind) {
  if (records_.empty()) {
    questionText = "STOP", answer1 = answer2 = answer3 = "0", kind = 0;
    return;
  }
  const QuestionRecord& record = records_[std::min(position_, records_.size() - 1)];
  if (position_ < records_.size()) ++position_;
  questionText = record.questionText;
  answer1 = record.answer1;
  answer2 = record.answer2;
  answer3 = record.answer3;
  kind = record.kind.empty() ? 0 : record.kind[0] - '0';
}

}  // namespace quelb::questions

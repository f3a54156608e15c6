// Reading the bank record by record.
#include "questions/question_bank.h"

namespace quelb::questions {

QuestionRecord SentinelRecord() {
  return {std::string(kSentinelText), "0", "0", "0", RecordKind::kTypedAnswer};
}

std::string BankProblem(std::span<const QuestionRecord> records) {
  // The empty test comes first because back() on an empty span is undefined.
  if (records.empty() || records.back().questionText != kSentinelText) {
    return "the question bank does not end with the sentinel record \"STOP\"";
  }
  // Writing i + 1 < size leaves out the last record, the rightful sentinel. The number reported
  // counts from 1, so index 4 is named as record 5.
  for (size_t i = 0; i + 1 < records.size(); ++i) {
    if (records[i].questionText == kSentinelText) {
      return "record " + std::to_string(i + 1) + " of the question bank is a second sentinel";
    }
  }
  if (records.size() == 1) return "the question bank holds no questions";
  return {};
}

void QuestionBank::ReadNext(std::string& questionText, std::string& answer1, std::string& answer2,
                            std::string& answer3, int& kind) {
  if (records_.empty()) {
    questionText = "STOP", answer1 = answer2 = answer3 = "0", kind = 0;
    return;
  }
  // With two questions and the sentinel, position_ runs 0, 1, 2, 3 and stays at 3; the index is
  // then min(3, 2) = 2, the sentinel again.
  const QuestionRecord& record = records_[std::min(position_, records_.size() - 1)];
  if (position_ < records_.size()) ++position_;
  questionText = record.questionText;
  answer1 = record.answer1;
  answer2 = record.answer2;
  answer3 = record.answer3;
  kind = KindNumber(record.kind);
}

// The view points into the bank's own record, so it is valid only while the records behind the
// span live.
std::string_view QuestionBank::ReadNextQuestionText() {
  if (records_.empty()) return kSentinelText;
  const QuestionRecord& record = records_[std::min(position_, records_.size() - 1)];
  if (position_ < records_.size()) ++position_;
  return record.questionText;
}

}  // namespace quelb::questions

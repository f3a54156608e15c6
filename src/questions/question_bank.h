// Question records and the bank that holds them: five text items a record, read from the first
// record onward, ended by the sentinel record "STOP".
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelb::questions {

// How a record is answered. Its number is the game's `kind`, and its digit the record's fifth item
// in the bank's text: 0 a typed answer; 1, 2, 3 the right option (A, B, C) of a multiple choice.
enum class RecordKind { kTypedAnswer = 0, kOptionA = 1, kOptionB = 2, kOptionC = 3 };

constexpr int KindNumber(RecordKind kind) {
  return static_cast<int>(kind);
}
// The kind whose right option is `option` (1 to 3).
constexpr RecordKind OptionKind(int option) {
  return static_cast<RecordKind>(option);
}
// The kind a record's fifth item names as the bank writes it ('0' to '3'); a typed answer for
// another character.
constexpr RecordKind KindOfDigit(char digit) {
  return digit >= '1' && digit <= '3' ? OptionKind(digit - '0') : RecordKind::kTypedAnswer;
}
constexpr char KindDigit(RecordKind kind) {
  return static_cast<char>('0' + KindNumber(kind));
}

struct QuestionRecord {
  std::string questionText;
  std::string answer1;  // first accepted answer, or the text of option A
  std::string answer2;  // second accepted answer or "0", or option B
  std::string answer3;  // third accepted answer or "0", or option C
  RecordKind kind = RecordKind::kTypedAnswer;
};

// The 84 built-in records followed by the sentinel.
std::span<const QuestionRecord> BuiltInRecords();

// How the judge must decide texts typed for a typed-answer question, each as a player types it on
// the entry line (code page 437, before the articles are stripped and the text is upper-cased).
struct AnswerChecks {
  std::vector<std::string> mustAccept;  // right forms, which need not be accepted answers
  std::vector<std::string> mustRefuse;  // plausible wrong answers
  bool Empty() const { return mustAccept.empty() && mustRefuse.empty(); }
  bool operator==(const AnswerChecks&) const = default;
};

// The checks of one built-in record; its first accepted answer keeps the row on its record.
struct RecordAnswerChecks {
  int record = 0;  // position in the bank, from 1
  std::string_view firstAnswer;
  AnswerChecks checks;
};

// A row for every typed-answer record of the built-in bank, in the bank's order.
std::span<const RecordAnswerChecks> BuiltInAnswerChecks();

// The question text of the sentinel record, which ends every bank; no other record has it.
inline constexpr std::string_view kSentinelText = "STOP";
QuestionRecord SentinelRecord();

// Why the game cannot play these records, or empty when it can: at least one question, then the
// sentinel as the last record and nowhere before it (else the counting or the search never ends).
std::string BankProblem(std::span<const QuestionRecord> records);

// A bank with one read position, as the record operations use it.
class QuestionBank {
 public:
  explicit QuestionBank(std::span<const QuestionRecord> records) : records_(records) {}
  void Restart() { position_ = 0; }
  // Reads the next whole record and advances. Past the end it reads the sentinel again.
  void ReadNext(std::string& questionText, std::string& answer1, std::string& answer2,
                std::string& answer3, int& kind);
  // Reads the next whole record as ReadNext does and gives only its question text, copying none.
  std::string_view ReadNextQuestionText();
  // Moves past the next `records` records without reading them: a record is reached in constant
  // time. Past the end the position stays at the sentinel.
  void Skip(size_t records) { position_ = std::min(position_ + records, records_.size()); }

 private:
  std::span<const QuestionRecord> records_;
  size_t position_ = 0;
};

}  // namespace quelb::questions

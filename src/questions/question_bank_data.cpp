// The built-in question bank (placeholder until the real texts land).
#include "questions/question_bank.h"

namespace quelb::questions {

std::span<const QuestionRecord> BuiltInRecords() {
  static const std::vector<QuestionRecord> records = {
      {"What is the chemical symbol for gold?", "AU", "0", "0", "0"},
      {"Which planet is known as the red planet?", "Venus", "Mars", "Jupiter", "2"},
      {"STOP", "0", "0", "0", "0"},
  };
  return records;
}

}  // namespace quelb::questions

// The page's choice of questions over the pack reader.
#include "programs/web/question_packs.h"

#include <utility>

#include "questions/question_pack.h"

namespace quelb::runtime::web {

bool QuestionPacks::Open(std::string_view name, std::string_view bytes) {
  questions::PackResult pack = questions::ReadPack(bytes);
  if (!pack.Good()) {
    problems_ = questions::FormatProblems(pack, name);
    problem_count_ = pack.problems.size() + pack.unlistedProblems;
    return false;
  }
  problems_.clear();
  problem_count_ = 0;
  next_ = std::make_shared<const Records>(questions::BankOfPack(std::move(pack.records)));
  return true;
}

void QuestionPacks::UseBuiltIn() {
  next_.reset();
}

std::span<const questions::QuestionRecord> QuestionPacks::BankForNewGame() {
  playing_ = next_;
  if (!playing_) return questions::BuiltInRecords();
  return *playing_;
}

size_t QuestionPacks::QuestionCount() const {
  // Both banks end with the sentinel.
  return (next_ ? next_->size() : questions::BuiltInRecords().size()) - 1;
}

}  // namespace quelb::runtime::web

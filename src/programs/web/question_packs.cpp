// The page's choice of questions over the pack reader.
#include "programs/web/question_packs.h"

#include <utility>

#include "game/best_scores.h"
#include "packs/pack_reader.h"
#include "packs/pack_report.h"
#include "runtime/escapes.h"
#include "runtime/game_text.h"

namespace quelb::programs::web {

namespace {

// A title escaped for the page, which shows at most kPackNameMaxBytes of it (cut between
// characters): of a longer one only the characters that reach past that many bytes are escaped,
// so a title as long as its pack costs no more than a short one.
std::string ShownTitle(std::string_view title) {
  size_t length = 0;
  while (length < title.size() && length <= kPackNameMaxBytes) {
    length += runtime::NextUnit(title.substr(length)).length;
  }
  return runtime::EscapeUnprintable(title.substr(0, length));
}

}  // namespace

bool QuestionPacks::Open(std::string_view name, std::string_view bytes) {
  // A pack opened to play shows no notes (the editor's check does): the search for them, which
  // costs more than the rest of the reading, is left out, as the desktop leaves it out.
  return Open(name, bytes, packs::ReadPack(bytes, packs::PackNotes::kSkip));
}

bool QuestionPacks::Open(std::string_view name, std::string_view bytes, packs::PackResult pack) {
  Report(name, pack);
  if (!pack.Good()) return false;
  next_ = std::make_shared<const Records>(packs::BankOfPack(std::move(pack.records)));
  nextSettings_ = pack.settings;
  nextOwnTitle_ = packs::PackTitle(bytes);
  title_ = ShownTitle(nextOwnTitle_);
  return true;
}

size_t QuestionPacks::Check(std::string_view name, std::string_view bytes) {
  return Check(name, bytes, packs::ReadPack(bytes));
}

size_t QuestionPacks::Check(std::string_view name, std::string_view bytes,
                            const packs::PackResult& pack) {
  Report(name, pack);
  checkedQuestions_ = pack.records.size();
  checkedTitle_ = ShownTitle(packs::PackTitle(bytes));
  checkedSettings_ = pack.settings;
  return problemCount_;
}

void QuestionPacks::Report(std::string_view name, const packs::PackResult& pack) {
  problems_ = packs::FormatProblems(pack, name);
  problemCount_ = pack.problems.size() + pack.unlistedProblems;
  notes_ = packs::FormatNotes(pack, name);
}

void QuestionPacks::UseBuiltIn() {
  next_.reset();
  nextSettings_ = {};
  nextOwnTitle_.clear();
}

std::span<const questions::QuestionRecord> QuestionPacks::BankForNewGame() {
  playing_ = next_;
  playingSettings_ = nextSettings_;
  const std::span<const questions::QuestionRecord> bank =
      playing_ ? std::span<const questions::QuestionRecord>(*playing_)
               : questions::BuiltInRecords();
  playingKey_ = game::PackKey(nextOwnTitle_, bank);
  playingQuestions_ = static_cast<int>(bank.size()) - 1;  // the sentinel ends it
  return bank;
}

size_t QuestionPacks::QuestionCount() const {
  // Both banks end with the sentinel.
  return (next_ ? next_->size() : questions::BuiltInRecords().size()) - 1;
}

}  // namespace quelb::programs::web

// libFuzzer target over the question pack reader: any bytes are read as a pack. A good pack must
// give a playable bank whose records keep to the game's limits and come back unchanged through the
// export; a broken one must give no records and problems that point into the file. A crash, a hang,
// a broken invariant or a sanitizer report is a finding. Whatever the bytes, every line the checker
// prints is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "answers/typed_answer.h"
#include "packs/pack_reader.h"
#include "packs/pack_report.h"
#include "packs/pack_writer.h"
#include "runtime/screen.h"
#include "runtime/utf8.h"

namespace {

using quelb::packs::PackResult;
using quelb::questions::QuestionRecord;

void Require(bool condition) {
  if (!condition) std::abort();
}

bool ValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const quelb::runtime::DecodedCharacter decoded = quelb::runtime::DecodeUtf8(text);
    if (decoded.code == quelb::runtime::kMalformedUtf8) return false;
    text.remove_prefix(decoded.length);
  }
  return true;
}

bool SameRecords(const std::vector<QuestionRecord>& a, const std::vector<QuestionRecord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].questionText != b[i].questionText || a[i].answer1 != b[i].answer1 ||
        a[i].answer2 != b[i].answer2 || a[i].answer3 != b[i].answer3 || a[i].kind != b[i].kind) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const PackResult result = quelb::packs::ReadPack(bytes);
  Require(ValidUtf8(quelb::packs::FormatProblems(result, "pack.txt")));
  Require(ValidUtf8(quelb::packs::FormatNotes(result, "pack.txt")));
  if (!result.Good()) {
    Require(result.records.empty());
    Require(result.problems.size() <= quelb::packs::kPackMaxListedProblems);
    for (const auto& problem : result.problems) {
      Require(problem.line >= 1 && problem.column >= 1 && !problem.message.empty());
      Require(static_cast<size_t>(problem.line) <= size + 1);
    }
    return 0;
  }
  Require(!result.records.empty() && result.records.size() <= quelb::packs::kPackMaxQuestions);
  for (const QuestionRecord& record : result.records) {
    Require(quelb::questions::KindNumber(record.kind) >= 0 &&
            quelb::questions::KindNumber(record.kind) <= 3);
    if (record.kind == quelb::questions::RecordKind::kTypedAnswer) {
      for (const std::string* answer : {&record.answer1, &record.answer2, &record.answer3}) {
        Require(!answer->empty() && static_cast<size_t>(quelb::runtime::TextCells(*answer)) <=
                                        quelb::answers::kEntryLimit);
      }
    }
  }
  Require(quelb::questions::BankProblem(quelb::packs::BankOfPack(result.records)).empty());
  const PackResult again = quelb::packs::ReadPack(quelb::packs::ExportPack(result.records));
  Require(again.Good() && SameRecords(again.records, result.records));
  return 0;
}

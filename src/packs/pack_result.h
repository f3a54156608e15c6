// What reading a pack gives: its records and settings, or the problems that keep it from being
// played, with the notes on it; and the limits of a pack.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "packs/pack_settings.h"
#include "questions/question_bank.h"

namespace quelb::packs {

inline constexpr size_t kPackMaxBytes = 4 * 1024 * 1024;
inline constexpr size_t kPackMaxQuestions = 10'000;
// Problems listed one by one; any beyond are only counted.
inline constexpr size_t kPackMaxListedProblems = 1'000;

// A problem found in a pack, or a note on it, at a line and a column (characters, from 1).
struct PackProblem {
  int line = 0;
  int column = 0;
  std::string message;
  bool operator==(const PackProblem&) const = default;
};

struct PackResult {
  // The pack's questions in file order, without the sentinel; empty whenever a problem was found,
  // so a broken pack is never half loaded.
  std::vector<questions::QuestionRecord> records;
  // For each record, the forms its "+ " and "! " lines state (empty for a multiple-choice one).
  std::vector<questions::AnswerChecks> checks;
  PackSettings settings;
  // What keeps the pack from being played, in the order of the file.
  std::vector<PackProblem> problems;
  size_t unlistedProblems = 0;  // problems past kPackMaxListedProblems
  // Where a typed answer is very easy to pass; the pack is good all the same.
  std::vector<PackProblem> notes;
  size_t unlistedNotes = 0;  // notes past kPackMaxListedProblems
  bool Good() const { return problems.empty(); }
};

// Whether reading a pack looks for notes: a pack that is only to be played needs none, and the
// search costs more than the rest of the reading.
enum class PackNotes { kFind, kSkip };

}  // namespace quelb::packs

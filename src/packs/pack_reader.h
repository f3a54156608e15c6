// Question packs: the plain-text format in which people write their own questions, read and checked
// against the game's own display and judging rules. Pure functions over bytes: no files, no
// screen, no exceptions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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

// Reads a pack: UTF-8 text, an optional byte-order mark, LF or CRLF line ends, settings ("@" lines)
// before the first question. Every problem is collected, and every "+ " (must accept) and "! "
// (must refuse) line is judged by the judge the pack chose. Question texts come out in the bank's
// form (a double quotation mark as its marker), accepted answers upper-cased as the judge compares
// them.
PackResult ReadPack(std::string_view bytes, PackNotes notes = PackNotes::kFind);

// The records followed by the sentinel: a bank the game can play.
std::vector<questions::QuestionRecord> BankOfPack(std::vector<questions::QuestionRecord> records);

// The pack's own title: its first comment line (before any question), up to a colon if it has
// one, without the spaces around it ("# World geography: a pack of…" is "World geography"). Empty
// when the pack opens with a question or the comment says nothing before its colon.
std::string PackTitle(std::string_view bytes);

}  // namespace quelb::packs

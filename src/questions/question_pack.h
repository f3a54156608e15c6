// Question packs: the plain-text format in which people write their own questions, read and checked
// against the game's own display and judging rules, and the bank written out in the same format.
// Pure functions over bytes: no files, no screen, no exceptions.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "questions/pack_settings.h"
#include "questions/question_bank.h"

namespace quelb::questions {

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
  std::vector<QuestionRecord> records;
  // For each record, the forms its "+ " and "! " lines state (empty for a multiple-choice one).
  std::vector<AnswerChecks> checks;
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
std::vector<QuestionRecord> BankOfPack(std::vector<QuestionRecord> records);

// The pack's own title: its first comment line (before any question), up to a colon if it has
// one, without the spaces around it ("# World geography: a pack of…" is "World geography"). Empty
// when the pack opens with a question or the comment says nothing before its colon.
std::string PackTitle(std::string_view bytes);

// Every problem on a line of its own, "PACK:LINE:COLUMN: message", `packName` as the user gave it
// but escaped (EscapeUnprintable).
std::string FormatProblems(const PackResult& result, std::string_view packName);

// Every note on a line of its own, "PACK:LINE:COLUMN: note: message".
std::string FormatNotes(const PackResult& result, std::string_view packName);

// Whether a character would not show as itself in a line of text: the controls (a line feed, an
// escape sequence's ESC), the line and paragraph separators, and the invisible characters that
// reorder, join or hide text (U+202E RIGHT-TO-LEFT OVERRIDE and its kin).
bool IsUnprintable(char32_t code);

// The code points from `first` to `last`, both included.
struct CodePointRange {
  char32_t first = 0;
  char32_t last = 0;
};
// The characters IsUnprintable names, as ranges in ascending order (the page's scripts take them
// from here).
std::span<const CodePointRange> UnprintableRanges();

// `text` made safe to show in one line of a terminal or of the page: every unprintable character
// becomes an escape (\t, \n, \r, \x1B, \u202E, \U000E0041), and so does every byte that is not
// UTF-8
// (\xFF); a backslash is doubled, so no escape can be forged. Printable UTF-8 stays as it is.
std::string EscapeUnprintable(std::string_view text);

// The records up to the sentinel as a pack, with a short guide to the format at its head; a typed
// question's "+ " and "! " lines come from the row of `checks` on its record.
std::string ExportPack(std::span<const QuestionRecord> records,
                       std::span<const RecordAnswerChecks> checks = {});

}  // namespace quelb::questions

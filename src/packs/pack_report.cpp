// The report of a pack's reading: its problems and notes, each at its line and column.
#include "packs/pack_report.h"

#include "runtime/escapes.h"

namespace quelb::packs {

// Builds the report text in two parallel passes, one over the problems and one over the notes.
// Each escapes the pack's name once, writes the entries in stored order, and ends with a count of
// those the result left unlisted. A result with nothing to report gives an empty string.
std::string FormatProblems(const PackResult& result, std::string_view packName) {
  const std::string name = runtime::EscapeUnprintable(packName);
  std::string out;
  for (const PackProblem& problem : result.problems) {
    out += name + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " +
           problem.message + "\n";
  }
  // With 1,003 problems found, 1,000 are listed above and this line says "3 more problems not
  // listed".
  if (const size_t more = result.unlistedProblems; more > 0) {
    out += name + ": " + std::to_string(more) + (more == 1 ? " more problem" : " more problems") +
           " not listed\n";
  }
  return out;
}

// Notes can be present when Good() is true, so text from here does not mean the pack was refused.
std::string FormatNotes(const PackResult& result, std::string_view packName) {
  const std::string name = runtime::EscapeUnprintable(packName);
  std::string out;
  for (const PackProblem& note : result.notes) {
    out += name + ":" + std::to_string(note.line) + ":" + std::to_string(note.column) +
           ": note: " + note.message + "\n";
  }
  if (const size_t more = result.unlistedNotes; more > 0) {
    out += name + ": " + std::to_string(more) + (more == 1 ? " more note" : " more notes") +
           " not listed\n";
  }
  return out;
}

}  // namespace quelb::packs

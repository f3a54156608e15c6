// The report of a pack's reading, as the command line and the page show it: one problem or note a
// line, led by the pack's name and the place in it.
#pragma once

#include <string>
#include <string_view>

#include "packs/pack_result.h"

namespace quelb::packs {

// Every problem on a line of its own, "PACK:LINE:COLUMN: message", `packName` as the user gave it
// but escaped (runtime::EscapeUnprintable).
std::string FormatProblems(const PackResult& result, std::string_view packName);

// Every note on a line of its own, "PACK:LINE:COLUMN: note: message".
std::string FormatNotes(const PackResult& result, std::string_view packName);

}  // namespace quelb::packs

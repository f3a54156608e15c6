// The writer of the pack format: a bank written out as a pack that reads back as the same records.
#pragma once

#include <span>
#include <string>

#include "questions/question_bank.h"

namespace quelb::packs {

// The records up to the sentinel as a pack, with a short guide to the format at its head; a typed
// question's "+ " and "! " lines come from the row of `checks` on its record.
std::string ExportPack(std::span<const questions::QuestionRecord> records,
                       std::span<const questions::RecordAnswerChecks> checks = {});

}  // namespace quelb::packs

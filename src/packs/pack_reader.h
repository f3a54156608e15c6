// Question packs: the plain-text format in which people write their own questions, read and checked
// against the game's own display and judging rules. Pure functions over bytes: no files, no
// screen, no exceptions.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "packs/pack_result.h"
#include "questions/question_bank.h"

namespace quelb::packs {

// Reads a pack: UTF-8 text, an optional byte-order mark, LF or CRLF line ends, settings ("@" lines)
// before the first question. Every problem is collected, and every "+ " (must accept) and "! "
// (must refuse) line is judged by the judge the pack chose. Question texts come out in the bank's
// form (a double quotation mark as its marker), accepted answers upper-cased as the judge compares
// them.
PackResult ReadPack(std::string_view bytes, PackNotes notes = PackNotes::kFind);

// The same reading a few lines at a time, for a caller that must not stand still while a large
// pack is read (the page, between its frames). `bytes` stay where they are until Finish.
class PackReading {
 public:
  explicit PackReading(std::string_view bytes, PackNotes notes = PackNotes::kFind);
  PackReading(const PackReading&) = delete;
  PackReading& operator=(const PackReading&) = delete;
  ~PackReading();

  // Reads up to `lines` more lines: a line counts as kLineCharacters characters of work, beside
  // the characters that its reading and its question's checks go through, so that a step stops
  // within a long line or question and the next one goes on with it. True once the pack has been
  // read to its end or refused.
  bool Step(size_t lines);
  static constexpr size_t kLineCharacters = 1024;
  // Reads what is left and returns what ReadPack returns.
  PackResult Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The records followed by the sentinel: a bank the game can play.
std::vector<questions::QuestionRecord> BankOfPack(std::vector<questions::QuestionRecord> records);

// The pack's own title: its first comment line (before any question), up to a colon if it has
// one, without the spaces around it ("# World geography: a pack of…" is "World geography"). Empty
// when the pack opens with a question or the comment says nothing before its colon.
std::string PackTitle(std::string_view bytes);

}  // namespace quelb::packs

// The command line: what the program is asked to do, and everything it does before a window opens
// (reading and checking a pack, exporting the bank, help and version).
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "packs/pack_settings.h"
#include "questions/question_bank.h"

namespace quelb::programs::desktop {

enum class Command { kPlay, kPlayPack, kCheckPack, kExportQuestions, kHelp, kVersion, kError };

struct CommandLine {
  Command command = Command::kPlay;
  std::string packPath;  // as the user typed it
  std::string error;     // for kError: one line saying what was wrong
  // --reduce-flashing, --show-answers, --shuffle-options, --round N: they go with any command.
  game::GameOptions options;
};

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

std::string UsageText();

// Reads a regular file whole, at most packs::kPackMaxBytes and one more byte, so an oversized
// file is refused by the pack reader without being read through. A pipe, a device or a folder is
// refused at once, without waiting for what it might bring.
std::optional<std::string> ReadPackFile(const std::string& path, std::string& error);

// What main does next: exit with `exitStatus` or, when it is empty, play `bank` as its pack's
// `settings` ask (the command line's options go before them); `options.packKey` keys the best
// scores.
struct Launch {
  std::optional<int> exitStatus;
  std::vector<questions::QuestionRecord> bank;
  game::GameOptions options;
  packs::PackSettings settings;
  std::string packTitle;  // the pack's own title (packs::PackTitle), empty for none
};

// "THE QUELB TRIVIA", or "THE QUELB TRIVIA — Chess" for a pack with a title.
std::string WindowTitle(const std::string& packTitle);

// Writes the score the game ended with as one line to `out`; returns the exit status: 1 with a
// line on `err` when the line could not be written in full, else `status`.
int WriteFinalScore(const game::FinalScore& score, int status, std::ostream& out,
                    std::ostream& err);

// Carries out everything that needs no display; the messages go to `out` and `err`. What cannot
// be written to `out` in full is a failure (exit status 1, a line on `err`).
Launch PrepareLaunch(std::span<const std::string_view> arguments, std::ostream& out,
                     std::ostream& err);

}  // namespace quelb::programs::desktop

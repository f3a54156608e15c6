// Parsing the command line and the work done before any window opens.
#include "game/command_line.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "questions/question_pack.h"

namespace quelb::game {

namespace {

// Turns the command line into either a finished run with an exit status or the settings for a
// game. PrepareLaunch drives it: ParseCommandLine reduces the arguments to one command plus play
// options, and for the two pack commands ReadPackFile loads the bytes that questions::ReadPack
// then judges. Failures travel as text in an error string and are printed only in PrepareLaunch,
// so the parsing and reading helpers write to no stream.
constexpr int kUsageStatus = 2;  // a bad command line or a broken pack

// Both "--option VALUE" and "--option=VALUE".
bool TakeValue(std::span<const std::string_view> arguments, size_t& i, std::string_view option,
               std::string& value, std::string& error) {
  // On success `i` rests on the last argument used, so the caller's loop steps past a separate
  // value instead of parsing it as an option.
  const std::string_view argument = arguments[i];
  // The size test comes first because it keeps the index of '=' in range. For "--check=a", size 9
  // exceeds 7 and argument[7] is '=', so the value starts at 8 and is "a".
  if (argument.size() > option.size() && argument.starts_with(option) &&
      argument[option.size()] == '=') {
    value = argument.substr(option.size() + 1);
  } else if (i + 1 < arguments.size()) {
    value = arguments[++i];
  } else {
    error = "option " + std::string(option) + " needs a pack file";
    return false;
  }
  // Catches both "--check=" and an empty argument after "--check".
  if (value.empty()) {
    error = "option " + std::string(option) + " needs a pack file";
    return false;
  }
  return true;
}

// A longer word that merely begins with the option, such as "--checked", is no match and ends up
// as an unknown option.
bool IsOption(std::string_view argument, std::string_view option) {
  return argument == option || (argument.starts_with(option) && argument.size() > option.size() &&
                                argument[option.size()] == '=');
}

}  // namespace

// Stops at the first error. The two play switches use `continue`, so they combine with any command
// and may repeat; the others count as commands, of which one is allowed.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  bool commandGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    Command command = Command::kError;
    if (argument == "--reduce-flashing") {
      line.options.reduceFlashing = true;
      continue;
    }
    if (argument == "--show-answers") {
      line.options.showAnswers = true;
      continue;
    }
    if (IsOption(argument, "--questions")) {
      command = Command::kPlayPack;
      if (!TakeValue(arguments, i, "--questions", line.packPath, line.error)) break;
    } else if (IsOption(argument, "--check")) {
      command = Command::kCheckPack;
      if (!TakeValue(arguments, i, "--check", line.packPath, line.error)) break;
    } else if (argument == "--export-questions") {
      command = Command::kExportQuestions;
    } else if (argument == "--help" || argument == "-h") {
      command = Command::kHelp;
    } else if (argument == "--version") {
      // Must follow the known options, since it matches whatever else starts with a dash.
      command = Command::kVersion;
    } else if (argument.starts_with("-")) {
      line.error = "unknown option " + std::string(argument);
      break;
    } else {
      line.error = "unexpected argument " + std::string(argument);
      break;
    }
    if (commandGiven) {
      line.error = "give one option at a time";
      break;
    }
    commandGiven = true;
    line.command = command;
  }
  // An error overrides a command accepted earlier: "--check a --help" stores kCheckPack first,
  // then ends as kError with no path.
  if (!line.error.empty()) {
    line.command = Command::kError;
    line.packPath.clear();
  }
  return line;
}

std::string UsageText() {
  return "usage: quelb [--reduce-flashing] [--show-answers] [--questions PACK]\n"
         "       quelb [--check PACK | --export-questions | --help | --version]\n"
         "  (no option)          play the built-in questions\n"
         "  --questions PACK     play the questions of the pack file PACK\n"
         "  --reduce-flashing    the flash after an answer changes colour at most 3 times a "
         "second\n"
         "  --show-answers       show the right answer after a wrong one\n"
         "  --check PACK         check PACK and list every problem (exit status 0: no problems)\n"
         "  --export-questions   write the built-in questions as a pack to standard output\n"
         "  --help               show this help\n"
         "  --version            show the version\n";
}

std::optional<std::string> ReadPackFile(const std::string& path, std::string& error) {
  std::error_code code;
  // The overload with an error code does not throw. For a missing path it returns false, and the
  // open below reports the reason.
  if (std::filesystem::is_directory(path, code)) {
    error = "cannot read " + path + ": it is a directory";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    code = std::error_code(errno, std::generic_category());
    error = "cannot read " + path + ": " + code.message();
    return std::nullopt;
  }
  // Never more than one byte past the limit, whatever the file claims or grows to.
  std::string bytes(questions::kPackMaxBytes + 1, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer sets the end and fail bits, which is the normal case; only the
  // bad bit means a read error.
  if (file.bad()) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  // Cuts off the unused zero bytes. A file over the limit keeps kPackMaxBytes + 1 bytes, so its
  // size still differs from one exactly at the limit.
  bytes.resize(static_cast<size_t>(file.gcount()));
  bytes.shrink_to_fit();
  return bytes;
}

// An empty status in the result means the game should start; a number means the program is done
// and exits with it.
Launch PrepareLaunch(std::span<const std::string_view> arguments, std::ostream& out,
                     std::ostream& err) {
  const CommandLine line = ParseCommandLine(arguments);
  switch (line.command) {
    case Command::kPlay:
      return {std::nullopt, {}, line.options};
    case Command::kError:
      err << "quelb: " << line.error << "\n" << UsageText();
      return {kUsageStatus, {}, {}};
    case Command::kHelp:
      out << UsageText();
      return {0, {}, {}};
    case Command::kVersion:
      out << "quelb " << QUELB_VERSION << "\n";
      return {0, {}, {}};
    case Command::kExportQuestions:
      out << questions::ExportPack(questions::BuiltInRecords());
      return {0, {}, {}};
    case Command::kPlayPack:
    case Command::kCheckPack:
      break;
  }
  std::string error;
  const std::optional<std::string> bytes = ReadPackFile(line.packPath, error);
  if (!bytes) {
    err << "quelb: " << error << "\n" << UsageText();
    return {kUsageStatus, {}, {}};
  }
  questions::PackResult pack = questions::ReadPack(*bytes);
  if (!pack.Good()) {
    err << questions::FormatProblems(pack, line.packPath);
    // The list may leave some problems out, so the total adds both: 20 listed and 5 unlisted give
    // "25 problems".
    const size_t count = pack.problems.size() + pack.unlistedProblems;
    err << line.packPath << ": " << count << (count == 1 ? " problem" : " problems")
        << (line.command == Command::kPlayPack ? "; the game was not started" : "") << "\n";
    return {kUsageStatus, {}, {}};
  }
  // Checking and playing share the reading and judging above, so both accept the same packs.
  if (line.command == Command::kCheckPack) {
    const size_t count = pack.records.size();
    out << line.packPath << ": " << count << (count == 1 ? " question" : " questions")
        << ", no problems\n";
    return {0, {}, {}};
  }
  return {std::nullopt, questions::BankOfPack(std::move(pack.records)), line.options};
}

}  // namespace quelb::game

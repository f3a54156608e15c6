// Parsing the command line and the work done before any window opens.
#include "programs/desktop/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "packs/pack_reader.h"
#include "packs/pack_report.h"
#include "packs/pack_writer.h"
#include "runtime/escapes.h"
#include "screen/end_screen.h"

namespace quelb::programs::desktop {

namespace {

// Turns the program's arguments into either an exit status or a game ready to play, and later
// writes the final score. Parsing touches no file: `ParseCommandLine` yields a command, shared
// options and perhaps a pack path, and `PrepareLaunch` acts on them, reading a pack through
// `ReadPackFile` where the command names one. Output meant for `out` ends in `Delivered`, which
// turns a failed write into status 1. That check reads `errno`, so its callers clear `errno`
// before they write.
constexpr int kUsageStatus = 2;         // a bad command line or a broken pack
constexpr int kOutputFailedStatus = 1;  // what was asked for could not be written

std::string ErrnoText(int code) {
  return std::error_code(code, std::generic_category()).message();
}

// A file descriptor, closed when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  // Copying is deleted because two owners of one number would close it twice, the second time
  // perhaps hitting a file opened since.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    // A failed open leaves a negative number here, which must not be closed.
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

// What went to `out` is a failure unless all of it reached its file: a full disk, a closed
// standard output and a pipe whose reader has gone each end the program with a one-line message.
int Delivered(std::ostream& out, std::ostream& err) {
  // Buffered text can fail as late as this flush. An earlier failed write is caught too, since the
  // stream keeps its failed state until someone clears it.
  out.flush();
  if (out) return 0;
  // Saved before anything is written to `err`, which could change `errno`. Zero means no reason is
  // known, and the message then ends without one.
  const int code = errno;
  err << "quelb: cannot write to standard output" << (code != 0 ? ": " + ErrnoText(code) : "")
      << "\n";
  return kOutputFailedStatus;
}

// Both "--option VALUE" and "--option=VALUE"; in "--option -- VALUE" the "--" ends the options
// (`optionsEnded`) and VALUE is taken as it stands, even where it starts with "-".
bool TakeValue(std::span<const std::string_view> arguments, size_t& i, std::string_view option,
               std::string& value, bool& optionsEnded, std::string& error) {
  const std::string_view argument = arguments[i];
  // The "=" must come right after the option's name: with "--check=a.pack" the value starts at
  // index 8 and is "a.pack". "--check=" leaves it empty and is refused below.
  if (argument.size() > option.size() && argument.starts_with(option) &&
      argument[option.size()] == '=') {
    value = argument.substr(option.size() + 1);
  } else {
    // For "--check -- -a.pack", `i` moves to "--" here and to "-a.pack" below, so the caller's
    // loop goes on after the value.
    if (i + 1 < arguments.size() && arguments[i + 1] == "--") {
      optionsEnded = true;
      ++i;
    }
    // Whatever comes next is the value, even "--help". With nothing left, `value` keeps what it
    // held: after "a.pack --check" that is "a.pack", and the caller then refuses the second
    // command.
    if (i + 1 < arguments.size()) value = arguments[++i];
  }
  if (value.empty()) {
    error = "option " + std::string(option) + " needs a pack file";
    return false;
  }
  return true;
}

// "--round N" or "--round=N", N from 1 to the most questions a pack may hold.
bool TakeRound(std::span<const std::string_view> arguments, size_t& i, int& roundLength,
               std::string& error) {
  const std::string_view argument = arguments[i];
  std::string_view value;
  // "--round" is 7 characters long, so "=" stands at index 7 and the number starts at 8:
  // "--round=10" gives "10".
  if (argument.size() > 8 && argument[7] == '=') {
    value = argument.substr(8);
  } else if (argument == "--round" && i + 1 < arguments.size()) {
    value = arguments[++i];
  }
  // Five digits at most keep `std::stoi` within an int, so it cannot throw. Signs, blanks and
  // letters are refused as well.
  const bool digits = !value.empty() && value.size() <= 5 &&
                      value.find_first_not_of("0123456789") == std::string_view::npos;
  // Text that is no number becomes 0, which the range test below refuses along with a typed 0.
  const int length = digits ? std::stoi(std::string(value)) : 0;
  if (length < 1 || static_cast<size_t>(length) > packs::kPackMaxQuestions) {
    error = "option --round needs a number of questions from 1 to " +
            std::to_string(packs::kPackMaxQuestions) +
            (value.empty() ? "" : ", not " + runtime::EscapeUnprintable(value));
    return false;
  }
  roundLength = length;
  return true;
}

// True for "--check" and "--check=a.pack" but not for "--checker", which ends up as an unknown
// option.
bool IsOption(std::string_view argument, std::string_view option) {
  return argument == option || (argument.starts_with(option) && argument.size() > option.size() &&
                                argument[option.size()] == '=');
}

}  // namespace

// Stops at the first mistake and reports that one. The game's options may stand anywhere before
// "--" and may be repeated, the last --round winning, while at most one command or pack file is
// accepted.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  bool commandGiven = false;
  bool optionsEnded = false;  // after "--", every argument is a pack file
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    Command command = Command::kError;
    // A second "--" does not match here and is taken as a pack file's name.
    if (argument == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !argument.starts_with("-")) {
      // A pack file on its own is played, as if after --questions.
      if (argument.empty()) {
        line.error = "the pack file's name is empty";
        break;
      }
      // "--check a.pack b.pack" ends here, naming b.pack. A command that follows a pack file is
      // caught after the chain instead.
      if (commandGiven) {
        line.error = "unexpected argument " + runtime::EscapeUnprintable(argument);
        break;
      }
      command = Command::kPlayPack;
      line.packPath = argument;
    } else if (argument == "--reduce-flashing") {
      line.options.reduceFlashing = true;
      // Options that go with any command skip the one-command test below by continuing with the
      // loop.
      continue;
    } else if (argument == "--show-answers") {
      line.options.showAnswers = true;
      continue;
    } else if (argument == "--shuffle-options") {
      line.options.shuffleOptions = true;
      continue;
    } else if (IsOption(argument, "--round")) {
      if (!TakeRound(arguments, i, line.options.roundLength, line.error)) break;
      continue;
    } else if (IsOption(argument, "--questions")) {
      command = Command::kPlayPack;
      if (!TakeValue(arguments, i, "--questions", line.packPath, optionsEnded, line.error)) {
        break;
      }
    } else if (IsOption(argument, "--check")) {
      command = Command::kCheckPack;
      if (!TakeValue(arguments, i, "--check", line.packPath, optionsEnded, line.error)) break;
    } else if (argument == "--export-questions") {
      command = Command::kExportQuestions;
    } else if (argument == "--help" || argument == "-h") {
      command = Command::kHelp;
    } else if (argument == "--version") {
      command = Command::kVersion;
    } else {
      line.error = "unknown option " + runtime::EscapeUnprintable(argument);
      break;
    }
    // Reached by the branches that chose a command; a second one, even the same again, is an
    // error.
    if (commandGiven) {
      line.error = "give one option at a time";
      break;
    }
    commandGiven = true;
    line.command = command;
  }
  if (!line.error.empty()) {
    // An earlier argument may already have set a command: "--version --bogus" must not print the
    // version.
    line.command = Command::kError;
    line.packPath.clear();
  }
  return line;
}

// Printed on `out` for --help, and on `err` after the message for a bad command line or an
// unreadable pack.
std::string UsageText() {
  return "usage: quelb [--reduce-flashing] [--show-answers] [--shuffle-options] [--round N]\n"
         "             [[--questions] PACK]\n"
         "       quelb [--check PACK | --export-questions | --help | --version]\n"
         "  (no option)          play the built-in questions\n"
         "  [--questions] PACK   play the questions of the pack file PACK\n"
         "  --reduce-flashing    the flash after an answer changes colour at most 3 times a "
         "second\n"
         "  --show-answers       show the right answer after a wrong one\n"
         "  --shuffle-options    show the options of a question in a new order each time\n"
         "  --round N            play rounds of N questions, each ending with the score and\n"
         "                       the best one so far (kept in $XDG_STATE_HOME/quelb/)\n"
         "  --check PACK         check PACK, list every problem and note (status 0: no problems)\n"
         "  --export-questions   write the built-in questions as a pack to standard output\n"
         "  --help               show this help\n"
         "  --version            show the version\n";
}

std::optional<std::string> ReadPackFile(const std::string& path, std::string& error) {
  const std::string shown = runtime::EscapeUnprintable(path);
  // Opened without waiting: a pipe with no writer would otherwise hold the program for ever.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  // The open descriptor is examined, not the path, so the file whose kind is checked is the one
  // read below, even if the path is replaced meanwhile.
  if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0) {
    error = "cannot read " + shown + ": " + ErrnoText(errno);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    const char* kind = S_ISDIR(status.st_mode)    ? "a directory"
                       : S_ISFIFO(status.st_mode) ? "a pipe, not a file"
                       : S_ISSOCK(status.st_mode) ? "a socket, not a file"
                                                  : "a device, not a file";
    error = "cannot read " + shown + ": it is " + kind;
    return std::nullopt;
  }
  // Never more than one byte past the limit, whatever the file claims or grows to.
  std::string bytes(packs::kPackMaxBytes + 1, '\0');
  size_t size = 0;
  // A read may bring fewer bytes than asked for, so it is repeated until the file ends or the
  // buffer is full. A signal's interruption is no failure.
  while (size < bytes.size()) {
    const ssize_t got = ::read(file.Get(), bytes.data() + size, bytes.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read " + shown + ": " + ErrnoText(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    size += static_cast<size_t>(got);
  }
  // An oversized file is no error here: it comes back as `kPackMaxBytes + 1` bytes, one more than
  // a pack may have.
  bytes.resize(size);
  bytes.shrink_to_fit();
  return bytes;
}

Launch PrepareLaunch(std::span<const std::string_view> arguments, std::ostream& out,
                     std::ostream& err) {
  const CommandLine line = ParseCommandLine(arguments);
  // `errno` belongs to each thread, so this also holds when the work runs beside the window's
  // opening.
  errno = 0;  // a failed write's reason is then its own
  switch (line.command) {
    case Command::kPlay: {
      game::GameOptions options = line.options;
      options.packKey = game::PackKey("", questions::BuiltInRecords());
      // The empty bank tells the caller to play the built-in questions.
      return {std::nullopt, {}, options, {}, {}};
    }
    case Command::kError:
      err << "quelb: " << line.error << "\n" << UsageText();
      return {kUsageStatus, {}, {}, {}, {}};
    case Command::kHelp:
      out << UsageText();
      return {Delivered(out, err), {}, {}, {}, {}};
    case Command::kVersion:
      out << "quelb " << QUELB_VERSION << "\n";
      return {Delivered(out, err), {}, {}, {}, {}};
    case Command::kExportQuestions:
      out << packs::ExportPack(questions::BuiltInRecords(), questions::BuiltInAnswerChecks());
      return {Delivered(out, err), {}, {}, {}, {}};
    case Command::kPlayPack:
    case Command::kCheckPack:
      break;
  }
  std::string error;
  const std::optional<std::string> bytes = ReadPackFile(line.packPath, error);
  if (!bytes) {
    err << "quelb: " << error << "\n" << UsageText();
    return {kUsageStatus, {}, {}, {}, {}};
  }
  const bool checking = line.command == Command::kCheckPack;
  // Notes are for the pack's author: only --check looks for them.
  packs::PackResult pack =
      packs::ReadPack(*bytes, checking ? packs::PackNotes::kFind : packs::PackNotes::kSkip);
  const std::string shown = runtime::EscapeUnprintable(line.packPath);
  // Counts the notes that are not listed too, so the total can exceed the lines shown.
  const size_t noteCount = pack.notes.size() + pack.unlistedNotes;
  const std::string notes =
      noteCount == 0 ? ""
                     : ", " + std::to_string(noteCount) + (noteCount == 1 ? " note" : " notes");
  // A broken pack gives status 2 whether checked or played, with everything on `err`. Three
  // problems and one note end in "a.pack: 3 problems, 1 note", and a refused game adds that it was
  // not started.
  if (!pack.Good()) {
    err << packs::FormatProblems(pack, line.packPath);
    err << packs::FormatNotes(pack, line.packPath);
    const size_t count = pack.problems.size() + pack.unlistedProblems;
    err << shown << ": " << count << (count == 1 ? " problem" : " problems") << notes
        << (checking ? "" : "; the game was not started") << "\n";
    return {kUsageStatus, {}, {}, {}, {}};
  }
  if (checking) {
    // Reading the file and the pack may have left an old code behind, which a failed write would
    // otherwise report as its reason.
    errno = 0;
    out << packs::FormatNotes(pack, line.packPath);
    const size_t count = pack.records.size();
    out << shown << ": " << count << (count == 1 ? " question" : " questions") << ", no problems"
        << notes << "\n";
    return {Delivered(out, err), {}, {}, {}, {}};
  }
  game::GameOptions options = line.options;
  std::string title = packs::PackTitle(*bytes);
  // The key must be made before the records are moved into the bank below.
  options.packKey = game::PackKey(title, pack.records);
  return {std::nullopt, packs::BankOfPack(std::move(pack.records)), options, pack.settings,
          std::move(title)};
}

std::string WindowTitle(const std::string& packTitle) {
  const std::string game = "THE QUELB TRIVIA";
  // The title is the pack's own text, so its unprintable characters are shown as escapes.
  return packTitle.empty() ? game : game + " \u2014 " + runtime::EscapeUnprintable(packTitle);
}

int WriteFinalScore(const game::FinalScore& score, int status, std::ostream& out,
                    std::ostream& err) {
  // The game that has just ended may have left any code in `errno`.
  errno = 0;
  out << screen::FinalScoreLine(score.correctCount, score.answeredCount) << "\n";
  const int delivered = Delivered(out, err);
  // A score that could not be written outweighs the game's own status.
  return delivered != 0 ? delivered : status;
}

}  // namespace quelb::programs::desktop

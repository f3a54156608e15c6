// The best scores' file: read whole, the table changed, and written to a new file in the same
// folder that then replaces the old one, so a crash or a full disk never leaves half a store.
#include "programs/desktop/best_scores_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include "runtime/escapes.h"

namespace quelb::programs::desktop {

namespace {

constexpr size_t kStoreMaxBytes = 1024 * 1024;  // far beyond any player's packs

std::string ErrnoText(int code) {
  return std::error_code(code, std::generic_category()).message();
}

// Creates each missing folder of `path` up to its last "/" (mode 0700, as the XDG rules ask).
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// The file's bytes; an absent file reads as nothing, with `absent` set.
std::optional<std::string> ReadWhole(const std::string& path, bool& absent, int& code) {
  absent = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    code = errno;
    absent = code == ENOENT;
    return absent ? std::optional<std::string>("") : std::nullopt;
  }
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      code = errno;
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    if (bytes.size() > kStoreMaxBytes) break;
  }
  ::close(fd);
  return bytes;
}

// Writes `text` to a new file beside `path` and renames it over `path`; errno says why not.
bool ReplaceAtomically(const std::string& path, const std::string& text) {
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t put = ::write(fd, text.data() + written, text.size() - written);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    written += static_cast<size_t>(put);
  }
  const bool whole = written == text.size() && ::fsync(fd) == 0;
  const int code = errno;
  const bool closed = ::close(fd) == 0;
  if (!whole || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int failure = whole && closed ? errno : code;
    ::unlink(temporary.c_str());
    errno = failure;
    return false;
  }
  return true;
}

}  // namespace

std::string BestScoresPath(const char* xdgStateHome, const char* home) {
  // A relative XDG_STATE_HOME is to be ignored, as the XDG rules say.
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/') {
    return std::string(xdgStateHome) + "/quelb/best-scores";
  }
  if (home != nullptr && home[0] == '/')
    return std::string(home) + "/.local/state/quelb/best-scores";
  return {};
}

std::nullopt_t BestScoresFile::NotKept(const std::string& why) {
  if (!told_) {
    told_ = true;
    err_ << "quelb: best scores are not kept: " << why << "\n" << std::flush;
  }
  return std::nullopt;
}

std::optional<game::RoundScore> BestScoresFile::Keep(const std::string& packKey, int roundLength,
                                                     const game::RoundScore& score) {
  if (path_.empty()) return NotKept("there is no home folder (HOME) to keep them in");
  const std::string shown = runtime::EscapeUnprintable(path_);
  bool absent = false;
  int code = 0;
  const std::optional<std::string> bytes = ReadWhole(path_, absent, code);
  if (!bytes) return NotKept("cannot read " + shown + ": " + ErrnoText(code));
  game::BestScoreTable table;
  if (!absent) {
    int badLine = 0;
    std::optional<game::BestScoreTable> read = game::ParseBestScores(*bytes, badLine);
    // A damaged store is left as it is, for its owner to look at.
    if (!read) return NotKept(shown + " is damaged at line " + std::to_string(badLine));
    table = std::move(*read);
  }
  const game::RoundScore best = game::KeepIn(table, packKey, roundLength, score);
  if (!MakeFolders(path_) || !ReplaceAtomically(path_, game::FormatBestScores(table))) {
    return NotKept("cannot write " + shown + ": " + ErrnoText(errno));
  }
  return best;
}

}  // namespace quelb::programs::desktop

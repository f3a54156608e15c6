// The page's entry points for question packs: the file's bytes are copied into a buffer in the
// module's memory and checked there; a good pack ends the game in progress, and the next game,
// which starts at once, plays it. No C++ exception leaves these functions: one that would is
// reported as the pack's problem, and the game goes on with the questions it had.
#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "packs/pack_reader.h"
#include "programs/web/page_session.h"
#include "programs/web/question_packs.h"
#include "runtime/escapes.h"

namespace quelb::programs::web {

QuestionPacks& PageQuestions() {
  static QuestionPacks packs;
  return packs;
}

namespace {

// The file being opened, held only while it is checked, and its name.
std::string pack_bytes;
std::string pack_name;
// Set when the last open or check ended by an exception: its one problem, in the reader's form.
std::string failure;

// A pack being opened a slice at a time, with the name and the bytes it took from the buffers,
// which the editor's check may use meanwhile.
struct Opening {
  Opening(std::string openedName, std::string openedBytes)
      : name(std::move(openedName)),
        bytes(std::move(openedBytes)),
        reading(bytes, packs::PackNotes::kSkip) {}
  std::string name;
  std::string bytes;
  packs::PackReading reading;  // over `bytes`
};
std::unique_ptr<Opening> opening;

// Runs `check` (an open or a check, returning its result); an exception becomes the one problem
// of the pack `name`, and `refused` is returned. The buffer is freed either way.
template <typename Check>
int Guarded(std::string_view name, int refused, Check check) {
  using runtime::EscapeUnprintable;
  failure.clear();
  int result = refused;
  try {
    result = check();
  } catch (const std::bad_alloc&) {
    failure =
        EscapeUnprintable(name) + ":1:1: the pack is too large for the memory the page may use\n";
  } catch (const std::exception& error) {
    failure = EscapeUnprintable(name) + ":1:1: the pack could not be checked (" +
              EscapeUnprintable(error.what()) + ")\n";
  } catch (...) {
    failure = EscapeUnprintable(name) + ":1:1: the pack could not be checked\n";
  }
  std::string().swap(pack_bytes);
  return result;
}

void StartNewGame() {
  if (PageSession* session = PageSession::Instance()) session->RequestNewGame();
}

}  // namespace

}  // namespace quelb::programs::web

using quelb::programs::web::PageQuestions;

extern "C" {

// The page reads at most this many bytes of a file: one past the limit, so the reader refuses an
// oversized pack with its own message without the page reading it through.
EMSCRIPTEN_KEEPALIVE int quelb_pack_read_limit() {
  return static_cast<int>(quelb::packs::kPackMaxBytes + 1);
}

// Room for `size` bytes of a file (cut at the read limit), to be filled by the page; null when
// the memory cannot hold them.
EMSCRIPTEN_KEEPALIVE char* quelb_pack_buffer(int size) {
  using quelb::programs::web::pack_bytes;
  const int room = std::clamp(size, 0, quelb_pack_read_limit());
  try {
    pack_bytes.assign(static_cast<size_t>(room), '\0');
  } catch (const std::bad_alloc&) {
    std::string().swap(pack_bytes);
    return nullptr;
  }
  return pack_bytes.data();
}

// Room for the file's name, `size` bytes of UTF-8 (the page sends at most kPackNameMaxBytes).
EMSCRIPTEN_KEEPALIVE char* quelb_pack_name(int size) {
  using quelb::programs::web::pack_name;
  constexpr int kMostBytes = static_cast<int>(quelb::programs::web::kPackNameMaxBytes);
  try {
    pack_name.assign(static_cast<size_t>(std::clamp(size, 0, kMostBytes)), '\0');
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return pack_name.data();
}

// Begins to open the buffer as the named pack, to be read by quelb_pack_step a slice at a time;
// a pack begun before and not read to its end is forgotten. 0 when the memory cannot hold it
// (quelb_pack_problems says so).
EMSCRIPTEN_KEEPALIVE int quelb_pack_begin_open() {
  using quelb::programs::web::opening;
  using quelb::programs::web::pack_bytes;
  using quelb::programs::web::pack_name;
  opening.reset();
  const std::string name = pack_name;  // the pack's, also when it cannot be begun
  return quelb::programs::web::Guarded(name, 0, [] {
    opening = std::make_unique<quelb::programs::web::Opening>(std::move(pack_name),
                                                              std::move(pack_bytes));
    return 1;
  });
}

// Reads up to `lines` more lines of the pack being opened. Returns -1 while some are left; then
// the number of its questions when it is good (a new game with it starts at once), or 0 when it is
// not (quelb_pack_problems says why).
EMSCRIPTEN_KEEPALIVE int quelb_pack_step(int lines) {
  using quelb::programs::web::opening;
  const std::string name = opening ? opening->name : std::string();
  const int result = quelb::programs::web::Guarded(name, 0, [lines] {
    if (!opening) return 0;
    if (!opening->reading.Step(static_cast<size_t>(std::max(lines, 1)))) return -1;
    const bool good =
        PageQuestions().Open(opening->name, opening->bytes, opening->reading.Finish());
    if (!good) return 0;
    quelb::programs::web::StartNewGame();
    return static_cast<int>(PageQuestions().QuestionCount());
  });
  if (result != -1) opening.reset();
  return result;
}

// Checks the buffer as the named pack without opening it (the page's editor). Returns the number
// of its problems, listed by quelb_pack_problems; 0 when it is good.
EMSCRIPTEN_KEEPALIVE int quelb_pack_check() {
  using quelb::programs::web::pack_bytes;
  using quelb::programs::web::pack_name;
  return quelb::programs::web::Guarded(
      pack_name, 1, [] { return static_cast<int>(PageQuestions().Check(pack_name, pack_bytes)); });
}

// The number of questions of the last pack checked and found good.
EMSCRIPTEN_KEEPALIVE int quelb_pack_checked_questions() {
  return static_cast<int>(PageQuestions().CheckedQuestionCount());
}

// The last broken pack's problems, a "PACK:LINE:COLUMN: message" line each.
EMSCRIPTEN_KEEPALIVE const char* quelb_pack_problems() {
  using quelb::programs::web::failure;
  return failure.empty() ? PageQuestions().Problems().c_str() : failure.c_str();
}

// The last pack's notes, a "PACK:LINE:COLUMN: note: message" line each.
EMSCRIPTEN_KEEPALIVE const char* quelb_pack_notes() {
  using quelb::programs::web::failure;
  static const std::string none;
  return failure.empty() ? PageQuestions().Notes().c_str() : none.c_str();
}

// The own title of the pack last opened, escaped; empty when it has none.
EMSCRIPTEN_KEEPALIVE const char* quelb_pack_title() {
  return PageQuestions().Title().c_str();
}

// The own title of the pack last checked, escaped; empty when it has none.
EMSCRIPTEN_KEEPALIVE const char* quelb_pack_checked_title() {
  return PageQuestions().CheckedTitle().c_str();
}

// 1 when the pack last checked asks for the strict judge ("@judge strict"), else 0.
EMSCRIPTEN_KEEPALIVE int quelb_pack_checked_strict() {
  return PageQuestions().CheckedSettings().judge == quelb::answers::Judge::kStrict ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int quelb_pack_problem_count() {
  using quelb::programs::web::failure;
  return failure.empty() ? static_cast<int>(PageQuestions().ProblemCount()) : 1;
}

// Back to the built-in questions with a new game at once.
EMSCRIPTEN_KEEPALIVE void quelb_use_built_in() {
  PageQuestions().UseBuiltIn();
  quelb::programs::web::StartNewGame();
}

}  // extern "C"

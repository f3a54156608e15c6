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
std::string packBytes;
std::string packName;
// Set when the last open or check ended by an exception: its one problem, in the reader's form.
std::string failure;

// A pack being opened or checked a slice at a time, with the name and the bytes it took from the
// buffers, which the other may use meanwhile.
struct Reading {
  Reading(std::string readName, std::string readBytes, packs::PackNotes notes)
      : name(std::move(readName)), bytes(std::move(readBytes)), reading(bytes, notes) {}
  std::string name;
  std::string bytes;
  packs::PackReading reading;  // over `bytes`
};
std::unique_ptr<Reading> opening;   // opened to play: no notes looked for
std::unique_ptr<Reading> checking;  // the editor's check, notes and all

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
  std::string().swap(packBytes);
  return result;
}

void StartNewGame() {
  if (PageSession* session = PageSession::Instance()) session->RequestNewGame();
}

// Begins to read the buffers into `slot` (forgetting a reading begun there before); 0 when the
// memory cannot hold it.
int BeginReading(std::unique_ptr<Reading>& slot, packs::PackNotes notes) {
  slot.reset();
  const std::string name = packName;  // the pack's, also when it cannot be begun
  return Guarded(name, 0, [&slot, notes] {
    slot = std::make_unique<Reading>(std::move(packName), std::move(packBytes), notes);
    return 1;
  });
}

// Reads up to `lines` more lines in `slot`: -1 while some are left, then what `finish` (given
// the reading's name, bytes and result) returns, `refused` when that throws.
template <typename Finish>
int StepReading(std::unique_ptr<Reading>& slot, int lines, int refused, Finish finish) {
  const std::string name = slot ? slot->name : std::string();
  const int result = Guarded(name, refused, [&slot, lines, refused, finish] {
    if (!slot) return refused;
    if (!slot->reading.Step(static_cast<size_t>(std::max(lines, 1)))) return -1;
    return finish(*slot, slot->reading.Finish());
  });
  if (result != -1) slot.reset();
  return result;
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
  using quelb::programs::web::packBytes;
  const int room = std::clamp(size, 0, quelb_pack_read_limit());
  try {
    packBytes.assign(static_cast<size_t>(room), '\0');
  } catch (const std::bad_alloc&) {
    std::string().swap(packBytes);
    return nullptr;
  }
  return packBytes.data();
}

// Room for the file's name, `size` bytes of UTF-8 (the page sends at most kPackNameMaxBytes).
EMSCRIPTEN_KEEPALIVE char* quelb_pack_name(int size) {
  using quelb::programs::web::packName;
  constexpr int kMostBytes = static_cast<int>(quelb::programs::web::kPackNameMaxBytes);
  try {
    packName.assign(static_cast<size_t>(std::clamp(size, 0, kMostBytes)), '\0');
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return packName.data();
}

// Begins to open the buffer as the named pack, to be read by quelb_pack_step a slice at a time;
// a pack begun before and not read to its end is forgotten. 0 when the memory cannot hold it
// (quelb_pack_problems says so).
EMSCRIPTEN_KEEPALIVE int quelb_pack_begin_open() {
  return quelb::programs::web::BeginReading(quelb::programs::web::opening,
                                            quelb::packs::PackNotes::kSkip);
}

// Reads up to `lines` more lines of the pack being opened. Returns -1 while some are left; then
// the number of its questions when it is good (a new game with it starts at once), or 0 when it is
// not (quelb_pack_problems says why).
EMSCRIPTEN_KEEPALIVE int quelb_pack_step(int lines) {
  using quelb::programs::web::Reading;
  return quelb::programs::web::StepReading(
      quelb::programs::web::opening, lines, 0, [](Reading& reading, quelb::packs::PackResult pack) {
        if (!PageQuestions().Open(reading.name, reading.bytes, std::move(pack))) return 0;
        quelb::programs::web::StartNewGame();
        return static_cast<int>(PageQuestions().QuestionCount());
      });
}

// Begins to check the buffer as the named pack without opening it (the page's editor), to be
// read by quelb_pack_check_step a slice at a time, as quelb_pack_begin_open.
EMSCRIPTEN_KEEPALIVE int quelb_pack_begin_check() {
  return quelb::programs::web::BeginReading(quelb::programs::web::checking,
                                            quelb::packs::PackNotes::kFind);
}

// Reads up to `lines` more lines of the pack being checked. Returns -1 while some are left; then
// the number of its problems, listed by quelb_pack_problems; 0 when it is good.
EMSCRIPTEN_KEEPALIVE int quelb_pack_check_step(int lines) {
  using quelb::programs::web::Reading;
  return quelb::programs::web::StepReading(
      quelb::programs::web::checking, lines, 1,
      [](const Reading& reading, const quelb::packs::PackResult& pack) {
        return static_cast<int>(PageQuestions().Check(reading.name, reading.bytes, pack));
      });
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
  static const std::string kNone;
  return failure.empty() ? PageQuestions().Notes().c_str() : kNone.c_str();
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

// The page's entry points for question packs: the file's bytes are copied into a buffer in the
// module's memory and checked there; a good pack ends the game in progress, and the next game,
// which starts at once, plays it.
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "programs/web/question_packs.h"
#include "questions/question_pack.h"
#include "runtime/web/web_platform.h"

namespace quelb::runtime::web {

QuestionPacks& PageQuestions() {
  static QuestionPacks packs;
  return packs;
}

namespace {

// The file being opened, held only while it is checked, and its name.
std::string pack_bytes;
std::string pack_name;

void StartNewGame() {
  if (WebPlatform* platform = WebPlatform::Instance()) platform->RequestNewGame();
}

}  // namespace

}  // namespace quelb::runtime::web

using quelb::runtime::web::PageQuestions;

extern "C" {

// The page reads at most this many bytes of a file: one past the limit, so the reader refuses an
// oversized pack with its own message without the page reading it through.
EMSCRIPTEN_KEEPALIVE int quelb_pack_read_limit() {
  return static_cast<int>(quelb::questions::kPackMaxBytes + 1);
}

// Room for `size` bytes of a file (cut at the read limit), to be filled by the page.
EMSCRIPTEN_KEEPALIVE char* quelb_pack_buffer(int size) {
  using quelb::runtime::web::pack_bytes;
  const int room = std::clamp(size, 0, quelb_pack_read_limit());
  pack_bytes.assign(static_cast<size_t>(room), '\0');
  return pack_bytes.data();
}

// Room for the file's name, `size` bytes of UTF-8.
EMSCRIPTEN_KEEPALIVE char* quelb_pack_name(int size) {
  using quelb::runtime::web::pack_name;
  pack_name.assign(static_cast<size_t>(std::max(size, 0)), '\0');
  return pack_name.data();
}

// Checks the buffer as the named pack. Returns the number of its questions when it is good (a
// new game with it starts at once), or 0 when it is not (quelb_pack_problems says why).
EMSCRIPTEN_KEEPALIVE int quelb_pack_open() {
  using quelb::runtime::web::pack_bytes;
  using quelb::runtime::web::pack_name;
  const bool good = PageQuestions().Open(pack_name, pack_bytes);
  std::string().swap(pack_bytes);
  if (!good) return 0;
  quelb::runtime::web::StartNewGame();
  return static_cast<int>(PageQuestions().QuestionCount());
}

// The last broken pack's problems, a "PACK:LINE:COLUMN: message" line each.
EMSCRIPTEN_KEEPALIVE const char* quelb_pack_problems() {
  return PageQuestions().Problems().c_str();
}

EMSCRIPTEN_KEEPALIVE int quelb_pack_problem_count() {
  return static_cast<int>(PageQuestions().ProblemCount());
}

// Back to the built-in questions with a new game at once.
EMSCRIPTEN_KEEPALIVE void quelb_use_built_in() {
  PageQuestions().UseBuiltIn();
  quelb::runtime::web::StartNewGame();
}

}  // extern "C"

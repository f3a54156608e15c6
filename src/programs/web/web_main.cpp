// The game in a web page: plays the program over the browser backend; when it ends (Ctrl+Esc or
// the page's End game button) the page shows the ended state, and "Play again" starts a fresh game
// without reloading. Each game plays the questions chosen in the page (a pack, or the built-in
// ones); opening a pack ends the game in progress for a new one with it. The page sets the player's
// options (a calm flash, the right answer shown, shuffled options) at any time; the game reads
// them at every answer. A round the page asks for starts a new game; its best scores are kept in
// the page's local storage.
#include <emscripten.h>

#include <algorithm>
#include <span>
#include <string>

#include "game/best_scores.h"
#include "game/game.h"
#include "programs/web/page_session.h"
#include "programs/web/question_packs.h"
#include "runtime/web/web_platform.h"
#include "screen/end_screen.h"

extern "C" {
// library_page.js: the best scores' text in local storage into `size` bytes at `buffer`, returning
// the bytes it needs (-1: storage cannot be read); and writing it (0: it cannot be kept).
int quelb_best_scores_load(char* buffer, int size);
int quelb_best_scores_store(const char* text);
}

namespace {

quelb::game::GameOptions pageOptions;

// The best scores in the page's local storage, in the store's own text.
class PageBestScores final : public quelb::game::BestScores {
 public:
  std::optional<quelb::game::RoundScore> Keep(const std::string& packKey, int roundLength,
                                              const quelb::game::RoundScore& score) override {
    std::optional<quelb::game::BestScoreTable> table = Load();
    if (!table) return std::nullopt;
    const quelb::game::RoundScore best = quelb::game::KeepIn(*table, packKey, roundLength, score);
    if (quelb_best_scores_store(quelb::game::FormatBestScores(*table).c_str()) == 0) {
      return std::nullopt;
    }
    return best;
  }

  // The best of `packKey` at `roundLength`, if one is kept.
  std::optional<quelb::game::RoundScore> Best(const std::string& packKey, int roundLength) {
    const std::optional<quelb::game::BestScoreTable> table = Load();
    if (!table) return std::nullopt;
    const auto found = table->find({packKey, roundLength});
    if (found == table->end()) return std::nullopt;
    return found->second;
  }

 private:
  // Nothing stored yet is an empty table; storage that cannot be read, or a damaged text, none.
  static std::optional<quelb::game::BestScoreTable> Load() {
    const int length = quelb_best_scores_load(nullptr, 0);
    if (length < 0) return std::nullopt;
    std::string stored(static_cast<size_t>(length) + 1, '\0');
    if (quelb_best_scores_load(stored.data(), length + 1) != length) return std::nullopt;
    stored.resize(static_cast<size_t>(length));
    if (stored.empty()) return quelb::game::BestScoreTable{};
    int badLine = 0;
    return quelb::game::ParseBestScores(stored, badLine);
  }
};

PageBestScores pageBestScores;

// The round the game now playing asks: the page's, else its pack's, as long as the pack at most.
int PlayingRoundLength() {
  const quelb::programs::web::QuestionPacks& packs = quelb::programs::web::PageQuestions();
  const int asked =
      pageOptions.roundLength > 0 ? pageOptions.roundLength : packs.PlayingSettings().round;
  return asked > 0 ? std::min(asked, packs.PlayingQuestionCount()) : 0;
}

}  // namespace

extern "C" {

// The system asks for reduced motion: the flash after an answer changes colour three times.
EMSCRIPTEN_KEEPALIVE void quelb_set_reduce_flashing(int on) {
  pageOptions.reduceFlashing = on != 0;
}

// "Show the right answer after a wrong one".
EMSCRIPTEN_KEEPALIVE void quelb_set_show_answers(int on) {
  pageOptions.showAnswers = on != 0;
}

// The next game starts with its sound on (a new pack after a game whose sound was on) or off.
EMSCRIPTEN_KEEPALIVE void quelb_set_sound_at_start(int on) {
  pageOptions.soundOnAtStart = on != 0;
}

// "Shuffle options".
EMSCRIPTEN_KEEPALIVE void quelb_set_shuffle_options(int on) {
  pageOptions.shuffleOptions = on != 0;
}

// The page's Round: questions in a round, 0 for the pack's own choice (none: endless). A change
// starts a new game with it.
EMSCRIPTEN_KEEPALIVE void quelb_set_round(int length) {
  const int kept = std::clamp(length, 0, 10'000);
  if (kept == pageOptions.roundLength) return;
  pageOptions.roundLength = kept;
  if (quelb::programs::web::PageSession* session = quelb::programs::web::PageSession::Instance()) {
    session->RequestNewGame();
  }
}

// The round the game plays (0: none), and the best score kept for it and its pack as the end
// screen writes it ("Best: 7 out of 10 (70%)"); empty when there is none.
EMSCRIPTEN_KEEPALIVE int quelb_round_length() {
  return PlayingRoundLength();
}

EMSCRIPTEN_KEEPALIVE const char* quelb_best_score() {
  static std::string text;
  text.clear();
  const int length = PlayingRoundLength();
  if (length == 0) return text.c_str();
  const std::optional<quelb::game::RoundScore> best =
      pageBestScores.Best(quelb::programs::web::PageQuestions().PlayingKey(), length);
  if (best) text = quelb::screen::BestScoreText(best->correct, best->answered);
  return text.c_str();
}

}  // extern "C"

int main() {
  quelb::runtime::WebPlatform platform;
  quelb::programs::web::PageSession session(platform);
  for (;;) {
    quelb::programs::web::QuestionPacks& packs = quelb::programs::web::PageQuestions();
    const std::span<const quelb::questions::QuestionRecord> bank = packs.BankForNewGame();
    pageOptions.bestScores = &pageBestScores;
    pageOptions.packKey = packs.PlayingKey();
    quelb::game::FinalScore finalScore;
    quelb::game::PlayProgram(
        platform, [&](const auto& announcement) { platform.Announce(announcement); }, bank,
        pageOptions, packs.PlayingSettings(), &finalScore);
    session.WaitForPlayAgain(finalScore);
  }
}

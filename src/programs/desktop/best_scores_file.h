// The desktop's best scores: a file in the player's state folder ($XDG_STATE_HOME/quelb/, else
// ~/.local/state/quelb/), read at every round's end and replaced atomically.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "game/best_scores.h"

namespace quelb::programs::desktop {

// The store's file from the environment's values (null: unset): empty when there is no home.
std::string BestScoresPath(const char* xdgStateHome, const char* home);

class BestScoresFile final : public game::BestScores {
 public:
  // `path` as BestScoresPath gives it; what goes wrong is said once on `err`.
  BestScoresFile(std::string path, std::ostream& err) : path_(std::move(path)), err_(err) {}

  std::optional<game::RoundScore> Keep(const std::string& packKey, int roundLength,
                                       const game::RoundScore& score) override;

 private:
  // Says once that scores are not kept, and why; returns nothing.
  std::nullopt_t NotKept(const std::string& why);

  std::string path_;
  std::ostream& err_;
  bool told_ = false;
};

}  // namespace quelb::programs::desktop

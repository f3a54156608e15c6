// The best score of each pack and round length: how two scores compare, the store's text (one
// format for every backend) and a store kept in memory.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "questions/question_bank.h"

namespace quelb::game {

// A finished round: right answers out of the questions answered.
struct RoundScore {
  int correct = 0;
  int answered = 0;
  bool operator==(const RoundScore&) const = default;
};

// Whether `score` is better than `best`: more right answers, or as many out of fewer answered.
bool Beats(const RoundScore& score, const RoundScore& best);

// Where rounds' best scores are kept.
class BestScores {
 public:
  virtual ~BestScores() = default;
  // Counts `score` for the pack `packKey` in rounds of `roundLength` questions and returns the best
  // so far with it; nothing when the scores cannot be kept.
  virtual std::optional<RoundScore> Keep(const std::string& packKey, int roundLength,
                                         const RoundScore& score) = 0;
};

// Best scores by pack key and round length.
using BestScoreTable = std::map<std::pair<std::string, int>, RoundScore>;

// The table as the stores keep it: a heading line, then "LENGTH CORRECT ANSWERED KEY" a line.
std::string FormatBestScores(const BestScoreTable& table);
// The table read back; nothing when the text is not one that FormatBestScores writes (a damaged
// store), and `badLine` then says which line (from 1).
std::optional<BestScoreTable> ParseBestScores(std::string_view text, int& badLine);

// `score` counted in `table`; returns the best with it.
RoundScore KeepIn(BestScoreTable& table, const std::string& packKey, int roundLength,
                  const RoundScore& score);

// A pack's key in the stores: a hash of its questions' text (every item of every record, so an
// edited question is a new pack) and its title, "1f0c3a9b2d4e5f60 Chess".
std::string PackKey(std::string_view title, std::span<const questions::QuestionRecord> records);

// For the run only: the tests' store, and one that never fails.
class BestScoresInMemory final : public BestScores {
 public:
  std::optional<RoundScore> Keep(const std::string& packKey, int roundLength,
                                 const RoundScore& score) override {
    return KeepIn(table_, packKey, roundLength, score);
  }

 private:
  BestScoreTable table_;
};

}  // namespace quelb::game

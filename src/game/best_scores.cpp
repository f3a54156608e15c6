// The best scores' rules and their text: plain functions, no files.
#include "game/best_scores.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quelb::game {

namespace {

constexpr std::string_view kHeading = "quelb best scores 1";

// Reads a whole number and the blank after it from the front of `line`.
bool TakeNumber(std::string_view& line, int& value) {
  const char* end = line.data() + line.size();
  const auto [next, error] = std::from_chars(line.data(), end, value);
  if (error != std::errc{} || next == end || *next != ' ') return false;
  line.remove_prefix(static_cast<size_t>(next - line.data()) + 1);
  return true;
}

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

}  // namespace

bool Beats(const RoundScore& score, const RoundScore& best) {
  if (score.correct != best.correct) return score.correct > best.correct;
  return score.answered < best.answered;
}

std::string FormatBestScores(const BestScoreTable& table) {
  std::string text(kHeading);
  text += '\n';
  for (const auto& [key, score] : table) {
    text += std::to_string(key.second) + ' ' + std::to_string(score.correct) + ' ' +
            std::to_string(score.answered) + ' ' + key.first + '\n';
  }
  return text;
}

std::optional<BestScoreTable> ParseBestScores(std::string_view text, int& badLine) {
  BestScoreTable table;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    badLine = lineNumber;
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (lineNumber == 1) {
      if (line != kHeading) return std::nullopt;
      continue;
    }
    int length = 0;
    RoundScore score;
    if (!TakeNumber(line, length) || !TakeNumber(line, score.correct) ||
        !TakeNumber(line, score.answered)) {
      return std::nullopt;
    }
    if (length < 1 || score.correct < 0 || score.correct > score.answered ||
        score.answered > length || line.empty()) {
      return std::nullopt;
    }
    for (const char c : line) {
      if (IsControl(static_cast<unsigned char>(c))) return std::nullopt;
    }
    if (!table.emplace(std::pair{std::string(line), length}, score).second) return std::nullopt;
  }
  if (lineNumber == 0) {  // an empty store is a damaged one: the heading is always written
    badLine = 1;
    return std::nullopt;
  }
  badLine = 0;
  return table;
}

RoundScore KeepIn(BestScoreTable& table, const std::string& packKey, int roundLength,
                  const RoundScore& score) {
  const auto [place, added] = table.emplace(std::pair{packKey, roundLength}, score);
  if (!added && Beats(score, place->second)) place->second = score;
  return place->second;
}

std::string PackKey(std::string_view title, std::span<const questions::QuestionRecord> records) {
  // 64-bit FNV-1a over every item, each followed by a line feed, which no item holds.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  const auto add = [&hash](std::string_view item) {
    for (const char c : item) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3ULL;
    }
    hash ^= '\n';
    hash *= 0x100000001b3ULL;
  };
  for (const questions::QuestionRecord& record : records) {
    if (record.questionText == questions::kSentinelText) break;
    add(record.questionText);
    add(record.answer1);
    add(record.answer2);
    add(record.answer3);
    add(std::string(1, questions::KindDigit(record.kind)));  // the item as the bank writes it
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  std::string key(hex);
  if (title.empty()) return key;
  key += ' ';
  // The title on one line, as a store keeps it; copied whole and then mended in place, since a
  // title may be as long as its pack.
  const size_t titleStart = key.size();
  key += title;
  std::replace_if(
      key.begin() + static_cast<std::ptrdiff_t>(titleStart), key.end(),
      [](char c) { return IsControl(static_cast<unsigned char>(c)); }, ' ');
  return key;
}

}  // namespace quelb::game

// The lexer of the pack format: lines, their decoding and the marks that tell them apart.
#include "packs/pack_lines.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "runtime/unicode.h"
#include "runtime/utf8.h"

namespace quelb::packs {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The kind of line a mark at its start makes, with a blank after it.
std::optional<LineKind> MarkedKind(char32_t mark) {
  switch (mark) {
    case kAnswerMark:
      return LineKind::kAnswer;
    case kRightOptionMark:
      return LineKind::kRightOption;
    case kWrongOptionMark:
      return LineKind::kWrongOption;
    case kMustAcceptMark:
      return LineKind::kMustAccept;
    case kMustRefuseMark:
      return LineKind::kMustRefuse;
    default:
      return std::nullopt;
  }
}

}  // namespace

PackLines::PackLines(std::string_view bytes) : rest_(bytes) {
  if (rest_.starts_with(kByteOrderMark)) rest_.remove_prefix(kByteOrderMark.size());
}

std::optional<std::string_view> PackLines::Next() {
  if (rest_.empty()) return std::nullopt;
  ++lineNumber_;
  const size_t end = rest_.find('\n');
  std::string_view line = rest_.substr(0, end);
  rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

bool IsBlank(char32_t c) {
  return c == ' ' || c == '\t';
}

namespace {

void ReportMalformed(int lineNumber, int column, uint8_t byte, Problems& problems) {
  problems.Add(
      lineNumber, column,
      "malformed UTF-8 (byte 0x" + runtime::UpperHex(byte, 2) + "): save the pack as UTF-8 text");
}

}  // namespace

bool IsCommentLine(std::string_view bytes) {
  const size_t first = bytes.find_first_not_of(" \t");
  return first != std::string_view::npos && bytes[first] == kCommentMark;
}

LineReading::LineReading(int lineNumber, std::string_view bytes)
    : lineNumber_(lineNumber), comment_(IsCommentLine(bytes)), rest_(bytes) {
  if (!comment_) decoded_.reserve(bytes.size());
}

bool LineReading::CheckComment(size_t& budget, Problems& problems) {
  // An ASCII byte is a character of its own, never malformed: only the rest is decoded.
  for (; !rest_.empty() && budget > 0; ++column_, --budget) {
    if (static_cast<uint8_t>(rest_[0]) < 0x80) {
      rest_.remove_prefix(1);
      continue;
    }
    const runtime::DecodedCharacter decoded = runtime::DecodeUtf8(rest_);
    if (decoded.code == runtime::kMalformedUtf8) {
      ReportMalformed(lineNumber_, column_, static_cast<uint8_t>(rest_[0]), problems);
      rest_ = {};  // once a line
      break;
    }
    rest_.remove_prefix(decoded.length);
  }
  return rest_.empty();
}

bool LineReading::Read(size_t& budget, Problems& problems) {
  if (comment_) return CheckComment(budget, problems);
  while (!rest_.empty() && budget > 0) {
    // A run of ASCII, most of a pack, stands for itself.
    const size_t most = std::min(budget, rest_.size());
    size_t run = 0;
    while (run < most && static_cast<uint8_t>(rest_[run]) < 0x80) ++run;
    if (run > 0) {
      const size_t at = decoded_.size();
      decoded_.resize(at + run);
      std::copy(rest_.begin(), rest_.begin() + static_cast<std::ptrdiff_t>(run),
                decoded_.begin() + static_cast<std::ptrdiff_t>(at));
      rest_.remove_prefix(run);
      budget -= run;
      continue;
    }
    --budget;
    const runtime::DecodedCharacter decoded = runtime::DecodeUtf8(rest_);
    if (decoded.code == runtime::kMalformedUtf8 && !reported_) {
      ReportMalformed(lineNumber_, static_cast<int>(decoded_.size()) + 1,
                      static_cast<uint8_t>(rest_[0]), problems);
      reported_ = true;
    }
    // Below U+0300, where the combining marks begin, every character is in NFC and composes with
    // nothing before it: most lines are seen to be NFC by this look alone.
    needsNfc_ = needsNfc_ || decoded.code >= 0x300;
    decoded_.push_back(decoded.code);
    rest_.remove_prefix(decoded.length);
  }
  if (!rest_.empty()) return false;
  // Text is compared and shown in NFC: a letter and a combining accent become one character. A
  // stretch ends just before a character where the text may be cut.
  while (needsNfc_ && normalised_ < decoded_.size() && budget > 0) {
    const size_t most = budget / kLookedUpCharacterCost + 1;
    size_t end = normalised_ + std::min(most, decoded_.size() - normalised_);
    while (end < decoded_.size() && !runtime::NfcBoundaryBefore(decoded_[end])) ++end;
    budget -= std::min(budget, (end - normalised_) * kLookedUpCharacterCost);
    normal_ += runtime::ToNfc(std::u32string_view(decoded_).substr(normalised_, end - normalised_));
    normalised_ = end;
  }
  return !needsNfc_ || normalised_ == decoded_.size();
}

ClassifiedLine Classify(int lineNumber, std::u32string line) {
  size_t first = 0;
  while (first < line.size() && IsBlank(line[first])) ++first;
  size_t end = line.size();
  while (end > first && IsBlank(line[end - 1])) --end;
  ClassifiedLine classified;
  if (first == end) return classified;
  if (line[first] == kCommentMark) {
    classified.kind = LineKind::kComment;
    return classified;
  }
  if (line[first] == kSettingMark) {
    classified.kind = LineKind::kSetting;
    line.resize(end);
    line.erase(0, first + 1);
    classified.content = Segment{lineNumber, static_cast<int>(first) + 2, std::move(line),
                                 static_cast<int>(first) + 1};
    return classified;
  }
  classified.kind = LineKind::kQuestion;
  // A mark counts only when a blank or the end of the line follows it.
  const bool marked = first + 1 == end || IsBlank(line[first + 1]);
  const int markColumn = static_cast<int>(first) + 1;
  if (const std::optional<LineKind> kind = MarkedKind(line[first]); kind) {
    if (marked) {
      classified.kind = *kind;
      ++first;
      while (first < end && IsBlank(line[first])) ++first;
    } else {
      classified.unspacedKind = kind;
    }
  }
  line.resize(end);
  line.erase(0, first);
  classified.content =
      Segment{lineNumber, static_cast<int>(first) + 1, std::move(line), markColumn};
  return classified;
}

}  // namespace quelb::packs

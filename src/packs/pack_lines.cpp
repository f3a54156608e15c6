// The lexer of the pack format: lines, their decoding and the marks that tell them apart.
#include "packs/pack_lines.h"

#include <cstdint>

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

std::u32string DecodeLine(int lineNumber, std::string_view bytes, Problems& problems) {
  std::u32string line;
  line.reserve(bytes.size());
  bool reported = false;
  while (!bytes.empty()) {
    const runtime::DecodedCharacter decoded = runtime::DecodeUtf8(bytes);
    if (decoded.code == runtime::kMalformedUtf8 && !reported) {
      ReportMalformed(lineNumber, static_cast<int>(line.size()) + 1, static_cast<uint8_t>(bytes[0]),
                      problems);
      reported = true;
    }
    line.push_back(decoded.code);
    bytes.remove_prefix(decoded.length);
  }
  return line;
}

bool IsCommentLine(std::string_view bytes) {
  const size_t first = bytes.find_first_not_of(" \t");
  return first != std::string_view::npos && bytes[first] == kCommentMark;
}

void CheckCommentLine(int lineNumber, std::string_view bytes, Problems& problems) {
  // An ASCII byte is a character of its own, never malformed: only the rest is decoded.
  for (int column = 1; !bytes.empty(); ++column) {
    if (static_cast<uint8_t>(bytes[0]) < 0x80) {
      bytes.remove_prefix(1);
      continue;
    }
    const runtime::DecodedCharacter decoded = runtime::DecodeUtf8(bytes);
    if (decoded.code == runtime::kMalformedUtf8) {
      ReportMalformed(lineNumber, column, static_cast<uint8_t>(bytes[0]), problems);
      return;
    }
    bytes.remove_prefix(decoded.length);
  }
}

ClassifiedLine Classify(int lineNumber, const std::u32string& line) {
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
    classified.content =
        Segment{lineNumber, static_cast<int>(first) + 2, line.substr(first + 1, end - first - 1),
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
  classified.content =
      Segment{lineNumber, static_cast<int>(first) + 1, line.substr(first, end - first), markColumn};
  return classified;
}

}  // namespace quelb::packs

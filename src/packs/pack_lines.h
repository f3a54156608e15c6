// The lexer of the pack format: a pack's bytes as numbered lines (after an optional byte-order
// mark, LF or CRLF line ends), each decoded and told apart by the mark it starts with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "packs/pack_problems.h"

namespace quelb::packs {

inline constexpr char kAnswerMark = '=';
inline constexpr char kRightOptionMark = '*';
inline constexpr char kWrongOptionMark = '-';
inline constexpr char kMustAcceptMark = '+';
inline constexpr char kMustRefuseMark = '!';
inline constexpr char kCommentMark = '#';
inline constexpr char kSettingMark = '@';

// The lines of a pack's text, numbered from 1, each without its line end.
class PackLines {
 public:
  // The text is read after its byte-order mark, if it has one.
  explicit PackLines(std::string_view bytes);
  // What is still to be read: before the first line, the whole text after the mark.
  std::string_view Rest() const { return rest_; }
  // The next line without its LF or CRLF, or nothing past the last one; a line feed that ends the
  // text opens no further line.
  std::optional<std::string_view> Next();
  int LineNumber() const { return lineNumber_; }  // of the line Next gave last

 private:
  std::string_view rest_;
  int lineNumber_ = 0;
};

// A run of characters on one line of the file, starting at `column`.
struct Segment {
  int line = 0;
  int column = 0;
  std::u32string text;
  int markColumn = 0;  // where the mark of an answer, option, "+ " or "! " line stands
};

enum class LineKind {
  kBlank,
  kComment,
  kQuestion,
  kAnswer,
  kRightOption,
  kWrongOption,
  kMustAccept,
  kMustRefuse,
  kSetting,
};

struct ClassifiedLine {
  LineKind kind = LineKind::kBlank;
  // The text of a question, answer, option or setting line, without its mark.
  Segment content;
  // A question line that begins with a mark and no blank after it: the kind it would have with one.
  std::optional<LineKind> unspacedKind;
};

bool IsBlank(char32_t c);

// Whether the line is a comment: its first character other than a blank is the comment mark. Such
// a line is only checked for malformed UTF-8, as any line is; what it says is not read.
bool IsCommentLine(std::string_view bytes);

// What a character that is looked up in Unicode's tables (put in NFC, or shown other than as
// printable ASCII) takes of a step's budget: as much as this many characters that are not.
inline constexpr size_t kLookedUpCharacterCost = 16;

// One line of the file read a stretch at a time, so that a line as long as the pack can be read
// between other work: decoded (a malformed sequence is reported once per line, and stands in the
// text as runtime::kMalformedUtf8) and put in NFC, or, for a comment line, only checked for
// malformed UTF-8.
class LineReading {
 public:
  LineReading(int lineNumber, std::string_view bytes);
  // Reads up to `budget` more characters of the line, taking what it reads from the budget (a
  // stretch in NFC ends where the line may be cut, which can take a little more); true once the
  // line is read.
  bool Read(size_t& budget, Problems& problems);
  int LineNumber() const { return lineNumber_; }
  bool Comment() const { return comment_; }
  // The whole line's text in NFC, once read (nothing for a comment); the text moves out.
  std::u32string TakeText() { return std::move(needsNfc_ ? normal_ : decoded_); }

 private:
  bool CheckComment(size_t& budget, Problems& problems);

  int lineNumber_ = 0;
  bool comment_ = false;
  std::string_view rest_;  // the bytes not yet read
  int column_ = 1;         // of the next character
  bool reported_ = false;  // the line's malformed UTF-8
  std::u32string decoded_;
  bool needsNfc_ = false;  // a character at U+0300 or past: NFC may change the text
  size_t normalised_ = 0;  // decoded_'s characters before this are in normal_
  std::u32string normal_;
};

// What kind of line a decoded line is, by its first character after any blanks; its text moves
// into the content.
ClassifiedLine Classify(int lineNumber, std::u32string line);

}  // namespace quelb::packs

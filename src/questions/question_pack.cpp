// Reading and checking question packs, and writing a bank out as one. Every limit is the game's
// own: the question display's wrapping, the answer area the options must fit, the entry line's
// capacity, the characters its keys add and the articles the judge strips from what the player
// types; the texts a pack says must pass or fail are judged by the game's own judge.
#include "questions/question_pack.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "answers/feedback.h"
#include "answers/multiple_choice.h"
#include "answers/strict_judge.h"
#include "answers/typed_answer.h"
#include "runtime/game_text.h"
#include "runtime/runtime.h"
#include "runtime/unicode.h"
#include "runtime/utf8.h"
#include "screen/question_display.h"

namespace quelb::questions {

namespace {

using runtime::DecodedCharacter;
using runtime::DecodeUtf8;
// A code point that stands for a malformed UTF-8 sequence, already reported.
constexpr char32_t kMalformed = runtime::kMalformedUtf8;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kAnswerMark = '=';
constexpr char kRightOptionMark = '*';
constexpr char kWrongOptionMark = '-';
constexpr char kMustAcceptMark = '+';
constexpr char kMustRefuseMark = '!';
constexpr char kCommentMark = '#';
constexpr char kSettingMark = '@';
// CheckOptions reads three texts by index after testing this count, so it must stay equal to the
// number of answer fields in a record.
constexpr size_t kOptionCount = 3;
// Equal to the answer fields of a record, since CheckTypedAnswers pads the list to this size and
// then fills all three.
constexpr size_t kMaxAcceptedAnswers = 3;

constexpr char kHex[] = "0123456789ABCDEF";

// `code` in hexadecimal, at least `digits` digits.
std::string Hex(char32_t code, size_t digits) {
  std::string out;
  // Digits are taken from the low end and put in front. `digits` is a minimum that pads with
  // zeros: 0x41 with 4 digits gives "0041", while 0x1F600 keeps its five digits.
  for (char32_t rest = code; rest != 0 || out.size() < digits; rest >>= 4) {
    out.insert(out.begin(), kHex[rest & 0xF]);
  }
  return out;
}

// Gives, for example, U+0041 "A". The character itself is written as UTF-8, as the messages are.
std::string CodePointName(char32_t code) {
  std::string name = "U+" + Hex(code, 4);
  // Unprintable characters are named by number only.
  if (!IsUnprintable(code)) {
    name += " \"";
    runtime::AppendUtf8(name, code);
    name += '"';
  }
  return name;
}

using runtime::GameTextToUtf8;

// A run of characters on one line of the file, starting at `column`.
struct Segment {
  int line = 0;
  // Lines and columns count from 1, and a column is a decoded character, not a byte. The character
  // text[i] therefore stands at column + i, which the reports rely on.
  int column = 0;
  std::u32string text;
  int markColumn = 0;  // where the mark of an answer, option, "+ " or "! " line stands
};

// Picks the rules of ToCodePage: kQuestion adds the test of how the display shows a character,
// kTypedForm changes the wording, and the other two are treated alike.
enum class FieldKind { kQuestion, kAcceptedAnswer, kOption, kTypedForm };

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
  Segment content;  // the text of a question, answer or option line, without its mark
  // A question line that begins with a mark and no blank after it: the kind it would have with one.
  std::optional<LineKind> unspacedKind;
};

// Other Unicode spaces, such as U+00A0, count as text: they are not trimmed and do not make a mark
// count.
bool IsBlank(char32_t c) {
  return c == ' ' || c == '\t';
}

// Collects problems or notes, listing the first kPackMaxListedProblems and counting the rest.
class Problems {
 public:
  // Holds references to a list and a counter owned elsewhere, so they must outlive this object.
  // Two collectors on one PackResult, as in ReadPack and its PackReader, share one list and one
  // limit.
  Problems(std::vector<PackProblem>& listed, size_t& unlisted)
      : listed_(listed), unlisted_(unlisted) {}
  explicit Problems(PackResult& result) : Problems(result.problems, result.unlistedProblems) {}
  void Add(int line, int column, std::string message) {
    if (listed_.size() < kPackMaxListedProblems) {
      listed_.push_back({line, column, std::move(message)});
    } else {
      ++unlisted_;
    }
  }

 private:
  std::vector<PackProblem>& listed_;
  size_t& unlisted_;
};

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

// The segment as a game text (UTF-8), or nothing when a character cannot be shown; the first such
// character is reported, with a count of the others on the line. A combining mark that NFC left
// on its own is shown in a cell of its own, after its letter: `notes`, when given, say so.
std::optional<std::string> ToGameText(const Segment& segment, FieldKind kind, Problems& problems,
                                      Problems* notes = nullptr) {
  std::string out;
  int firstBad = -1;
  std::string firstMessage;
  int badCount = 0;
  bool markNoted = false;
  bool joinedNoted = false;
  for (size_t i = 0; i < segment.text.size(); ++i) {
    const char32_t code = segment.text[i];
    if (code == kMalformed) return std::nullopt;  // the line's malformed UTF-8 is reported already
    std::string message;
    const std::optional<std::string_view> rightToLeft = runtime::RightToLeftScript(code);
    if (rightToLeft) {
      message = CodePointName(code) + " is " + std::string(*rightToLeft) +
                ", written right to left, and the screen lays out text left to right only";
    } else if (!runtime::ScreenShows(code) || IsUnprintable(code)) {
      message = CodePointName(code) + (kind == FieldKind::kTypedForm
                                           ? " cannot be typed on the entry line (the screen "
                                             "cannot show it)"
                                           : " cannot be shown on the screen (its font has no "
                                             "glyph for it)");
    } else if (kind == FieldKind::kQuestion && code < 0x80 &&
               screen::ShownCharacter(static_cast<char>(code)) != static_cast<char>(code)) {
      message = CodePointName(code) + " cannot stand in a question: the screen shows it as \"" +
                std::string(1, screen::ShownCharacter(static_cast<char>(code))) + "\"";
    } else {
      if (notes && !joinedNoted) {
        if (const std::optional<std::string_view> joined = runtime::JoinedScript(code)) {
          notes->Add(segment.line, segment.column + static_cast<int>(i),
                     CodePointName(code) + " is " + std::string(*joined) +
                         ", whose letters the screen draws one by one, without the joining the "
                         "script needs: check that the text reads as it should");
          joinedNoted = true;
          markNoted = true;  // its vowel signs are marks of that same script
        }
      }
      if (notes && !markNoted && runtime::KindOf(code) == runtime::CharacterKind::kMark) {
        notes->Add(segment.line, segment.column + static_cast<int>(i),
                   "U+" + Hex(code, 4) +
                       " is a combining mark with no letter to join: the screen shows it in a "
                       "cell of its own, after the letter before it");
        markNoted = true;
      }
      runtime::AppendUtf8(out, code);
      continue;
    }
    if (badCount++ == 0) {
      firstBad = static_cast<int>(i);
      firstMessage = std::move(message);
    }
  }
  if (badCount == 0) return out;
  if (badCount > 1) {
    const int more = badCount - 1;
    firstMessage += " (and " + std::to_string(more) +
                    (more == 1 ? " more such character" : " more such characters") +
                    " on this line)";
  }
  problems.Add(segment.line, segment.column + firstBad, std::move(firstMessage));
  return std::nullopt;
}

int Cells(std::string_view text) {
  return runtime::TextCells(text);
}

// The longest option that fits the answer area with its letter.
size_t WidestOption() {
  size_t length = 0;
  // Lengths are tried upward until one does not fit, asking the game's own OptionTextColumn for
  // the place of the text. The limit thus follows the layout instead of being a figure to keep in
  // step with it.
  for (size_t next = 1; next <= 80; ++next) {
    const std::string option(next, 'x');
    const int column = answers::OptionTextColumn(option);
    // The letter must not start left of the area, nor the last character end right of it. A text
    // of 5 characters at column 10 ends at column 14, hence the - 1.
    if (column - answers::kOptionLabelOffset < answers::kAnswerAreaFirstColumn ||
        column + static_cast<int>(next) - 1 > answers::kAnswerAreaLastColumn) {
      break;
    }
    length = next;
  }
  // Zero when not even one character fits.
  return length;
}

// The keys a player reaches for first: a text of one or two of them that passes an answer makes
// the answer very easy to pass.
constexpr std::string_view kShortTextKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A text of one key, then of two, that passes `answer` without being it: the answer's own first
// keys when they do, else the first in the keys' order. Such texts are upper case and never begin
// with an article, so the entry line hands them to the judge as they are.
std::optional<std::string> ShortTextThatPasses(std::string_view answer, answers::Judge judge) {
  const auto passes = [answer, judge](std::string_view text) {
    return text != answer &&
           answers::JudgeTypedAnswer(text, answer, judge) != answers::Judgement::kNoMatch;
  };
  for (size_t length = 1; length <= 2 && length < answer.size(); ++length) {
    if (passes(answer.substr(0, length))) return std::string(answer.substr(0, length));
  }
  for (const char key : kShortTextKeys) {
    if (passes(std::string_view(&key, 1))) return std::string(1, key);
  }
  for (const char first : kShortTextKeys) {
    for (const char second : kShortTextKeys) {
      const char text[] = {first, second};
      if (passes(std::string_view(text, 2))) return std::string(text, 2);
    }
  }
  return std::nullopt;
}

// `text` in UTF-8, ASCII letters in lower case: setting names and values are read in any case.
std::string LowerAscii(std::u32string_view text) {
  std::string out;
  for (const char32_t code : text) {
    runtime::AppendUtf8(out, code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
  }
  return out;
}

bool SetJudge(std::string_view value, PackSettings& settings) {
  if (value == "strict") {
    settings.judge = answers::Judge::kStrict;
  } else if (value == "game") {
    settings.judge = answers::Judge::kGame;
  } else {
    return false;
  }
  return true;
}

// A round of 1 to kPackMaxQuestions questions, written in digits.
bool SetRound(std::string_view value, PackSettings& settings) {
  if (value.empty() || value.size() > 5 ||
      !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const int length = std::stoi(std::string(value));
  if (length < 1 || static_cast<size_t>(length) > kPackMaxQuestions) return false;
  settings.round = length;
  return true;
}

bool SetShuffle(std::string_view value, PackSettings& settings) {
  if (value != "options") return false;
  settings.shuffleOptions = true;
  return true;
}

// The settings a pack may give, "@NAME VALUE" on a line of its own before the first question: the
// name, what a bad value is told it may be, and how a value is kept (false: not one it takes).
struct SettingRule {
  std::string_view name;
  std::string_view allowed;
  bool (*set)(std::string_view value, PackSettings& settings) = nullptr;
};

constexpr std::array kSettingRules = {
    SettingRule{"judge", "\"@judge strict\" (only typing faults are forgiven) or \"@judge game\"",
                SetJudge},
    SettingRule{"round", "a number of questions from 1 to 10000, \"@round 10\"", SetRound},
    SettingRule{"shuffle",
                "\"@shuffle options\" (the options of a question in a new order at each showing)",
                SetShuffle},
};

// The settings' names as a pack writes them, for a message: "@judge, @round".
std::string SettingNames() {
  std::string names;
  for (const SettingRule& rule : kSettingRules) {
    names += (names.empty() ? "@" : ", @") + std::string(rule.name);
  }
  return names;
}

// One question as its lines gave it, before the checks.
struct PendingQuestion {
  std::vector<Segment> questionLines;
  std::vector<Segment> answers;  // "= " lines
  std::vector<Segment> options;  // "* " and "- " lines, in order
  // Runs parallel to `options`: both grow in the same step of PackReader::Line, so an index means
  // the same option in each.
  std::vector<bool> optionIsRight;
  std::vector<Segment> forms;  // "+ " and "! " lines, in order
  // Parallel to `forms` in the same way; true for "+ " and false for "! ".
  std::vector<bool> formMustPass;
  // The place of the first text line, where problems of the question as a whole are reported.
  int firstLine = 0;
  int firstColumn = 0;
  // PackReader::Line takes no other lines before a question line, so a question that is not empty
  // has at least one line of text.
  bool Empty() const {
    return questionLines.empty() && answers.empty() && options.empty() && forms.empty();
  }
};

class PackReader {
 public:
  // `result` is kept by reference and filled as questions close, so it must outlive the reader.
  // Problems and notes have separate lists, each with its own limit.
  PackReader(PackResult& result, PackNotes notes)
      : result_(result),
        problems_(result),
        notes_(result.notes, result.unlistedNotes),
        findNotes_(notes == PackNotes::kFind) {}

  void Line(int lineNumber, const std::u32string& line) { Line(Classify(lineNumber, line)); }

  void Line(ClassifiedLine classified) {
    const int lineNumber = classified.content.line;
    switch (classified.kind) {
      case LineKind::kComment:
        return;  // a comment leaves the question it stands in open
      case LineKind::kSetting:
        Setting(classified.content);
        return;
      case LineKind::kBlank:
        Finish();
        return;
      case LineKind::kQuestion:
        // Below a question's first line, a mark without its blank is a slip: it is reported, and
        // the line read as what the blank would make it.
        if (classified.unspacedKind && !pending_.questionLines.empty()) {
          const char32_t mark = classified.content.text[0];
          std::string written;
          for (const char32_t code : classified.content.text) runtime::AppendUtf8(written, code);
          problems_.Add(lineNumber, classified.content.markColumn,
                        "the line starts with \"" + std::string(1, static_cast<char>(mark)) +
                            "\" and no blank after it, so it reads as more of the question: write "
                            "\"" +
                            std::string(1, static_cast<char>(mark)) + " " +
                            EscapeUnprintable(written.substr(1)) + "\"");
          classified.kind = *classified.unspacedKind;
          classified.content.text.erase(0, 1);
          ++classified.content.column;
          Line(classified);
          return;
        }
        // A text line after the answers begins the next question.
        if (!pending_.answers.empty() || !pending_.options.empty() || !pending_.forms.empty()) {
          Finish();
        }
        if (pending_.questionLines.empty()) {
          pending_.firstLine = lineNumber;
          pending_.firstColumn = classified.content.column;
        }
        pending_.questionLines.push_back(std::move(classified.content));
        return;
      case LineKind::kAnswer:
      case LineKind::kRightOption:
      case LineKind::kWrongOption:
      case LineKind::kMustAccept:
      case LineKind::kMustRefuse:
        if (pending_.questionLines.empty()) {
          if (!orphanReported_) {
            problems_.Add(
                lineNumber, classified.content.markColumn,
                "an answer, option, \"+ \" or \"! \" line needs a question line above it");
          }
          orphanReported_ = true;  // one report for a run of such lines
          return;
        }
        if (classified.kind == LineKind::kAnswer) {
          pending_.answers.push_back(std::move(classified.content));
        } else if (classified.kind == LineKind::kMustAccept ||
                   classified.kind == LineKind::kMustRefuse) {
          pending_.forms.push_back(std::move(classified.content));
          pending_.formMustPass.push_back(classified.kind == LineKind::kMustAccept);
        } else {
          pending_.options.push_back(std::move(classified.content));
          pending_.optionIsRight.push_back(classified.kind == LineKind::kRightOption);
        }
        return;
    }
  }

  void Finish() {
    orphanReported_ = false;
    // With nothing pending no question is counted, so several blank lines in a row, or one at the
    // end of the file, do no harm.
    if (!pending_.Empty()) CheckQuestion(pending_);
    pending_ = PendingQuestion{};
  }

  size_t questionCount() const { return questionCount_; }
  // Past the most questions a pack holds: the pack is refused, and the rest is not read.
  bool Full() const { return questionCount_ > kPackMaxQuestions; }

 private:
  // A setting line: "@" then its name, then its value after a blank.
  void Setting(const Segment& segment) {
    if (questionCount_ > 0 || !pending_.Empty()) {
      problems_.Add(segment.line, segment.markColumn,
                    "a line starting with \"@\" is a setting, and settings stand before the first "
                    "question: no question line can begin with \"@\"");
      return;
    }
    const std::u32string& text = segment.text;
    const size_t nameEnd = std::find_if(text.begin(), text.end(), IsBlank) - text.begin();
    size_t valueStart = nameEnd;
    while (valueStart < text.size() && IsBlank(text[valueStart])) ++valueStart;
    const std::string name = LowerAscii(std::u32string_view(text).substr(0, nameEnd));
    const std::string value = LowerAscii(std::u32string_view(text).substr(valueStart));
    const auto rule = std::find_if(kSettingRules.begin(), kSettingRules.end(),
                                   [&name](const SettingRule& r) { return r.name == name; });
    if (rule == kSettingRules.end()) {
      problems_.Add(segment.line, segment.markColumn,
                    name.empty() ? "a setting needs a name right after \"@\"; the settings are " +
                                       SettingNames()
                                 : "unknown setting \"@" + EscapeUnprintable(name) +
                                       "\"; the settings are " + SettingNames());
      return;
    }
    const auto index = static_cast<size_t>(rule - kSettingRules.begin());
    const int valueColumn = segment.column + static_cast<int>(valueStart);
    if (settingGiven_[index]) {
      problems_.Add(segment.line, segment.markColumn,
                    "the setting \"@" + name + "\" is given twice: keep one");
      return;
    }
    settingGiven_[index] = true;
    if (!rule->set(value, result_.settings)) {
      problems_.Add(
          segment.line, valueColumn,
          (value.empty() ? "\"@" + name + "\" needs a value"
                         : "\"@" + name + "\" does not take \"" + EscapeUnprintable(value) + "\"") +
              ": write " + std::string(rule->allowed));
    }
  }

  void CheckQuestion(const PendingQuestion& q) {
    ++questionCount_;
    // Tested with == so that the excess is reported once, at the first question too many. Those
    // after it are still checked for other problems but not stored.
    if (questionCount_ == kPackMaxQuestions + 1) {
      problems_.Add(q.firstLine, q.firstColumn,
                    "a pack holds at most " + std::to_string(kPackMaxQuestions) +
                        " questions; this is question " + std::to_string(questionCount_));
    }
    QuestionRecord record;
    // A failure here does not end the check, so one run can report problems of both the text and
    // the answers.
    bool good = CheckQuestionText(q, record.questionText);
    // A question with just "+ " or "! " lines ends here too, as those are not answers.
    if (q.answers.empty() && q.options.empty()) {
      problems_.Add(q.firstLine, q.firstColumn,
                    "the question has no answers: add one to three lines \"= ANSWER\", or three "
                    "options, the right one \"* OPTION\" and the others \"- OPTION\"");
      return;
    }
    if (!q.answers.empty() && !q.options.empty()) {
      const Segment& later =
          q.answers.front().line > q.options.front().line ? q.answers.front() : q.options.front();
      problems_.Add(
          later.line, later.markColumn,
          "a question takes either accepted answers (\"= \") or options (\"* \", \"- \"), "
          "not both");
      return;
    }
    if (!q.options.empty() && !q.forms.empty()) {
      problems_.Add(q.forms.front().line, q.forms.front().markColumn,
                    "\"+ \" and \"! \" lines say how the judge must decide a typed answer, and a "
                    "multiple-choice question has none: leave them out");
      good = false;
    }
    AnswerChecks checks;
    // The call must stand before `&& good`: the other way round, a question with a bad text would
    // skip the checks of its answers.
    good = (q.options.empty() ? CheckTypedAnswers(q, record, checks) : CheckOptions(q, record)) &&
           good;
    // Both lists grow together, so checks[i] belongs to records[i]. A multiple-choice question
    // adds an empty entry to keep them in step.
    if (good && questionCount_ <= kPackMaxQuestions) {
      result_.records.push_back(std::move(record));
      result_.checks.push_back(std::move(checks));
    }
  }

  bool CheckQuestionText(const PendingQuestion& q, std::string& questionText) {
    bool good = true;
    for (const Segment& segment : q.questionLines) {
      const std::optional<std::string> text =
          ToGameText(segment, FieldKind::kQuestion, problems_, findNotes_ ? &notes_ : nullptr);
      if (!text) {
        good = false;
        continue;
      }
      if (!questionText.empty()) questionText += ' ';  // lines of one question join with a blank
      questionText += *text;
    }
    if (!good) return false;
    if (questionText == kSentinelText) {
      problems_.Add(q.firstLine, q.firstColumn,
                    "a question cannot be just \"" + std::string(kSentinelText) +
                        "\": that text ends the game's question bank");
      return false;
    }
    const std::vector<std::string> rows = screen::WrapQuestion(questionText);
    const size_t rowsAvailable = screen::kQuestionLastRow - screen::kQuestionFirstRow + 1;
    for (size_t row = 0; row < rows.size(); ++row) {
      if (static_cast<size_t>(Cells(rows[row])) > screen::kWidestQuestionLine) {
        problems_.Add(q.firstLine, q.firstColumn,
                      "row " + std::to_string(row + 1) + " of the question takes " +
                          std::to_string(Cells(rows[row])) +
                          " cells once wrapped, and a row of the screen shows at most " +
                          std::to_string(screen::kWidestQuestionLine) +
                          " (lines break only at a blank, after 65 cells; a wide character "
                          "takes two)");
        good = false;
        break;
      }
    }
    if (rows.size() > rowsAvailable) {
      problems_.Add(q.firstLine, q.firstColumn,
                    "the question takes " + std::to_string(rows.size()) +
                        " rows once wrapped, and the question area has " +
                        std::to_string(rowsAvailable) + " (a row breaks after 65 cells)");
      good = false;
    }
    // The bank's form: the quotation mark becomes the display's marker for it.
    std::replace(questionText.begin(), questionText.end(), '"', screen::kQuoteMarker);
    return good;
  }

  bool CheckTypedAnswers(const PendingQuestion& q, QuestionRecord& record, AnswerChecks& checks) {
    bool good = true;
    std::vector<std::string> accepted;
    for (size_t i = 0; i < q.answers.size(); ++i) {
      const Segment& segment = q.answers[i];
      // The first answer too many is reported once, and those after it are not looked at.
      if (i == kMaxAcceptedAnswers) {
        problems_.Add(segment.line, segment.markColumn,
                      "a question takes at most " + std::to_string(kMaxAcceptedAnswers) +
                          " accepted answers");
        good = false;
        break;
      }
      std::optional<std::string> answer = CheckAcceptedAnswer(segment);
      if (!answer) {
        good = false;
        continue;
      }
      accepted.push_back(std::move(*answer));
    }
    // Past this point no answer was skipped, so accepted[i] comes from q.answers[i];
    // NoteEasyAnswers pairs the two by index.
    if (!good) return false;
    if (findNotes_) NoteEasyAnswers(q.answers, accepted);
    // A single answer "PARIS" becomes "PARIS" and two unused markers. This comes after the notes
    // so that the markers are not compared as if they were answers.
    accepted.resize(kMaxAcceptedAnswers, std::string(answers::kUnusedAnswer));
    record.answer1 = accepted[0];
    record.answer2 = accepted[1];
    record.answer3 = accepted[2];
    // "0" means a typed answer; CheckOptions stores "1" to "3" for the right option, and
    // ExportPack tells the two sorts of question apart by this.
    record.kind = "0";
    for (size_t i = 0; i < q.forms.size(); ++i) {
      // The judge needs the finished answer fields, so forms come after them. A failed form does
      // not stop the others from being tried.
      std::optional<std::string> form = CheckForm(q.forms[i], q.formMustPass[i], record);
      if (!form) {
        good = false;
        continue;
      }
      (q.formMustPass[i] ? checks.mustAccept : checks.mustRefuse).push_back(std::move(*form));
    }
    return good;
  }

  // A text the pack says the game must accept or refuse, typed as a player types it and judged by
  // the game's judge: the text in code page 437 when the judge decides as the line says.
  std::optional<std::string> CheckForm(const Segment& segment, bool mustPass,
                                       const QuestionRecord& record) {
    if (segment.text.empty()) {
      problems_.Add(segment.line, segment.column, "the line gives no text to try");
      return std::nullopt;
    }
    std::optional<std::string> text = ToGameText(segment, FieldKind::kTypedForm, problems_);
    if (!text) return std::nullopt;
    if (static_cast<size_t>(Cells(*text)) > answers::kEntryLimit) {
      problems_.Add(segment.line, segment.column + static_cast<int>(answers::kEntryLimit),
                    "the text takes " + std::to_string(Cells(*text)) +
                        " cells, and the entry line holds at most " +
                        std::to_string(answers::kEntryLimit) + ", so no player can type it");
      return std::nullopt;
    }
    for (size_t i = 0; i < segment.text.size(); ++i) {
      if (segment.text[i] < 0x80 && !answers::EntryLineTakes(static_cast<char>(segment.text[i]))) {
        problems_.Add(segment.line, segment.column + static_cast<int>(i),
                      CodePointName(segment.text[i]) + " cannot be typed on the entry line");
        return std::nullopt;
      }
    }
    const std::array<std::string_view, 3> accepted = {record.answer1, record.answer2,
                                                      record.answer3};
    const std::optional<size_t> accepting =
        answers::AcceptingAnswer(*text, accepted, result_.settings.judge);
    if (accepting.has_value() == mustPass) return text;
    std::string written;
    for (const char32_t code : segment.text) runtime::AppendUtf8(written, code);
    const std::string judge =
        result_.settings.judge == answers::Judge::kStrict ? "the strict judge" : "the game";
    if (mustPass) {
      // Tried against every accepted answer: all of them are named.
      std::string tried;
      for (size_t i = 0; i < accepted.size(); ++i) {
        if (accepted[i] == answers::kUnusedAnswer) continue;
        const bool last = i + 1 == accepted.size() || accepted[i + 1] == answers::kUnusedAnswer;
        tried += (tried.empty() ? "" : last ? " or " : ", ") + GameTextToUtf8(accepted[i]);
      }
      problems_.Add(segment.line, segment.column,
                    judge + " refuses \"" + written + "\" for " + tried +
                        ": add it to the accepted answers or change them, or make the question "
                        "multiple choice");
    } else {
      problems_.Add(segment.line, segment.column,
                    judge + " accepts \"" + written + "\" for " +
                        GameTextToUtf8(std::string(accepted[*accepting])) +
                        ": change the accepted answers, or make the question multiple choice");
    }
    return std::nullopt;
  }

  // Notes where an accepted answer is very easy to pass: some text of one or two letters or digits
  // passes it, or another accepted answer of the question passes whatever it passes.
  void NoteEasyAnswers(const std::vector<Segment>& segments,
                       const std::vector<std::string>& accepted) {
    for (size_t i = 0; i < accepted.size(); ++i) {
      const Segment& segment = segments[i];
      if (const std::optional<std::string> shortText =
              ShortTextThatPasses(accepted[i], result_.settings.judge)) {
        const std::string answer = GameTextToUtf8(accepted[i]);
        notes_.Add(segment.line, segment.column,
                   runtime::TextCharacters(accepted[i]).size() == 1
                       ? "the answer " + answer +
                             " is one character, and the game passes any text that begins with "
                             "it (\"" +
                             GameTextToUtf8(*shortText) +
                             "\" too), so this answer is very easy to pass"
                       : "typing just \"" + GameTextToUtf8(*shortText) + "\" passes for " + answer +
                             ", so this answer is very easy to pass");
      }
      for (size_t j = 0; j < accepted.size(); ++j) {
        if (j == i || !Covers(accepted[j], accepted[i])) continue;
        // Two answers that pass the same texts: the later one is the one to leave out.
        if (j > i && Covers(accepted[i], accepted[j])) continue;
        notes_.Add(segment.line, segment.column,
                   accepted[i] == accepted[j]
                       ? "the accepted answer " + GameTextToUtf8(accepted[i]) + " is given twice"
                       : "the accepted answer " + GameTextToUtf8(accepted[i]) +
                             " adds nothing: whatever passes it passes " +
                             GameTextToUtf8(accepted[j]) + " too");
        break;
      }
    }
  }

  // Whether every text that passes `covered` passes `answer` too. Under the strict judge that is
  // so when the two are one answer once folded (each forgives typing faults of its own).
  bool Covers(const std::string& answer, const std::string& covered) const {
    if (result_.settings.judge == answers::Judge::kStrict) {
      return answers::FoldForStrictJudge(answers::CodePoints(answer)) ==
             answers::FoldForStrictJudge(answers::CodePoints(covered));
    }
    return answer == covered || !answers::SomeTextPassesOnly(covered, answer);
  }

  std::optional<std::string> CheckAcceptedAnswer(const Segment& segment) {
    if (segment.text.empty()) {
      problems_.Add(segment.line, segment.column, "the accepted answer is empty");
      return std::nullopt;
    }
    std::optional<std::string> text =
        ToGameText(segment, FieldKind::kAcceptedAnswer, problems_, findNotes_ ? &notes_ : nullptr);
    if (!text) return std::nullopt;
    // The judge upper-cases what is typed.
    const std::string answer = runtime::UnicodeUpperCase(*text);
    bool good = true;
    const auto add = [&](std::string message) {
      problems_.Add(segment.line, segment.column, std::move(message));
      good = false;
    };
    if (static_cast<size_t>(Cells(answer)) > answers::kEntryLimit) {
      add("the accepted answer takes " + std::to_string(Cells(answer)) +
          " cells, and the entry line holds at most " + std::to_string(answers::kEntryLimit) +
          " (a wide character takes two)");
    }
    if (answer == answers::kUnusedAnswer) {
      add("the accepted answer \"" + std::string(answers::kUnusedAnswer) +
          "\" marks an unused answer and never matches: write it in words");
    }
    for (size_t i = 0; i < segment.text.size(); ++i) {
      if (segment.text[i] < 0x80 && !answers::EntryLineTakes(static_cast<char>(segment.text[i]))) {
        problems_.Add(segment.line, segment.column + static_cast<int>(i),
                      CodePointName(segment.text[i]) + " cannot be typed on the entry line");
        good = false;
      }
    }
    if (result_.settings.judge == answers::Judge::kStrict &&
        answers::FoldForStrictJudge(answers::CodePoints(answer)).empty()) {
      add("the accepted answer holds no letter or digit, and the strict judge passes over blanks, "
          "hyphens and punctuation, so nothing can match it");
    }
    if (const std::string stripped = answers::StripArticles(answer); stripped != answer) {
      const std::string article = GameTextToUtf8(answer.substr(0, answer.size() - stripped.size()));
      add("the accepted answer begins with \"" + article +
          "\", which the game removes from what the player types, so it never matches exactly: "
          "leave it out");
    }
    if (!good) return std::nullopt;
    return answer;
  }

  bool CheckOptions(const PendingQuestion& q, QuestionRecord& record) {
    bool good = true;
    if (q.options.size() != kOptionCount) {
      problems_.Add(q.firstLine, q.firstColumn,
                    "a multiple-choice question takes exactly " + std::to_string(kOptionCount) +
                        " options; this one has " + std::to_string(q.options.size()));
      good = false;
    }
    const auto rightCount = std::count(q.optionIsRight.begin(), q.optionIsRight.end(), true);
    if (rightCount != 1) {
      problems_.Add(q.firstLine, q.firstColumn,
                    "exactly one option must be marked right with \"* \"; this question has " +
                        std::to_string(rightCount));
      good = false;
    }
    static const size_t widest = WidestOption();
    std::vector<std::string> texts;
    for (const Segment& segment : q.options) {
      if (segment.text.empty()) {
        problems_.Add(segment.line, segment.column, "the option is empty");
        good = false;
        continue;
      }
      std::optional<std::string> text =
          ToGameText(segment, FieldKind::kOption, problems_, findNotes_ ? &notes_ : nullptr);
      if (!text) {
        good = false;
        continue;
      }
      if (static_cast<size_t>(Cells(*text)) > widest) {
        problems_.Add(segment.line, segment.column,
                      "the option takes " + std::to_string(Cells(*text)) +
                          " cells, and an option takes at most " + std::to_string(widest) +
                          " so that it fits columns " +
                          std::to_string(answers::kAnswerAreaFirstColumn) + " to " +
                          std::to_string(answers::kAnswerAreaLastColumn) + " with its letter");
        good = false;
      }
      texts.push_back(std::move(*text));
    }
    if (!good) return false;
    record.answer1 = texts[0];
    record.answer2 = texts[1];
    record.answer3 = texts[2];
    const auto right = std::find(q.optionIsRight.begin(), q.optionIsRight.end(), true);
    record.kind = std::to_string(1 + (right - q.optionIsRight.begin()));
    return true;
  }

  PackResult& result_;
  Problems problems_;
  Problems notes_;
  bool findNotes_ = true;
  PendingQuestion pending_;
  size_t questionCount_ = 0;
  bool orphanReported_ = false;
  std::array<bool, kSettingRules.size()> settingGiven_{};
};

// Decodes one line of the file; a malformed sequence is reported once per line.
std::u32string DecodeLine(int lineNumber, std::string_view bytes, Problems& problems) {
  std::u32string line;
  bool reported = false;
  while (!bytes.empty()) {
    const DecodedCharacter decoded = DecodeUtf8(bytes);
    // Decoding comes before the line is classified, so malformed bytes are reported in comments
    // too.
    if (decoded.code == kMalformed && !reported) {
      const auto byte = static_cast<uint8_t>(bytes[0]);
      // The characters decoded so far, plus one, give the column. The message shows the first byte
      // of the sequence as two hexadecimal digits.
      problems.Add(lineNumber, static_cast<int>(line.size()) + 1,
                   std::string("malformed UTF-8 (byte 0x") + kHex[byte >> 4] + kHex[byte & 0xF] +
                       "): save the pack as UTF-8 text");
      reported = true;
    }
    // The malformed mark is kept in the line: it holds its column for the characters after it, and
    // ToCodePage recognises it and adds no second report.
    line.push_back(decoded.code);
    bytes.remove_prefix(decoded.length);
  }
  return line;
}

}  // namespace

PackResult ReadPack(std::string_view bytes, PackNotes notes) {
  PackResult result;
  Problems problems(result);
  if (bytes.size() > kPackMaxBytes) {
    problems.Add(1, 1,
                 "the file holds more than " + std::to_string(kPackMaxBytes) +
                     " bytes (4 MiB), the most a pack may hold");
    return result;
  }
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  // Without a line feed, a pack saved with a carriage return alone at each line's end is one long
  // line: say so, rather than report that line's troubles.
  if (const size_t cr = bytes.find('\r'); bytes.find('\n') == std::string_view::npos &&
                                          cr != std::string_view::npos && cr + 1 < bytes.size()) {
    problems.Add(1, 1, "the pack's lines end in CR alone: save it with LF or CRLF line ends");
    return result;
  }
  PackReader reader(result, notes);
  int lineNumber = 0;
  while (!bytes.empty() && !reader.Full()) {
    ++lineNumber;
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Text is compared and shown in NFC: a letter and a combining accent become one character.
    reader.Line(lineNumber, runtime::ToNfc(DecodeLine(lineNumber, line, problems)));
  }
  reader.Finish();
  if (reader.questionCount() == 0) {
    problems.Add(1, 1, "the pack holds no questions: write at least one");
  }
  if (!result.Good()) {
    result.records.clear();
    result.checks.clear();
  }
  return result;
}

// Takes the records by value, so a caller can move them in, and adds the record that marks the end
// of the bank.
std::vector<QuestionRecord> BankOfPack(std::vector<QuestionRecord> records) {
  records.push_back(SentinelRecord());
  return records;
}

std::string FormatProblems(const PackResult& result, std::string_view packName) {
  // A line feed or control character in a file name would otherwise break the rule of one line for
  // each problem.
  const std::string name = EscapeUnprintable(packName);
  std::string out;
  for (const PackProblem& problem : result.problems) {
    // Gives "name:line:column: message", for example "my.txt:3:5: the option is empty".
    out += name + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " +
           problem.message + "\n";
  }
  // The count goes on past the listing limit, so the reader learns how many problems were held
  // back.
  if (const size_t more = result.unlistedProblems; more > 0) {
    out += name + ": " + std::to_string(more) + (more == 1 ? " more problem" : " more problems") +
           " not listed\n";
  }
  return out;
}

// Both ends of a range belong to it. The table is static, so the returned span stays valid after
// the call.
std::span<const CodePointRange> UnprintableRanges() {
  // The controls, then Unicode's default-ignorable code points (which show nothing), the
  // separators and the bidirectional controls among them.
  static constexpr CodePointRange kUnprintable[] = {
      {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},
      {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
      {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
      {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},
      {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
  };
  return kUnprintable;
}

bool IsUnprintable(char32_t code) {
  if (code >= 0x20 && code < 0x7F) return false;  // printable ASCII, before the ranges' walk
  const std::span<const CodePointRange> ranges = UnprintableRanges();
  return std::any_of(ranges.begin(), ranges.end(),
                     [code](const CodePointRange& r) { return code >= r.first && code <= r.last; });
}

std::string EscapeUnprintable(std::string_view text) {
  // The letter of the escapes that have one, the backslash's own included.
  const auto letter = [](char32_t code) -> char {
    switch (code) {
      case '\\':
        return '\\';
      case '\t':
        return 't';
      case '\n':
        return 'n';
      case '\r':
        return 'r';
      default:
        return 0;
    }
  };
  std::string out;
  while (!text.empty()) {
    const DecodedCharacter decoded = DecodeUtf8(text);
    const char32_t code = decoded.code;
    // Must come first: tab, line feed and carriage return are unprintable too and would otherwise
    // come out as \x09, \x0A and \x0D.
    if (const char named = letter(code); named != 0) {
      out += {'\\', named};
    } else if (code == kMalformed || (code < 0x80 && IsUnprintable(code))) {
      out += "\\x" + Hex(static_cast<uint8_t>(text[0]), 2);  // not UTF-8, or an ASCII control
    } else if (IsUnprintable(code)) {
      out += code <= 0xFFFF ? "\\u" + Hex(code, 4) : "\\U" + Hex(code, 8);
    } else {
      // Printable characters keep their own bytes, accented letters included.
      out += text.substr(0, decoded.length);
    }
    text.remove_prefix(decoded.length);
  }
  return out;
}

// Same layout as FormatProblems, with "note: " before the message to tell the two apart.
std::string FormatNotes(const PackResult& result, std::string_view packName) {
  const std::string name = EscapeUnprintable(packName);
  std::string out;
  for (const PackProblem& note : result.notes) {
    out += name + ":" + std::to_string(note.line) + ":" + std::to_string(note.column) +
           ": note: " + note.message + "\n";
  }
  if (const size_t more = result.unlistedNotes; more > 0) {
    out += name + ": " + std::to_string(more) + (more == 1 ? " more note" : " more notes") +
           " not listed\n";
  }
  return out;
}

std::string PackTitle(std::string_view bytes) {
  const auto trimmed = [](std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return std::string_view();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
  };
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view line = trimmed(bytes.substr(0, end));
    if (!line.empty() && line[0] != kSettingMark) {
      if (line[0] != kCommentMark) return "";  // the first question: no comment above it
      return std::string(trimmed(line.substr(1, line.find(':') - 1)));
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return "";
}

std::string ExportPack(std::span<const QuestionRecord> records,
                       std::span<const RecordAnswerChecks> checks) {
  std::string out =
      "# Questions for THE QUELB TRIVIA: blank lines separate the questions; lines starting\n"
      "# with \"#\" are comments. A question is its text, then either one to three accepted\n"
      "# answers, each on a line starting \"= \", or three options, the right one starting \"* \"\n"
      "# and the others \"- \". Under the accepted answers, a line \"+ TEXT\" is a text the game\n"
      "# must accept and \"! TEXT\" one it must refuse. Check a pack with: quelb --check PACK\n";
  for (size_t index = 0; index < records.size(); ++index) {
    const QuestionRecord& record = records[index];
    if (record.questionText == kSentinelText) break;
    std::string question;
    for (const char c : record.questionText) question += screen::ShownCharacter(c);
    out += "\n" + GameTextToUtf8(question) + "\n";
    if (record.kind == "0") {
      for (const std::string* answer : {&record.answer1, &record.answer2, &record.answer3}) {
        if (*answer != answers::kUnusedAnswer) out += "= " + GameTextToUtf8(*answer) + "\n";
      }
      const auto row = std::find_if(checks.begin(), checks.end(), [index](const auto& row) {
        return row.record == static_cast<int>(index) + 1;
      });
      if (row == checks.end()) continue;
      for (const std::string& form : row->checks.mustAccept)
        out += "+ " + GameTextToUtf8(form) + "\n";
      for (const std::string& form : row->checks.mustRefuse)
        out += "! " + GameTextToUtf8(form) + "\n";
      continue;
    }
    const std::string* options[] = {&record.answer1, &record.answer2, &record.answer3};
    for (int option = 1; option <= 3; ++option) {
      const bool right = record.kind == std::to_string(option);
      out += std::string(1, right ? kRightOptionMark : kWrongOptionMark) + " " +
             GameTextToUtf8(*options[option - 1]) + "\n";
    }
  }
  return out;
}

}  // namespace quelb::questions

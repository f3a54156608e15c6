// The checks of a pack against the game's own rules: the question display's wrapping, the answer
// area the options must fit, the entry line's capacity, the characters its keys add and the
// articles the judge strips from what the player types; the texts a pack says must pass or fail
// are judged by the game's own judge.
#include "packs/pack_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>

#include "answers/answer_judge.h"
#include "answers/feedback.h"
#include "answers/multiple_choice.h"
#include "answers/strict_judge.h"
#include "answers/typed_answer.h"
#include "packs/pack_notes.h"
#include "runtime/escapes.h"
#include "runtime/game_text.h"
#include "runtime/unicode.h"
#include "runtime/utf8.h"
#include "screen/question_display.h"

namespace quelb::packs {

namespace {

constexpr size_t kOptionCount = 3;
constexpr size_t kMaxAcceptedAnswers = 3;

enum class FieldKind { kQuestion, kAcceptedAnswer, kOption, kTypedForm };

// A segment turned into a game text (UTF-8) a stretch at a time; nothing comes of it when a
// character cannot be shown, and the first such character is reported, with a count of the others
// on the line. A combining mark that NFC left on its own is shown in a cell of its own, after its
// letter: `notes`, when given, say so. An accepted answer comes out upper-cased, as the judge
// compares it.
class GameTextConversion {
 public:
  GameTextConversion(const Segment& segment, FieldKind kind, Problems* notes)
      : segment_(segment), kind_(kind), upper_(kind == FieldKind::kAcceptedAnswer) {
    out_.reserve(segment.text.size());
    if (notes) characterNotes_.emplace(segment, *notes);
  }
  GameTextConversion(const GameTextConversion&) = delete;
  GameTextConversion& operator=(const GameTextConversion&) = delete;

  // Converts up to `budget` more characters, taking them from the budget; true once done.
  bool Convert(size_t& budget) {
    const std::u32string& text = segment_.text;
    while (next_ < text.size() && budget > 0) {
      // Printable ASCII is written left to right and shown by every screen: most of a pack's text
      // passes here, a run at a time, without the tables' searches.
      const size_t end = next_ + std::min(budget, text.size() - next_);
      size_t runEnd = next_;
      while (runEnd < end && Plain(text[runEnd])) ++runEnd;
      if (runEnd > next_) {
        const size_t at = out_.size();
        out_.resize(at + (runEnd - next_));
        std::transform(text.begin() + static_cast<std::ptrdiff_t>(next_),
                       text.begin() + static_cast<std::ptrdiff_t>(runEnd),
                       out_.begin() + static_cast<std::ptrdiff_t>(at), [this](char32_t code) {
                         return static_cast<char>(
                             upper_ && code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code);
                       });
        cells_ += runEnd - next_;
        budget -= runEnd - next_;
        next_ = runEnd;
        continue;
      }
      const char32_t code = text[next_];
      // The line's malformed UTF-8 is reported already.
      if (code == runtime::kMalformedUtf8) {
        malformed_ = true;
        next_ = text.size();
        break;
      }
      Other(code);
      ++next_;
      budget -= std::min(budget, kLookedUpCharacterCost);
    }
    return next_ == text.size();
  }

  const Segment& Field() const { return segment_; }
  // The cells the text takes, once converted.
  int Cells() const { return static_cast<int>(cells_); }

  // Once converted: the text, or nothing (the problem, if any is left to say, added to
  // `problems`).
  std::optional<std::string> Result(Problems& problems) {
    if (malformed_) return std::nullopt;
    if (badCount_ == 0) return std::move(out_);
    if (badCount_ > 1) {
      const int more = badCount_ - 1;
      firstMessage_ += " (and " + std::to_string(more) +
                       (more == 1 ? " more such character" : " more such characters") +
                       " on this line)";
    }
    problems.Add(segment_.line, segment_.column + firstBad_, std::move(firstMessage_));
    return std::nullopt;
  }

 private:
  // Printable ASCII that the field shows as it stands (a question shows its markers otherwise).
  bool Plain(char32_t code) const noexcept {
    return code >= 0x20 && code < 0x7F &&
           (kind_ != FieldKind::kQuestion ||
            screen::ShownCharacter(static_cast<char>(code)) == static_cast<char>(code));
  }

  // A character other than printable ASCII: shown, or the reason why not.
  void Other(char32_t code) {
    std::string message;
    const std::optional<std::string_view> rightToLeft = runtime::RightToLeftScript(code);
    if (rightToLeft) {
      message = CodePointName(code) + " is " + std::string(*rightToLeft) +
                ", written right to left, and the screen lays out text left to right only";
    } else if (!runtime::ScreenShows(code) || runtime::IsUnprintable(code)) {
      message = CodePointName(code) + (kind_ == FieldKind::kTypedForm
                                           ? " cannot be typed on the entry line (the screen "
                                             "cannot show it)"
                                           : " cannot be shown on the screen (its font has no "
                                             "glyph for it)");
    } else if (kind_ == FieldKind::kQuestion && code < 0x80 &&
               screen::ShownCharacter(static_cast<char>(code)) != static_cast<char>(code)) {
      message = CodePointName(code) + " cannot stand in a question: the screen shows it as \"" +
                std::string(1, screen::ShownCharacter(static_cast<char>(code))) + "\"";
    } else {
      if (characterNotes_) characterNotes_->See(code, next_);
      const char32_t shown = upper_ ? runtime::UpperCaseOf(code) : code;
      runtime::AppendUtf8(out_, shown);
      cells_ += screen::QuestionCells(shown);
      return;
    }
    if (badCount_++ == 0) {
      firstBad_ = static_cast<int>(next_);
      firstMessage_ = std::move(message);
    }
  }

  const Segment& segment_;
  FieldKind kind_;
  bool upper_ = false;
  size_t next_ = 0;  // the next character to convert
  std::string out_;
  size_t cells_ = 0;
  bool malformed_ = false;
  int firstBad_ = -1;
  std::string firstMessage_;
  int badCount_ = 0;
  std::optional<CharacterNotes> characterNotes_;
};

// The longest option that fits the answer area with its letter.
size_t WidestOption() {
  size_t length = 0;
  for (size_t next = 1; next <= static_cast<size_t>(runtime::kTextColumns); ++next) {
    const std::string option(next, 'x');
    const int column = answers::OptionTextColumn(option);
    if (column - answers::kOptionLabelOffset < answers::kAnswerAreaFirstColumn ||
        column + static_cast<int>(next) - 1 > answers::kAnswerAreaLastColumn) {
      break;
    }
    length = next;
  }
  return length;
}

}  // namespace

PackChecks::PackChecks(PackResult& result, PackNotes notes)
    : result_(result),
      problems_(result.problems, result.unlistedProblems),
      notes_(result.notes, result.unlistedNotes),
      findNotes_(notes == PackNotes::kFind) {}

// A question whose checks are under way: its text, checked a stretch at a time, then the rest.
struct PackChecks::QuestionInCheck {
  enum class Stage { kText, kRows, kAnswers };

  PendingQuestion q;
  size_t number = 0;
  questions::QuestionRecord record;
  Stage stage = Stage::kText;
  bool good = true;
  size_t line = 0;  // of the question text being converted
  std::optional<GameTextConversion> conversion;
  size_t wrapped = 0;  // bytes of the text told to `rows`
  screen::QuestionRows rows;
  // The answers, options and texts to try that the checks of the rest look at, converted in
  // this order (their notes come in it) before those checks, which take them from here.
  std::deque<GameTextConversion> fields;
  size_t fieldsConverted = 0;
};

PackChecks::~PackChecks() = default;

namespace {

// The fields of a question that the checks of its answers convert, in the order they do.
std::vector<std::pair<const Segment*, FieldKind>> FieldsToConvert(const PendingQuestion& q) {
  std::vector<std::pair<const Segment*, FieldKind>> fields;
  if (q.answers.empty() == q.options.empty()) return fields;  // none, or both kinds: no checks
  if (!q.options.empty()) {
    for (const Segment& option : q.options) {
      if (!option.text.empty()) fields.emplace_back(&option, FieldKind::kOption);
    }
    return fields;
  }
  for (size_t i = 0; i < q.answers.size() && i < kMaxAcceptedAnswers; ++i) {
    if (!q.answers[i].text.empty()) fields.emplace_back(&q.answers[i], FieldKind::kAcceptedAnswer);
  }
  for (const Segment& form : q.forms) {
    if (!form.text.empty()) fields.emplace_back(&form, FieldKind::kTypedForm);
  }
  return fields;
}

}  // namespace

void PackChecks::Question(PendingQuestion q, size_t number) {
  if (number == kPackMaxQuestions + 1) {
    problems_.Add(q.firstLine, q.firstColumn,
                  "a pack holds at most " + std::to_string(kPackMaxQuestions) +
                      " questions; this is question " + std::to_string(number));
  }
  checking_ = std::make_unique<QuestionInCheck>();
  checking_->q = std::move(q);
  checking_->number = number;
  for (const auto& [segment, kind] : FieldsToConvert(checking_->q)) {
    // A text to try is judged as typed, and it has no notes.
    Problems* notes = findNotes_ && kind != FieldKind::kTypedForm ? &notes_ : nullptr;
    checking_->fields.emplace_back(*segment, kind, notes);
  }
}

bool PackChecks::Work(size_t& budget) {
  if (!checking_) return true;
  if (!CheckQuestionText(*checking_, budget)) return false;
  QuestionInCheck& check = *checking_;
  for (; check.fieldsConverted < check.fields.size(); ++check.fieldsConverted) {
    if (!check.fields[check.fieldsConverted].Convert(budget)) return false;
  }
  CheckAnswers(check);
  checking_.reset();
  return true;
}

std::optional<std::string> PackChecks::Field(const Segment& segment, int& cells) {
  for (GameTextConversion& conversion : checking_->fields) {
    if (&conversion.Field() != &segment) continue;
    cells = conversion.Cells();
    return conversion.Result(problems_);
  }
  return std::nullopt;  // every field the checks look at is converted before them
}

void PackChecks::CheckAnswers(QuestionInCheck& check) {
  const PendingQuestion& q = check.q;
  questions::QuestionRecord& record = check.record;
  bool good = check.good;
  if (q.answers.empty() && q.options.empty()) {
    problems_.Add(q.firstLine, q.firstColumn,
                  "the question has no answers: add one to three lines \"= ANSWER\", or three "
                  "options, the right one \"* OPTION\" and the others \"- OPTION\"");
    return;
  }
  if (!q.answers.empty() && !q.options.empty()) {
    const Segment& later =
        q.answers.front().line > q.options.front().line ? q.answers.front() : q.options.front();
    problems_.Add(later.line, later.markColumn,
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
  questions::AnswerChecks checks;
  good =
      (q.options.empty() ? CheckTypedAnswers(q, record, checks) : CheckOptions(q, record)) && good;
  if (good && check.number <= kPackMaxQuestions) {
    result_.records.push_back(std::move(record));
    result_.checks.push_back(std::move(checks));
  }
}

bool PackChecks::CheckQuestionText(QuestionInCheck& check, size_t& budget) {
  using Stage = QuestionInCheck::Stage;
  const PendingQuestion& q = check.q;
  std::string& questionText = check.record.questionText;
  if (check.stage == Stage::kText) {
    for (; check.line < q.questionLines.size(); ++check.line) {
      if (!check.conversion) {
        check.conversion.emplace(q.questionLines[check.line], FieldKind::kQuestion,
                                 findNotes_ ? &notes_ : nullptr);
      }
      if (!check.conversion->Convert(budget)) return false;
      const std::optional<std::string> text = check.conversion->Result(problems_);
      check.conversion.reset();
      if (!text) {
        check.good = false;
        continue;
      }
      if (!questionText.empty()) questionText += ' ';  // lines of one question join with a blank
      questionText += *text;
    }
    check.stage = Stage::kAnswers;
    if (!check.good) return true;
    if (questionText == questions::kSentinelText) {
      problems_.Add(q.firstLine, q.firstColumn,
                    "a question cannot be just \"" + std::string(questions::kSentinelText) +
                        "\": that text ends the game's question bank");
      check.good = false;
      return true;
    }
    check.stage = Stage::kRows;
  }
  if (check.stage == Stage::kRows) {
    // The rows the display makes of the text, counted without being made.
    for (; check.wrapped < questionText.size() && budget > 0; --budget) {
      if (const auto byte = static_cast<uint8_t>(questionText[check.wrapped]); byte < 0x80) {
        check.rows.Add(byte);  // ASCII: a unit of one byte
        ++check.wrapped;
        continue;
      }
      const runtime::TextUnit unit =
          runtime::NextUnit(std::string_view(questionText).substr(check.wrapped));
      check.rows.Add(unit.code);
      check.wrapped += unit.length;
    }
    if (check.wrapped < questionText.size()) return false;
    check.rows.End();
    check.stage = Stage::kAnswers;
    if (const size_t row = check.rows.FirstWideRow(); row != 0) {
      problems_.Add(q.firstLine, q.firstColumn,
                    "row " + std::to_string(row) + " of the question takes " +
                        std::to_string(check.rows.FirstWideRowCells()) +
                        " cells once wrapped, and a row of the screen shows at most " +
                        std::to_string(screen::kWidestQuestionLine) +
                        " (lines break only at a blank, after " +
                        std::to_string(screen::kLineBreakCells) +
                        " cells; a wide character takes two)");
      check.good = false;
    }
    const size_t rowsAvailable = screen::kQuestionLastRow - screen::kQuestionFirstRow + 1;
    if (check.rows.Count() > rowsAvailable) {
      problems_.Add(q.firstLine, q.firstColumn,
                    "the question takes " + std::to_string(check.rows.Count()) +
                        " rows once wrapped, and the question area has " +
                        std::to_string(rowsAvailable) + " (a row breaks after " +
                        std::to_string(screen::kLineBreakCells) + " cells)");
      check.good = false;
    }
    // The bank's form: the quotation mark becomes the display's marker for it.
    if (check.good)
      std::replace(questionText.begin(), questionText.end(), '"', screen::kQuoteMarker);
  }
  return true;
}

bool PackChecks::CheckTypedAnswers(const PendingQuestion& q, questions::QuestionRecord& record,
                                   questions::AnswerChecks& checks) {
  bool good = true;
  std::vector<std::string> accepted;
  for (size_t i = 0; i < q.answers.size(); ++i) {
    const Segment& segment = q.answers[i];
    if (i == kMaxAcceptedAnswers) {
      problems_.Add(
          segment.line, segment.markColumn,
          "a question takes at most " + std::to_string(kMaxAcceptedAnswers) + " accepted answers");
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
  if (!good) return false;
  if (findNotes_) NoteEasyAnswers(q.answers, accepted, result_.settings.judge, notes_);
  accepted.resize(kMaxAcceptedAnswers, std::string(answers::kUnusedAnswer));
  record.answer1 = accepted[0];
  record.answer2 = accepted[1];
  record.answer3 = accepted[2];
  record.kind = questions::RecordKind::kTypedAnswer;
  // The answers as the judge compares them, taken as characters once for all the texts to try.
  const std::array<std::u32string, 3> characters = {answers::CodePoints(record.answer1),
                                                    answers::CodePoints(record.answer2),
                                                    answers::CodePoints(record.answer3)};
  const std::array<std::u32string_view, 3> acceptedCharacters = {characters[0], characters[1],
                                                                 characters[2]};
  for (size_t i = 0; i < q.forms.size(); ++i) {
    std::optional<std::string> form =
        CheckForm(q.forms[i], q.formMustPass[i], record, acceptedCharacters);
    if (!form) {
      good = false;
      continue;
    }
    (q.formMustPass[i] ? checks.mustAccept : checks.mustRefuse).push_back(std::move(*form));
  }
  return good;
}

std::optional<std::string> PackChecks::CheckForm(
    const Segment& segment, bool mustPass, const questions::QuestionRecord& record,
    const std::array<std::u32string_view, 3>& acceptedCharacters) {
  if (segment.text.empty()) {
    problems_.Add(segment.line, segment.column, "the line gives no text to try");
    return std::nullopt;
  }
  int cells = 0;
  std::optional<std::string> text = Field(segment, cells);
  if (!text) return std::nullopt;
  if (static_cast<size_t>(cells) > answers::kEntryLimit) {
    problems_.Add(segment.line, segment.column + static_cast<int>(answers::kEntryLimit),
                  "the text takes " + std::to_string(cells) +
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
  const std::array<std::string_view, 3> accepted = {record.answer1, record.answer2, record.answer3};
  const std::optional<size_t> accepting =
      answers::AcceptingAnswer(*text, acceptedCharacters, result_.settings.judge);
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
      tried += (tried.empty() ? "" : last ? " or " : ", ") + runtime::GameTextToUtf8(accepted[i]);
    }
    problems_.Add(segment.line, segment.column,
                  judge + " refuses \"" + written + "\" for " + tried +
                      ": add it to the accepted answers or change them, or make the question "
                      "multiple choice");
  } else {
    problems_.Add(segment.line, segment.column,
                  judge + " accepts \"" + written + "\" for " +
                      runtime::GameTextToUtf8(std::string(accepted[*accepting])) +
                      ": change the accepted answers, or make the question multiple choice");
  }
  return std::nullopt;
}

std::optional<std::string> PackChecks::CheckAcceptedAnswer(const Segment& segment) {
  if (segment.text.empty()) {
    problems_.Add(segment.line, segment.column, "the accepted answer is empty");
    return std::nullopt;
  }
  // The judge upper-cases what is typed: the field comes upper-cased.
  int cells = 0;
  const std::optional<std::string> upperCased = Field(segment, cells);
  if (!upperCased) return std::nullopt;
  const std::string& answer = *upperCased;
  bool good = true;
  const auto add = [&](std::string message) {
    problems_.Add(segment.line, segment.column, std::move(message));
    good = false;
  };
  if (static_cast<size_t>(cells) > answers::kEntryLimit) {
    add("the accepted answer takes " + std::to_string(cells) +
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
  // What is stripped is a beginning: the rest differs from the answer only in length.
  if (const std::string stripped = answers::StripArticles(answer);
      stripped.size() != answer.size()) {
    const std::string article =
        runtime::GameTextToUtf8(answer.substr(0, answer.size() - stripped.size()));
    add("the accepted answer begins with \"" + article +
        "\", which the game removes from what the player types, so it never matches exactly: "
        "leave it out");
  }
  if (!good) return std::nullopt;
  return answer;
}

bool PackChecks::CheckOptions(const PendingQuestion& q, questions::QuestionRecord& record) {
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
  static const size_t kWidest = WidestOption();
  std::vector<std::string> texts;
  for (const Segment& segment : q.options) {
    if (segment.text.empty()) {
      problems_.Add(segment.line, segment.column, "the option is empty");
      good = false;
      continue;
    }
    int cells = 0;
    std::optional<std::string> text = Field(segment, cells);
    if (!text) {
      good = false;
      continue;
    }
    if (static_cast<size_t>(cells) > kWidest) {
      problems_.Add(segment.line, segment.column,
                    "the option takes " + std::to_string(cells) +
                        " cells, and an option takes at most " + std::to_string(kWidest) +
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
  record.kind = questions::OptionKind(1 + static_cast<int>(right - q.optionIsRight.begin()));
  return true;
}

}  // namespace quelb::packs

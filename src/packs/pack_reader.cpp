// The reader of question packs: the lines of the lexer (packs/pack_lines.h) grouped into settings
// and questions, each setting line handed to its checks (packs/setting_checks.h) and each whole
// question to the question checks (packs/pack_checks.h) as soon as its last line is read, so a
// pack is read and checked in one pass.
#include "packs/pack_reader.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "packs/pack_checks.h"
#include "packs/pack_lines.h"
#include "packs/pack_problems.h"
#include "packs/setting_checks.h"
#include "runtime/escapes.h"
#include "runtime/unicode.h"
#include "runtime/utf8.h"

namespace quelb::packs {

namespace {

class PackReader {
 public:
  PackReader(PackResult& result, PackNotes notes)
      : problems_(result.problems, result.unlistedProblems),
        settings_(result.settings, problems_),
        checks_(result, notes) {}

  void Line(int lineNumber, std::u32string line) { Line(Classify(lineNumber, std::move(line))); }

  void Line(ClassifiedLine classified) {
    const int lineNumber = classified.content.line;
    switch (classified.kind) {
      case LineKind::kComment:
        return;  // a comment leaves the question it stands in open
      case LineKind::kSetting:
        if (questionCount_ > 0 || !pending_.Empty()) {
          problems_.Add(lineNumber, classified.content.markColumn,
                        "a line starting with \"@\" is a setting, and settings stand before the "
                        "first question: no question line can begin with \"@\"");
          return;
        }
        settings_.Setting(classified.content);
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
                            runtime::EscapeUnprintable(written.substr(1)) + "\"");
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
    if (!pending_.Empty()) checks_.Question(std::move(pending_), ++questionCount_);
    pending_ = PendingQuestion{};
  }

  // Goes on with the checks of the question finished last (PackChecks::Work).
  bool Work(size_t& budget) { return checks_.Work(budget); }

  size_t QuestionCount() const { return questionCount_; }
  // Past the most questions a pack holds: the pack is refused, and the rest is not read.
  bool Full() const { return questionCount_ > kPackMaxQuestions; }

 private:
  Problems problems_;
  SettingChecks settings_;
  PackChecks checks_;
  PendingQuestion pending_;
  size_t questionCount_ = 0;
  bool orphanReported_ = false;
};

}  // namespace

// The reading's parts, which refer to one another: they stay in one place while it lasts.
struct PackReading::State {
  State(std::string_view bytes, PackNotes notes) : lines(bytes), reader(result, notes) {}

  PackResult result;
  Problems problems{result.problems, result.unlistedProblems};
  PackLines lines;
  PackReader reader;
  std::optional<LineReading> line;  // the line being read, when one is
  bool ended = false;               // past the last line read: the last checks may remain
  bool done = false;
};

PackReading::PackReading(std::string_view bytes, PackNotes notes)
    : state_(std::make_unique<State>(bytes, notes)) {
  Problems& problems = state_->problems;
  if (bytes.size() > kPackMaxBytes) {
    problems.Add(1, 1,
                 "the file holds more than " + std::to_string(kPackMaxBytes) +
                     " bytes (4 MiB), the most a pack may hold");
    state_->done = true;
    return;
  }
  // Without a line feed, a pack saved with a carriage return alone at each line's end is one long
  // line: say so, rather than report that line's troubles.
  if (const std::string_view text = state_->lines.Rest();
      text.find('\n') == std::string_view::npos) {
    if (const size_t cr = text.find('\r'); cr != std::string_view::npos && cr + 1 < text.size()) {
      problems.Add(1, 1, "the pack's lines end in CR alone: save it with LF or CRLF line ends");
      state_->done = true;
    }
  }
}

PackReading::~PackReading() = default;

bool PackReading::Step(size_t lines) {
  State& s = *state_;
  size_t budget = lines > ~size_t{0} / kLineCharacters ? ~size_t{0} : lines * kLineCharacters;
  while (!s.done && budget > 0) {
    // The checks of the question finished last come first, as its problems do.
    if (!s.reader.Work(budget)) continue;
    if (s.ended) {
      if (s.reader.QuestionCount() == 0) {
        s.problems.Add(1, 1, "the pack holds no questions: write at least one");
      }
      s.done = true;
      break;
    }
    if (!s.line) {
      const std::optional<std::string_view> next = s.reader.Full() ? std::nullopt : s.lines.Next();
      if (!next) {
        s.reader.Finish();
        s.ended = true;
        continue;
      }
      s.line.emplace(s.lines.LineNumber(), *next);
    }
    if (!s.line->Read(budget, s.problems)) continue;
    // A comment line (which may be as long as the pack) leaves the question it stands in open.
    if (!s.line->Comment()) s.reader.Line(s.line->LineNumber(), s.line->TakeText());
    s.line.reset();
    budget -= std::min(budget, kLineCharacters);
  }
  return s.done;
}

PackResult PackReading::Finish() {
  while (!Step(~size_t{0})) {
  }
  PackResult result = std::move(state_->result);
  if (!result.Good()) {
    result.records.clear();
    result.checks.clear();
  }
  return result;
}

PackResult ReadPack(std::string_view bytes, PackNotes notes) {
  return PackReading(bytes, notes).Finish();
}

std::vector<questions::QuestionRecord> BankOfPack(std::vector<questions::QuestionRecord> records) {
  records.push_back(questions::SentinelRecord());
  return records;
}

std::string PackTitle(std::string_view bytes) {
  const auto trimmed = [](std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return std::string_view();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
  };
  PackLines lines(bytes);
  while (const std::optional<std::string_view> next = lines.Next()) {
    const std::string_view line = trimmed(*next);
    if (line.empty() || line[0] == kSettingMark) continue;
    if (line[0] != kCommentMark) return "";  // the first question: no comment above it
    return std::string(trimmed(line.substr(1, line.find(':') - 1)));
  }
  return "";
}

}  // namespace quelb::packs

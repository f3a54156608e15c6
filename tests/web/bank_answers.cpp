// The built-in bank as the page's accessibility test needs it: for each question, the sentence
// its announcement says (the shown rows joined by a blank) and the right answer, as one JSON array
// on standard output: [{"question": "...", "kind": 0, "answer": "..."}, ...].
#include <cstdio>
#include <string>
#include <string_view>

#include "questions/question_bank.h"
#include "runtime/announcements.h"
#include "runtime/cp437.h"
#include "screen/question_display.h"

using namespace quelb;

namespace {

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + '"';
}

}  // namespace

int main() {
  std::string json = "[";
  for (const questions::QuestionRecord& record : questions::BuiltInRecords()) {
    if (record.questionText == questions::kSentinelText) break;
    std::string sentence;
    for (const std::string& line : screen::WrapQuestion(record.questionText)) {
      const std::string row = Trimmed(line);
      if (row.empty()) continue;
      if (!sentence.empty()) sentence += ' ';
      sentence += row;
    }
    const int kind = questions::KindNumber(record.kind);
    const std::string& answer = kind == 2   ? record.answer2
                                : kind == 3 ? record.answer3
                                            : record.answer1;
    if (json.size() > 1) json += ",\n";
    json += "{\"question\": " + JsonString(runtime::Cp437ToUtf8(sentence)) +
            ", \"kind\": " + std::to_string(kind) +
            ", \"answer\": " + JsonString(runtime::Cp437ToUtf8(answer)) + "}";
  }
  json += "]\n";
  std::fputs(json.c_str(), stdout);
  return 0;
}

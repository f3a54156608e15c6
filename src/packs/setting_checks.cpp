// The settings a pack may give: each one's name, the values it takes, and the checks of a setting
// line against them.
#include "packs/setting_checks.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "runtime/escapes.h"
#include "runtime/utf8.h"

namespace quelb::packs {

namespace {

// A name or value is read, and shown in a message, as far as its first 40 characters and "…":
// none that a setting takes is that long, and a setting line as long as a pack gives a short
// message.
constexpr size_t kReadCharacters = 40;

// `text` in UTF-8, ASCII letters in lower case: setting names and values are read in any case.
std::string LowerAscii(std::u32string_view text) {
  std::string out;
  for (const char32_t code : text.substr(0, kReadCharacters)) {
    runtime::AppendUtf8(out, code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
  }
  if (text.size() > kReadCharacters) out += "\u2026";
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

static_assert(kSettingRules.size() == kSettingCount);

}  // namespace

void SettingChecks::Setting(const Segment& segment) {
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
                               : "unknown setting \"@" + runtime::EscapeUnprintable(name) +
                                     "\"; the settings are " + SettingNames());
    return;
  }
  const auto index = static_cast<size_t>(rule - kSettingRules.begin());
  const int valueColumn = segment.column + static_cast<int>(valueStart);
  if (given_[index]) {
    problems_.Add(segment.line, segment.markColumn,
                  "the setting \"@" + name + "\" is given twice: keep one");
    return;
  }
  given_[index] = true;
  if (!rule->set(value, settings_)) {
    problems_.Add(segment.line, valueColumn,
                  (value.empty() ? "\"@" + name + "\" needs a value"
                                 : "\"@" + name + "\" does not take \"" +
                                       runtime::EscapeUnprintable(value) + "\"") +
                      ": write " + std::string(rule->allowed));
  }
}

}  // namespace quelb::packs

// The game's announcements: what the screen shows, as plain lines of text for a screen reader, made
// at the points where the game prints or decides. Nothing here knows a display or a browser.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/screen.h"

namespace quelb::runtime {

enum class AnnouncementKind {
  kTitle,                // one line of the title screen: the caption, credit line, hint, prompt
  kQuestion,             // the question as its typing out begins, its rows joined with a space
  kOption,               // "A. text", as each option appears
  kAwaitingTypedAnswer,  // "Type your answer, then Enter"
  kAwaitingChoice,       // "Press A, B or C"
  kEntryLine,            // the typed text as the entry line shows it, after every edit
  kVerdictRight,         // "Right"
  kVerdictWrong,         // "Wrong"
  kScore,                // the score in words, "2 out of 3, 66 percent right"
  kSearching,            // "Searching..."
  kHelp,                 // one line of the help overlay
  kSoundNotice,          // "SOUND ON" or "SOUND OFF"
  kEnded,                // "Game ended": the program is ending
  kRightAnswer,          // "Answer: MERCURY", after a wrong answer when the player asks to learn it
  kRoundEnd,             // one line of a round's end screen: its final score, the best, the prompt
};

// What the game waits for from the player, as its announcements mark where each wait begins.
enum class InputPhase {
  kNone,         // nothing asked of the player (a question typing out, the feedback, the end)
  kAnyKey,       // a key goes on: the title screen, the help overlay
  kTypedAnswer,  // the entry line reads a typed answer (help may be called up)
  kChoice,       // A, B or C is awaited (help may be called up)
};

// What each kind of announcement is, beyond its text.
struct AnnouncementKindFacts {
  AnnouncementKind kind = AnnouncementKind::kTitle;
  // The kind's name for a listener beyond the program (the page's scripts); the two awaited
  // answers share one, as the two verdicts do.
  std::string_view name;
  // The words for what the screen says only by layout, colour or flash; empty for the kinds that
  // say what was printed.
  std::string_view fixedWords;
  // The wait an announcement of the kind begins; nullopt when the wait goes on (an entry line
  // redrawn, the score, the sound notice).
  std::optional<InputPhase> phaseAfter;
};

// Every kind, in the order of AnnouncementKind.
inline constexpr std::array<AnnouncementKindFacts, 15> kAnnouncementKinds{{
    {AnnouncementKind::kTitle, "title", {}, InputPhase::kAnyKey},
    {AnnouncementKind::kQuestion, "question", {}, InputPhase::kNone},
    {AnnouncementKind::kOption, "option", {}, InputPhase::kNone},
    {AnnouncementKind::kAwaitingTypedAnswer, "awaiting", "Type your answer, then Enter",
     InputPhase::kTypedAnswer},
    {AnnouncementKind::kAwaitingChoice, "awaiting", "Press A, B or C", InputPhase::kChoice},
    {AnnouncementKind::kEntryLine, "entry", {}, std::nullopt},
    {AnnouncementKind::kVerdictRight, "verdict", "Right", InputPhase::kNone},
    {AnnouncementKind::kVerdictWrong, "verdict", "Wrong", InputPhase::kNone},
    {AnnouncementKind::kScore, "score", {}, std::nullopt},
    {AnnouncementKind::kSearching, "searching", {}, InputPhase::kNone},
    {AnnouncementKind::kHelp, "help", {}, InputPhase::kAnyKey},
    {AnnouncementKind::kSoundNotice, "sound", {}, std::nullopt},
    {AnnouncementKind::kEnded, "ended", "Game ended", InputPhase::kNone},
    {AnnouncementKind::kRightAnswer, "answer", {}, std::nullopt},
    {AnnouncementKind::kRoundEnd, "round", {}, InputPhase::kAnyKey},
}};

static_assert(
    [] {
      for (size_t i = 0; i < kAnnouncementKinds.size(); ++i) {
        if (static_cast<size_t>(kAnnouncementKinds[i].kind) != i) return false;
      }
      return true;
    }(),
    "kAnnouncementKinds lists every kind once, in order");

constexpr const AnnouncementKindFacts& FactsOf(AnnouncementKind kind) {
  return kAnnouncementKinds[static_cast<size_t>(kind)];
}

// A score as the game counts it: right answers out of those answered.
struct AnnouncedScore {
  int correct = 0;
  int answered = 0;
  bool operator==(const AnnouncedScore&) const = default;
};

// What an announcement's text speaks of, for a listener that needs the facts and not the words.
struct AnnouncedFacts {
  // The score line a question's screen shows (kQuestion); the score after a verdict (kScore).
  std::optional<AnnouncedScore> score;
  // Whether the tune is on now (kSoundNotice).
  std::optional<bool> soundOn;

  static AnnouncedFacts OfScore(AnnouncedScore score) { return {score, std::nullopt}; }
  static AnnouncedFacts OfSound(bool on) { return {std::nullopt, on}; }
  bool operator==(const AnnouncedFacts&) const = default;
};

struct Announcement {
  Announcement() = default;
  Announcement(AnnouncementKind kind, std::string text, AnnouncedFacts facts = {})
      : kind(kind), text(std::move(text)), facts(facts) {}

  AnnouncementKind kind = AnnouncementKind::kTitle;
  std::string text;  // UTF-8, one line
  AnnouncedFacts facts;
  bool operator==(const Announcement&) const = default;
};

using AnnouncementListener = std::function<void(const Announcement&)>;

// Rows and columns (1-based, both ends included) of the text grid whose cells are read back.
struct ScreenArea {
  int firstRow = 1;
  int lastRow = 1;
  int firstColumn = 1;
  int lastColumn = kTextColumns;
};

// Turns what the game printed into announcements and hands them to the listener. The same
// announcement twice in a row (an entry line redrawn unchanged, the search indicator printed again)
// is handed on once.
class Announcer {
 public:
  void SetListener(AnnouncementListener listener);
  bool Listening() const { return static_cast<bool>(listener_); }

  // `printed`: the code page 437 text the game printed; ignored by the kinds with fixed words.
  void Announce(AnnouncementKind kind, std::string_view printed, const AnnouncedFacts& facts = {});
  // The text the cells of `area` show now: one announcement for a question, one per row that is
  // not blank for the other kinds.
  void Announce(AnnouncementKind kind, const Screen& screen, const ScreenArea& area);

 private:
  void Deliver(AnnouncementKind kind, std::string_view printed, const AnnouncedFacts& facts = {});

  AnnouncementListener listener_;
  std::optional<Announcement> last_;  // the last one handed on since the listener was set
};

}  // namespace quelb::runtime

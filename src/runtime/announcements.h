// The game's announcements: what the screen shows, as plain lines of text for a screen reader, made
// at the points where the game prints or decides. Nothing here knows a display or a browser.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

struct Announcement {
  AnnouncementKind kind = AnnouncementKind::kTitle;
  std::string text;  // UTF-8, one line
  bool operator==(const Announcement&) const = default;
};

using AnnouncementListener = std::function<void(const Announcement&)>;

// Rows and columns (1-based, both ends included) of the text grid whose cells are read back.
struct ScreenArea {
  int first_row = 1;
  int last_row = 1;
  int first_column = 1;
  int last_column = kTextColumns;
};

// The words for what the screen says only by layout, colour or flash; empty for the other kinds.
std::string_view FixedWords(AnnouncementKind kind);

// Turns what the game printed into announcements and hands them to the listener. The same
// announcement twice in a row (an entry line redrawn unchanged, the search indicator printed again)
// is handed on once.
class Announcer {
 public:
  void SetListener(AnnouncementListener listener);
  bool Listening() const { return static_cast<bool>(listener_); }

  // `printed`: the code page 437 text the game printed; ignored by the kinds with fixed words.
  void Announce(AnnouncementKind kind, std::string_view printed);
  // The text the cells of `area` show now: one announcement for a question, one per row that is
  // not blank for the other kinds.
  void Announce(AnnouncementKind kind, const Screen& screen, const ScreenArea& area);

 private:
  void Deliver(AnnouncementKind kind, std::string_view printed);

  AnnouncementListener listener_;
  std::optional<Announcement> last_;  // the last one handed on since the listener was set
};

}  // namespace quelb::runtime

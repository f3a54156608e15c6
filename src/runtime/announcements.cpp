// Composes the announcements: reads printed text or the text grid back, trims the blanks the screen
// uses for layout, and puts the plain words in where the screen speaks by colour or flash.
#include "runtime/announcements.h"

#include "runtime/game_text.h"

namespace quelb::runtime {

namespace {

// Code 0 (the blank half of an extended key) shows as a blank like the space.
bool IsBlank(char c) {
  return c == ' ' || c == '\0';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// An option row reads "A", two untouched cells, then the option text: "A. text".
std::string OptionText(std::string_view row) {
  if (row.empty()) return {};
  std::string text(1, row.front());
  text += '.';
  if (const std::string_view option = Trimmed(row.substr(1)); !option.empty()) {
    text += ' ';
    text += option;
  }
  return text;
}

}  // namespace

void Announcer::SetListener(AnnouncementListener listener) {
  listener_ = std::move(listener);
  last_.reset();
}

void Announcer::Announce(AnnouncementKind kind, std::string_view printed,
                         const AnnouncedFacts& facts) {
  if (listener_) Deliver(kind, printed, facts);
}

void Announcer::Announce(AnnouncementKind kind, const Screen& screen, const ScreenArea& area) {
  if (!listener_) return;
  const int width = area.lastColumn - area.firstColumn + 1;
  std::string joined;
  for (int row = area.firstRow; row <= area.lastRow; ++row) {
    const std::string cells = screen.CellText(row, area.firstColumn, width);
    const std::string_view line = Trimmed(cells);
    if (line.empty()) continue;
    if (kind != AnnouncementKind::kQuestion) {
      Deliver(kind, line);
      continue;
    }
    if (!joined.empty()) joined += ' ';  // a wrapped question is one sentence
    joined += line;
  }
  if (!joined.empty()) Deliver(kind, joined);
}

void Announcer::Deliver(AnnouncementKind kind, std::string_view printed,
                        const AnnouncedFacts& facts) {
  Announcement announcement{kind, {}, facts};
  if (const std::string_view words = FactsOf(kind).fixedWords; !words.empty()) {
    announcement.text = words;
  } else if (kind == AnnouncementKind::kEntryLine) {
    announcement.text = GameTextToUtf8(printed);  // as typed: its blanks are part of the answer
  } else if (kind == AnnouncementKind::kOption) {
    announcement.text = GameTextToUtf8(OptionText(Trimmed(printed)));
  } else {
    announcement.text = GameTextToUtf8(Trimmed(printed));
  }
  if (announcement == last_) return;
  last_ = announcement;
  listener_(announcement);
}

}  // namespace quelb::runtime

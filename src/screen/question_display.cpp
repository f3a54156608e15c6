// Types the question out one character at a time from row 7, each line reprinted centred after
// every character so that it grows outward from the middle, wrapped at a space once it holds 66
// characters.
#include "screen/question_display.h"

#include "runtime/game_text.h"

namespace quelb::screen {
namespace {

constexpr runtime::Micros kCharacterPause = 15'000;

// Centred start column; the runtime rounds a half to the even neighbour (L = 3 gives 38, 5 gives
// 38).
double StartColumn(size_t length) {
  if (length > kWidestQuestionLine) return 1;
  return (static_cast<double>(runtime::kTextColumns) - static_cast<double>(length)) / 2;
}

// Adds one character of the text (a unit of a game text) to the line being built, which takes
// `lineCells` cells. A space met once the line takes more than 65 cells first finishes the line: it
// moves to `finished`, and the new line begins with that space. Returns whether a line was
// finished.
bool AddCharacter(std::string& questionLine, int& lineCells, std::string_view c,
                  std::string& finished) {
  bool lineFinished = false;
  if (c.size() == 1 &&
      BreaksLine(static_cast<unsigned char>(c[0]), static_cast<size_t>(lineCells))) {
    finished.swap(questionLine);
    questionLine.clear();
    lineCells = 0;
    lineFinished = true;
  }
  const size_t start = questionLine.size();
  if (c.size() == 1) {
    questionLine += ShownCharacter(c[0]);
  } else {
    questionLine += c;
  }
  // The line's units are the text's own (a marker becomes another ASCII character), so its cells
  // are the sum of its units' cells.
  lineCells += c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x80
                   ? 1
                   : runtime::TextCells(std::string_view(questionLine).substr(start));
  return lineFinished;
}

// Calls visit(unit) for each unit of a game text, in order.
template <typename Visit>
void ForEachUnit(std::string_view text, Visit&& visit) {
  while (!text.empty()) {
    const size_t length = runtime::NextUnit(text).length;
    visit(text.substr(0, length));
    text.remove_prefix(length);
  }
}

}  // namespace

std::vector<std::string> WrapQuestion(std::string_view questionText) {
  std::vector<std::string> lines;
  std::string questionLine, finished;
  int lineCells = 0;
  ForEachUnit(questionText, [&](std::string_view c) {
    if (AddCharacter(questionLine, lineCells, c, finished)) lines.push_back(std::move(finished));
  });
  if (!questionText.empty()) lines.push_back(std::move(questionLine));
  return lines;
}

// The question as a screen reader says it: the rows it will show, each without the blanks around
// it, joined by a space into one sentence.
std::string SpokenQuestion(std::string_view questionText) {
  std::string spoken;
  for (const std::string& line : WrapQuestion(questionText)) {
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    if (!spoken.empty()) spoken += ' ';
    spoken += line.substr(first, line.find_last_not_of(' ') - first + 1);
  }
  return spoken;
}

void ShowQuestion(runtime::Runtime& rt, const std::string& questionText,
                  const runtime::AnnouncedFacts& facts) {
  // Said as its typing out begins, so that the speech runs while the rows fill and the answer's
  // prompt after it is heard a second or so sooner.
  rt.Announce(
      runtime::AnnouncementKind::kQuestion, [&] { return SpokenQuestion(questionText); }, facts);
  std::string questionLine, finished;
  int lineCells = 0;
  int questionRow = kQuestionFirstRow;
  ForEachUnit(questionText, [&](std::string_view c) {
    // The finished line stays as last printed; the continuation starts with the space.
    if (AddCharacter(questionLine, lineCells, c, finished)) ++questionRow;
    // Colour and position are set before every print, so a hot-key handler that ran in the pause
    // before cannot disturb the next one.
    rt.SetTextColour(2);
    rt.MoveCursor(questionRow, StartColumn(static_cast<size_t>(lineCells)));
    rt.PrintText(questionLine);
    rt.NewLine();
    rt.Pause(kCharacterPause);
  });
}

}  // namespace quelb::screen

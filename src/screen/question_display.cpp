// Types the question out one character at a time from row 7, each line reprinted centred after
// every character so that it grows outward from the middle, wrapped at a space once it holds 66
// characters.
#include "screen/question_display.h"

namespace quelb::screen {
namespace {

constexpr int kFirstRow = 7;
constexpr size_t kLineBreakThreshold = 65;  // a line ends at a space once longer than this
constexpr double kScreenColumns = 80;
constexpr size_t kWidestCentredLine = 78;  // column 1 is the leftmost start
constexpr runtime::Micros kCharacterPause = 15'000;

// Centred start column; the runtime rounds a half to the even neighbour (L = 3 gives 38, 5 gives
// 38).
double StartColumn(size_t length) {
  if (length > kWidestCentredLine) return 1;
  return (kScreenColumns - static_cast<double>(length)) / 2;
}

}  // namespace

void ShowQuestion(runtime::Runtime& rt, const std::string& questionText) {
  std::string questionLine;
  int questionRow = kFirstRow;
  for (const char c : questionText) {
    switch (c) {
      case '^':
        questionLine += '"';
        break;
      case '@':
        questionLine += ',';
        break;
      case ' ':
        // The finished line stays as last printed; the continuation starts with this space.
        if (questionLine.size() > kLineBreakThreshold) {
          questionLine.clear();
          ++questionRow;
        }
        questionLine += ' ';
        break;
      default:
        questionLine += c;
        break;
    }
    // Colour and position are set before every print, so a hot-key handler that ran in the pause
    // before cannot disturb the next one.
    rt.SetTextColour(2);
    rt.MoveCursor(questionRow, StartColumn(questionLine.size()));
    rt.PrintText(questionLine);
    rt.NewLine();
    rt.Pause(kCharacterPause);
  }
  rt.Announce(runtime::AnnouncementKind::kQuestion, runtime::ScreenArea{kFirstRow, questionRow});
}

}  // namespace quelb::screen

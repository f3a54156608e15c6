// Feedback: which option rows go, the flash of one picture tick by tick, the counters and the
// length of the whole procedure.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "answers/feedback.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "runtime/timing.h"

namespace quelb::answers {
namespace {

using runtime::Micros;
using runtime::TicksToMicros;
namespace keys = runtime::keys;
namespace scan = runtime::scan;

constexpr int kOptionRows[] = {13, 15, 17};

// A question screen after the answer: the pictures at rest in red, three option lines drawn, and
// markers just outside the span that the feedback may erase.
struct FeedbackRig {
  runtime::HeadlessPlatform platform;
  runtime::Runtime rt{platform};
  float correctCount = 3;
  float answeredCount = 5;
  float rightCount = 3;
  float wrongCount = 2;

  FeedbackRig() {
    rt.SetPalette(5, 4);
    rt.SetPalette(7, 4);
    rt.SetTextColour(3);
    for (const int row : kOptionRows) {
      rt.MoveCursor(row, 22);
      rt.PrintText(OptionLine(row));  // columns 22-54
    }
  }
  std::string Row(int row) { return rt.GetScreen().CellText(row, 22, 33); }
  std::string OptionLine(int row) {
    return "|A  " + std::string(27, static_cast<char>('a' + row)) + "z|";
  }
  std::string Blanked() { return "|" + std::string(31, ' ') + "|"; }
  // Which option rows still show their line; the blanked ones must be dark from column 23 to 53.
  std::vector<int> RowsKept() {
    std::vector<int> kept;
    for (const int row : kOptionRows) {
      if (Row(row) == OptionLine(row)) {
        kept.push_back(row);
        continue;
      }
      EXPECT_EQ(Row(row), Blanked()) << "row " << row;
      for (int y = (row - 1) * 16; y < row * 16; ++y) {
        for (int x = 22 * 8; x < 53 * 8; ++x) EXPECT_EQ(rt.GetScreen().Pixel(x, y), 0);
      }
    }
    return kept;
  }
  // Palette entries 5 and 7 in the middle of each clock tick from the start of the call.
  std::vector<std::array<int, 2>>& SamplePalette(int ticks) {
    rt.DefineHotKey(runtime::HotKey::kSound, 0, scan::kF12);
    rt.EnableHotKey(runtime::HotKey::kSound);
    rt.OnHotKey(runtime::HotKey::kSound, [this] {
      samples.push_back({rt.GetScreen().Palette()[5], rt.GetScreen().Palette()[7]});
    });
    const Micros start = rt.Now();
    for (int tick = 0; tick < ticks; ++tick) {
      platform.PressAt(start + TicksToMicros(tick) + TicksToMicros(1) / 2,
                       keys::Extended(scan::kF12));
    }
    return samples;
  }
  std::vector<std::array<int, 2>> samples;
};

TEST(Feedback, RightAnswerKeepsTheRightOptionRow) {
  struct Case {
    int kind;
    std::vector<int> kept;
  };
  const Case cases[] = {
      {0, {13}},  // a typed answer: its entry line on row 15 goes
      {1, {13}}, {2, {15}}, {3, {17}}, {4, {13, 15, 17}}, {-1, {13, 15, 17}},
  };
  for (const Case& c : cases) {
    FeedbackRig rig;
    ReportCorrect(rig.rt, c.kind, rig.correctCount, rig.answeredCount, rig.rightCount);
    EXPECT_EQ(rig.RowsKept(), c.kept) << "kind " << c.kind;
  }
}

TEST(Feedback, WrongAnswerKeepsTheChosenOptionRow) {
  struct Case {
    int chosenOption;
    std::vector<int> kept;
  };
  const Case cases[] = {
      {0, {13, 15, 17}},  // a typed answer: the entry line stays during the flash
      {1, {13}},         {2, {15}}, {3, {17}}, {7, {13, 15, 17}},
  };
  for (const Case& c : cases) {
    FeedbackRig rig;
    ReportWrong(rig.rt, c.chosenOption, rig.wrongCount, rig.answeredCount);
    EXPECT_EQ(rig.RowsKept(), c.kept) << "chosen option " << c.chosenOption;
  }
}

TEST(Feedback, CountersGrowByOne) {
  FeedbackRig right;
  ReportCorrect(right.rt, 2, right.correctCount, right.answeredCount, right.rightCount);
  EXPECT_EQ(right.correctCount, 4);
  EXPECT_EQ(right.answeredCount, 6);
  EXPECT_EQ(right.rightCount, 4);

  FeedbackRig wrong;
  ReportWrong(wrong.rt, 1, wrong.wrongCount, wrong.answeredCount);
  EXPECT_EQ(wrong.wrongCount, 3);
  EXPECT_EQ(wrong.answeredCount, 6);

  // The first answer of a game.
  FeedbackRig first;
  first.correctCount = first.answeredCount = first.rightCount = first.wrongCount = 0;
  ReportWrong(first.rt, 3, first.wrongCount, first.answeredCount);
  EXPECT_EQ(first.answeredCount, 1);
  EXPECT_EQ(first.wrongCount, 1);
  EXPECT_EQ(first.rightCount, 0);
}

// The flash after a verdict, tick by tick, in both styles: a right answer flashes the left
// picture (attribute 5), a wrong one the right picture (attribute 7), and the other stays red (4).
// The full flash is eight cycles of 15, 7, 4, one tick each; the calm one holds each of them 8
// ticks, with at most three changes in any second (18.2 ticks), so the feedback lasts exactly as
// long. Both then rest 25 ticks: 49 ticks in all.
TEST(Feedback, TheVerdictFlashesItsPictureTickByTick) {
  std::vector<int> full;
  for (int cycle = 0; cycle < 8; ++cycle) full.insert(full.end(), {15, 7, 4});
  full.insert(full.end(), 25, 4);
  std::vector<int> calm(8, 15);
  calm.insert(calm.end(), 8, 7);
  calm.insert(calm.end(), 8 + 25, 4);
  const struct {
    bool right;
    FlashStyle style;
    const std::vector<int>& colours;
    size_t changes;
  } cases[] = {
      {true, FlashStyle::kFull, full, 24},
      {false, FlashStyle::kFull, full, 24},
      {true, FlashStyle::kCalm, calm, 3},
      {false, FlashStyle::kCalm, calm, 3},
  };
  for (const auto& c : cases) {
    const std::string name = std::string(c.right ? "right" : "wrong") +
                             (c.style == FlashStyle::kCalm ? ", calm" : ", full");
    FeedbackRig rig;
    auto& samples = rig.SamplePalette(49);
    if (c.right) {
      ReportCorrect(rig.rt, 2, rig.correctCount, rig.answeredCount, rig.rightCount, c.style);
    } else {
      ReportWrong(rig.rt, 1, rig.wrongCount, rig.answeredCount, c.style);
    }
    const size_t flashed = c.right ? 0 : 1;
    ASSERT_EQ(samples.size(), c.colours.size()) << name;
    size_t changes = 0;
    int previous = 4;
    for (size_t tick = 0; tick < samples.size(); ++tick) {
      EXPECT_EQ(samples[tick][flashed], c.colours[tick]) << name << ", tick " << tick;
      EXPECT_EQ(samples[tick][1 - flashed], 4) << name << ", tick " << tick;
      changes += samples[tick][flashed] != previous;
      previous = samples[tick][flashed];
    }
    EXPECT_EQ(changes, c.changes) << name;
    EXPECT_EQ(rig.rt.GetScreen().Palette()[5], 4) << name;
    EXPECT_EQ(rig.rt.GetScreen().Palette()[7], 4) << name;
    // 24 waits of one tick and one of 25 ticks, each rounded down to a whole microsecond.
    EXPECT_EQ(rig.rt.Now(), 24 * TicksToMicros(1) + TicksToMicros(25)) << name;
    EXPECT_NEAR(static_cast<double>(rig.rt.Now()), static_cast<double>(TicksToMicros(49)), 30);
  }
}

TEST(Feedback, FlashRecoloursOnlyItsAttribute) {
  FeedbackRig rig;
  const auto before = rig.rt.GetScreen().Palette();
  FlashPicture(rig.rt, 7);
  EXPECT_EQ(rig.rt.GetScreen().Palette(), before);
  EXPECT_EQ(rig.rt.Now(), 24 * TicksToMicros(1));
}

struct RightAnswerCase {
  RightAnswer answer;
  int chosenOption;
  int row;                // where the right answer shows
  std::string rowText;    // columns 22 to 55 of that row afterwards
  std::string announced;  // the announcement after the verdict, before the score line
};

TEST(Feedback, WrongAnswerShowsTheRightAnswerWhenAsked) {
  const std::string dark(34, ' ');
  const RightAnswerCase cases[] = {
      // A typed answer: "Answer: " and the first accepted answer, centred on row 17.
      {{0, "MERCURY", 0},
       0,
       17,
       std::string(10, ' ') + "Answer: MERCURY" + std::string(9, ' '),
       "Answer: MERCURY"},
      // The longest answer the entry line takes fills the columns the next question blanks.
      {{0, std::string(26, 'W'), 0},
       0,
       17,
       "Answer: " + std::string(26, 'W'),
       "Answer: " + std::string(26, 'W')},
      // A right option comes back on its row, as the question showed it (the rig's markers
      // stand at columns 22 and 54).
      {{2, "Saturn", 37},
       1,
       15,
       "|" + std::string(11, ' ') + "B  Saturn" + std::string(11, ' ') + "| ",
       "Answer: B. Saturn"},
  };
  for (const RightAnswerCase& c : cases) {
    FeedbackRig rig;
    std::vector<runtime::Announcement> heard;
    rig.rt.SetAnnouncementListener([&](const runtime::Announcement& a) { heard.push_back(a); });
    if (c.answer.kind == 0) {
      for (const int row : kOptionRows) {
        rig.rt.MoveCursor(row, 22);
        rig.rt.PrintText(dark);
      }
    }
    ReportWrong(rig.rt, c.chosenOption, rig.wrongCount, rig.answeredCount, FlashStyle::kFull,
                c.answer);
    EXPECT_EQ(rig.rt.GetScreen().CellText(c.row, 22, 34), c.rowText);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].kind, runtime::AnnouncementKind::kVerdictWrong);
    EXPECT_EQ(heard[1].kind, runtime::AnnouncementKind::kRightAnswer);
    EXPECT_EQ(heard[1].text, c.announced);
    EXPECT_EQ(heard[2].kind, runtime::AnnouncementKind::kScore);
    EXPECT_EQ(rig.rt.Now(), 24 * TicksToMicros(1) + TicksToMicros(25));
  }
}

}  // namespace
}  // namespace quelb::answers

// The opening scene: the picture scripts and their touch-ups on a bare screen, then the whole
// sequence run headless, with its pictures, the texts, the palette and the waiting key (the
// composed scene itself is a golden frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "runtime/headless/headless_platform.h"
#include "runtime/keys.h"
#include "runtime/runtime.h"
#include "tests/support/runtime_inspector.h"
#include "title/title_sequence.h"

namespace quelb::title {
namespace {

using runtime::Picture;
using runtime::RuntimeInspector;
using runtime::Screen;

// Bounds are inclusive. An empty box starts inside out, so the first Add sets all four sides:
// Add(5, 7) gives x 5-5, y 7-7.
struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  void Add(int x, int y) {
    left = std::min(left, x), top = std::min(top, y);
    right = std::max(right, x), bottom = std::max(bottom, y);
  }
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "x " << box.left << "-" << box.right << ", y " << box.top << "-" << box.bottom;
}

Box ScreenBox(const Screen& screen) {
  Box box;
  for (int y = 0; y < runtime::kScreenHeight; ++y) {
    for (int x = 0; x < runtime::kScreenWidth; ++x) {
      if (screen.Pixel(x, y) != 0) box.Add(x, y);
    }
  }
  return box;
}

// The box of the non-zero pixels; fails if any of them is not `colour`.
Box PictureBox(const Picture& picture, int colour) {
  Box box;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.At(x, y) == 0) continue;
      // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void; the
      // scan goes on and the box still takes in the odd pixel.
      EXPECT_EQ(picture.At(x, y), colour) << x << "," << y;
      box.Add(x, y);
    }
  }
  return box;
}

struct Pen {
  int x, y;
  bool operator==(const Pen&) const = default;
};

struct FigureFixture : ::testing::Test {
  Screen screen;
  FigureFixture() { screen.SetGraphicsMode(); }
  Pen PenAt() const { return {screen.PenX(), screen.PenY()}; }
};

using TitleFigures = FigureFixture;

TEST_F(TitleFigures, PenAfterEachScript) {
  // The loop runs to the number of scripts and reads this table by index, so a further script
  // needs its pen position here. Checking after each script shows which one went astray.
  const Pen first[] = {{305, 269}, {335, 277}, {340, 238}, {328, 246}, {240, 239}};
  for (size_t i = 0; i < kFirstFigureScripts.size(); ++i) {
    screen.Draw(kFirstFigureScripts[i]);
    EXPECT_EQ(PenAt(), first[i]) << "first figure, script " << i + 1;
    EXPECT_EQ(screen.DrawColour(), i < 4 ? 5 : 0);
  }
  screen.ClearScreen();
  const Pen second[] = {{320, 287}, {334, 239}, {342, 215}, {323, 239}};
  for (size_t i = 0; i < kSecondFigureScripts.size(); ++i) {
    screen.Draw(kSecondFigureScripts[i]);
    EXPECT_EQ(PenAt(), second[i]) << "second figure, script " << i + 1;
  }
}

TEST_F(TitleFigures, FirstFigureOutlineAndTouchUps) {
  for (const auto script : kFirstFigureScripts) screen.Draw(script);
  EXPECT_EQ(ScreenBox(screen), (Box{289, 211, 353, 295}));
  EXPECT_EQ(screen.Pixel(320, 239), 0);  // where the outline closed, blanked by the last script

  // Paint returns the number of pixels it filled. The exact count guards the outline too: a gap
  // would let the colour run out over the screen and raise it far above 962.
  EXPECT_EQ(screen.Paint(320, 260, 5), 962);
  EXPECT_EQ(PenAt(), (Pen{320, 260}));
  screen.SetPixel(332, 228, 5);
  for (const Pen at : {Pen{331, 226}, Pen{330, 225}}) {
    // These seeds lie in pockets that hold a pixel or two. A count of 0 means nothing was filled
    // there, a larger one that the fill got out.
    const int filled = screen.Paint(at.x, at.y, 5);
    EXPECT_TRUE(filled == 1 || filled == 2) << at.x << "," << at.y << ": " << filled;
  }
  screen.SetPixel(329, 223, 5);
  EXPECT_EQ(screen.Pixel(305, 268), 5);
  EXPECT_EQ(screen.Pixel(307, 267), 5);
}

TEST_F(TitleFigures, SecondFigureOutlineAndFills) {
  for (const auto script : kSecondFigureScripts) screen.Draw(script);
  EXPECT_EQ(ScreenBox(screen), (Box{292, 212, 374, 289}));
  EXPECT_EQ(screen.Paint(330, 245, 7), 1331);
  for (const Pen at : {Pen{321, 239}, Pen{373, 222}, Pen{372, 224}}) {
    const int filled = screen.Paint(at.x, at.y, 7);
    EXPECT_TRUE(filled == 1 || filled == 2) << at.x << "," << at.y << ": " << filled;
  }
  EXPECT_EQ(PenAt(), (Pen{372, 224}));
}

// The whole sequence, run once per test with one key scripted.
struct SequenceFixture : ::testing::Test {
  runtime::HeadlessPlatform platform;
  runtime::Runtime rt{platform};
  TitlePictures pictures;

  SequenceFixture() {
    // Scripted before the sequence starts, because the sequence waits for a key and the
    // constructor would not get past that wait without one.
    platform.Type(runtime::keys::Char('x'));
    PlayTitleSequence(rt, pictures);
  }
  const Screen& GetScreen() { return rt.GetScreen(); }
};

using TitleSequence = SequenceFixture;

TEST_F(TitleSequence, ReturnsWithTheKeyStillWaiting) {
  // The press has left the script but sits unread in the keyboard buffer: the sequence waits for a
  // key without taking it, and the caller reads it.
  EXPECT_EQ(RuntimeInspector::Keys(rt).Buffered(), 1u);
  EXPECT_EQ(platform.ScriptedKeysLeft(), 0u);
  EXPECT_EQ(rt.ReadKey(), "x");
}

TEST_F(TitleSequence, CapturedFigures) {
  ASSERT_EQ(pictures.leftPicture.width, 81);
  ASSERT_EQ(pictures.leftPicture.height, 101);
  // This is the box from the outline test, moved by the corner of the capture: 289 - 280 = 9 and
  // 211 - 205 = 6. For the right picture the corner is 280, 200, so 292 becomes 12 and 212 becomes
  // 12.
  EXPECT_EQ(PictureBox(pictures.leftPicture, 5), (Box{9, 6, 73, 90}));
  ASSERT_EQ(pictures.rightPicture.width, 111);
  ASSERT_EQ(pictures.rightPicture.height, 101);
  EXPECT_EQ(PictureBox(pictures.rightPicture, 7), (Box{12, 12, 94, 89}));
}

TEST_F(TitleSequence, CapturedCaption) {
  const Picture& caption = pictures.captionPicture;
  ASSERT_EQ(caption.width, 100);
  ASSERT_EQ(caption.height, 75);
  Box firstLine;
  Box secondLine;
  for (int y = 0; y < caption.height; ++y) {
    for (int x = 0; x < caption.width; ++x) {
      const int p = caption.At(x, y);
      if (p == 0) continue;
      ASSERT_TRUE(y >= 15 && y <= 46 && x <= 86) << "stray caption pixel at " << x << "," << y;
      // Each line of the caption has a band of 16 pixel rows, 15 to 30 in colour 3 and 31 to 46 in
      // colour 1.
      EXPECT_EQ(p, y <= 30 ? 3 : 1) << x << "," << y;
      (y <= 30 ? firstLine : secondLine).Add(x, y);
    }
  }
  // An empty box passes these four checks, with its top at INT_MAX and its bottom at INT_MIN; the
  // checks of the right edge are what fail then.
  EXPECT_GE(firstLine.top, 15);
  EXPECT_LE(firstLine.bottom, 30);
  EXPECT_GE(secondLine.top, 31);
  EXPECT_LE(secondLine.bottom, 46);
  EXPECT_GT(firstLine.right, 60);  // both lines are there, across most of the width
  EXPECT_GT(secondLine.right, 60);
}

TEST_F(TitleSequence, TextsLieBelowTheFigures) {
  const struct {
    int row, column;
    const char* text;
    int colour;
  } texts[] = {{19, 23, "Based on the novel by Marrowfenton", 8},
               {22, 34, "F1 for help", 2},
               {24, 28, "Press a key to continue...", 12}};
  Box textPixels;
  for (const auto& t : texts) {
    const int length = static_cast<int>(std::string(t.text).size());
    EXPECT_EQ(GetScreen().CellText(t.row, t.column, length), t.text);
    EXPECT_EQ(GetScreen().CellText(t.row, t.column - 1, 1), " ") << t.text;
    EXPECT_EQ(GetScreen().CellText(t.row, t.column + length, 1), " ") << t.text;
    for (int i = 0; i < length; ++i)
      EXPECT_EQ(GetScreen().Cell(t.row, t.column + i).colour, t.colour);
    // Rows and columns count from 1 and a cell is 8 by 16 pixels: row 19 covers y 288 to 303, and
    // column 23 starts at x 176.
    for (int y = 16 * (t.row - 1); y < 16 * t.row; ++y) {
      for (int x = 8 * (t.column - 1); x < 8 * (t.column - 1 + length); ++x) {
        const int p = GetScreen().Pixel(x, y);
        if (p == 0) continue;
        EXPECT_EQ(p, t.colour) << t.text;
        textPixels.Add(x, y);
      }
    }
  }
  EXPECT_GE(textPixels.top, 288);
  // Nothing else lies at or below the credit line.
  for (int y = 288; y < runtime::kScreenHeight; ++y) {
    for (int x = 0; x < runtime::kScreenWidth; ++x) {
      const int p = GetScreen().Pixel(x, y);
      ASSERT_TRUE(p == 0 || p == 8 || p == 2 || p == 12) << x << "," << y;
    }
  }
}

TEST_F(TitleSequence, LeavesTheGamePalette) {
  auto expected = runtime::kDefaultPalette;
  // The figures were drawn with attributes 5 and 7, and both now show colour 4. Comparing the
  // whole palette also catches a change to another entry.
  expected[5] = 4;
  expected[7] = 4;
  EXPECT_EQ(GetScreen().Palette(), expected);
}

// The slide is paced so that its copies are presented one after another.
TEST_F(TitleSequence, SlideIsSeenMoving) {
  // Lower bounds, since the rest of the sequence may take time and frames too: 23 steps need at
  // least 23 pauses and 23 presented frames.
  EXPECT_GE(rt.Now(), 23 * kCaptionSlidePause);
  EXPECT_GE(platform.PresentCount(), 23);
}

}  // namespace
}  // namespace quelb::title

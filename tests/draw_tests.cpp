// The graphics operations of the screen: DRAW scripts, flood fill, pixels, capturing and putting
// pictures, all on a bare Screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runtime/screen.h"

namespace quelb::runtime {
namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with its own screen in
// graphics mode and tests cannot leak pixels or pen positions into one another. The three aliases
// below name this same type and serve only to sort the tests into suites.
struct DrawFixture : ::testing::Test {
  Screen screen;
  DrawFixture() { screen.SetGraphicsMode(); }

  // Counts pixels of any colour but 0 over the whole screen. Beside checks of single pixels, an
  // exact total shows that nothing was drawn elsewhere; pixels drawn in colour 0 go unnoticed.
  int CountNonZero() const {
    return static_cast<int>(std::count_if(screen.Pixels().begin(), screen.Pixels().end(),
                                          [](uint8_t p) { return p != 0; }));
  }
};

using Draw = DrawFixture;
using Paint = DrawFixture;
using Pictures = DrawFixture;

TEST_F(Draw, EveryMoveDrawsBothEndsAndMovesThePen) {
  const struct {
    const char* script;
    int dx, dy;
  } cases[] = {{"U3", 0, -3}, {"D3", 0, 3}, {"L3", -3, 0}, {"R3", 3, 0},
               {"E3", 3, -3}, {"F3", 3, 3}, {"G3", -3, 3}, {"H3", -3, -3}};
  for (const auto& c : cases) {
    screen.ClearScreen();
    // ClearScreen must also bring the pen back to the centre, since the coordinates expected below
    // are offsets from it. Without that each case would start where the last one ended.
    ASSERT_EQ(screen.PenX(), 320);
    ASSERT_EQ(screen.PenY(), 240);
    screen.Draw(std::string("C6") + c.script);
    EXPECT_EQ(screen.PenX(), 320 + c.dx) << c.script;
    EXPECT_EQ(screen.PenY(), 240 + c.dy) << c.script;
    // The signs of the offset give the step per pixel: E3 has dx 3 and dy -3, so sx is 1 and sy is
    // -1, and the loop visits (320, 240) to (323, 237).
    const int sx = (c.dx > 0) - (c.dx < 0);
    const int sy = (c.dy > 0) - (c.dy < 0);
    for (int i = 0; i <= 3; ++i) {
      EXPECT_EQ(screen.Pixel(320 + sx * i, 240 + sy * i), 6) << c.script << " step " << i;
    }
    // A move of length 3 sets four pixels because the starting point is drawn too.
    EXPECT_EQ(CountNonZero(), 4) << c.script;
  }
}

TEST_F(Draw, LowerCaseNoSeparatorsAndMissingNumbers) {
  Screen upper;
  upper.SetGraphicsMode();
  // From (320, 240) the pen goes to (322, 240), then (322, 242), then up-right to (323, 241),
  // where both scripts must end.
  upper.Draw("C4R2D2E1");
  screen.Draw("c4r2d2e");  // a missing number means 1
  EXPECT_TRUE(std::ranges::equal(screen.Pixels(), upper.Pixels()));
  EXPECT_EQ(screen.PenX(), 323);
  EXPECT_EQ(screen.PenY(), 241);

  screen.Draw("cr1");  // colour 1
  EXPECT_EQ(screen.DrawColour(), 1);
  EXPECT_EQ(screen.Pixel(324, 241), 1);
}

TEST_F(Draw, UnknownCommandsAreSkipped) {
  // X5 and M9 are dropped together with their numbers, and so are the separators. Only R2 draws,
  // covering x 320 to 322.
  screen.Draw("C2X5R2;Q B M9 Z");
  EXPECT_EQ(screen.PenX(), 322);
  EXPECT_EQ(screen.PenY(), 240);
  EXPECT_EQ(CountNonZero(), 3);
}

TEST_F(Draw, PenAndColourCarryOverBetweenScripts) {
  screen.Draw("c3r2");
  screen.Draw("d2");
  EXPECT_EQ(screen.Pixel(322, 242), 3);
  EXPECT_EQ(screen.PenY(), 242);
  // The line starts on the pen's own pixel (322, 242), so that corner is erased as well, while the
  // pixel above it keeps colour 3.
  screen.Draw("c0l2");  // colour 0 draws black
  EXPECT_EQ(screen.Pixel(322, 242), 0);
  EXPECT_EQ(screen.Pixel(321, 242), 0);
  EXPECT_EQ(screen.Pixel(322, 241), 3);
}

TEST_F(Draw, OffScreenPartsAreClippedAndThePenGoesOffScreen) {
  screen.Draw("c9l400");  // to x -80
  EXPECT_EQ(screen.PenX(), -80);
  EXPECT_EQ(CountNonZero(), 321);  // x 0..320 of row 240
  EXPECT_EQ(screen.Pixel(0, 240), 9);
  screen.Draw("u300r200");  // both lines lie wholly off the screen
  EXPECT_EQ(screen.PenX(), 120);
  EXPECT_EQ(screen.PenY(), -60);
  EXPECT_EQ(CountNonZero(), 321);
  // From (120, -60) the line meets row 0 after 60 steps, at x 180, and ends at (220, 40). That
  // adds 41 pixels, none of them on row 240.
  screen.Draw("f100");  // re-enters at (180, 0)
  EXPECT_EQ(screen.Pixel(180, 0), 9);
  EXPECT_EQ(screen.Pixel(220, 40), 9);
  EXPECT_EQ(CountNonZero(), 321 + 41);

  // Very long moves neither overflow nor take long; only on-screen pixels are written.
  screen.ClearScreen();
  screen.Draw("c1r999999r999999d999999g999999l999999h999999");
  EXPECT_EQ(CountNonZero(), 320);  // only the first line touches the screen: x 320..639
  screen.ClearScreen();
  screen.Draw("c2h1000000");
  EXPECT_EQ(CountNonZero(), 241);  // (320, 240) up-left to (80, 0)
  EXPECT_EQ(screen.Pixel(80, 0), 2);
  // Thousands of them never wrap the pen round to the other side.
  std::string far;
  // The moves add up to 2,999,997,000, more than a 32-bit int can hold, so the pen position has to
  // be limited in some way rather than simply summed.
  for (int i = 0; i < 3000; ++i) far += "r999999";
  screen.Draw(far);
  EXPECT_GT(screen.PenX(), 1'000'000);
  screen.Draw("c3l5");
  EXPECT_EQ(CountNonZero(), 241);
}

TEST_F(Draw, EveryChangeBumpsTheGeneration) {
  uint64_t before = screen.Generation();
  screen.Draw("c5r1");
  EXPECT_GT(screen.Generation(), before);
  before = screen.Generation();
  screen.Paint(0, 0, 3);
  EXPECT_GT(screen.Generation(), before);
  before = screen.Generation();
  screen.SetPixel(1, 1, 4);
  EXPECT_GT(screen.Generation(), before);
  before = screen.Generation();
  // The picture is captured before the put, so XOR combines the 4x4 corner with itself and turns
  // it to 0, which is a real change of pixels.
  screen.PutPicture(0, 0, screen.Capture(0, 0, 3, 3), PutAction::kXor);
  EXPECT_GT(screen.Generation(), before);
}

TEST_F(Paint, WholeEmptyScreenWithoutBorder) {
  EXPECT_EQ(screen.Paint(17, 400, 3), kScreenWidth * kScreenHeight);
  EXPECT_TRUE(std::ranges::all_of(screen.Pixels(), [](uint8_t p) { return p == 3; }));
  EXPECT_EQ(screen.PenX(), 17);
  EXPECT_EQ(screen.PenY(), 400);
  // A fill colour other than the border passes through what it has filled and still ends.
  EXPECT_EQ(screen.Paint(0, 0, 3, 9), kScreenWidth * kScreenHeight);
}

TEST_F(Paint, StopsAtTheBorderOnly) {
  screen.Draw("c5bm0,0");  // B and M are not drawing commands here: the pen stays
  // SetPixel also moves the pen, so this places the corner from which the outline is drawn.
  screen.SetPixel(100, 100, 5);
  screen.Draw("r20d20l20u20");   // a closed 21x21 outline
  screen.SetPixel(110, 110, 2);  // another colour inside is filled over
  // With no separate border given, colour 5 is both fill and border. The outline spans 100 to 120,
  // which leaves 101 to 119 inside, 19 each way.
  EXPECT_EQ(screen.Paint(105, 105, 5), 19 * 19);
  EXPECT_EQ(screen.Pixel(110, 110), 5);
  EXPECT_EQ(screen.Pixel(99, 100), 0);
  EXPECT_EQ(screen.Pixel(121, 110), 0);
  // The diagonal gap of an outline drawn with diagonal moves does not leak: fill is 4-connected.
  screen.ClearScreen();
  screen.SetPixel(200, 200, 7);
  screen.Draw("c7e5f5g5h5");                 // a diamond
  EXPECT_EQ(screen.Paint(205, 200, 7), 41);  // the points less than 5 steps from its centre
}

TEST_F(Paint, StartOnBorderOrOffScreenFillsNothing) {
  screen.SetPixel(50, 50, 4);
  const uint64_t before = screen.Generation();
  // A start that fills nothing still moves the pen there, as the checks below show, but leaves the
  // generation alone because no pixel changed.
  EXPECT_EQ(screen.Paint(50, 50, 4), 0);
  EXPECT_EQ(screen.Paint(-1, 10, 4), 0);
  EXPECT_EQ(screen.Paint(10, kScreenHeight, 4), 0);
  EXPECT_EQ(screen.PenX(), 10);
  EXPECT_EQ(screen.PenY(), kScreenHeight);
  EXPECT_EQ(screen.Generation(), before);
  EXPECT_EQ(CountNonZero(), 1);
}

// The scanline fill against a plain pixel-by-pixel breadth-first fill on random mazes.
TEST_F(Paint, MatchesAPlainFloodFillOnRandomMazes) {
  // The fixed seed repeats the same mazes on each run with a given standard library. Another
  // library may turn the numbers into other walls, which does no harm as the expected result is
  // computed from the maze itself.
  std::mt19937 random(7);
  for (int round = 0; round < 5; ++round) {
    screen.ClearScreen();
    // The share of walls rises from 0.30 to 0.62 over the rounds, from open ground to small closed
    // pockets.
    std::bernoulli_distribution wall(0.3 + 0.08 * round);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (wall(random)) screen.Plot(x, y, 6);
      }
    }
    // The start must not be a wall, or Paint would fill nothing while the plain fill counts at
    // least this pixel.
    screen.Plot(320, 240, 0);
    std::vector<uint8_t> expected(screen.Pixels().begin(), screen.Pixels().end());
    int expectedCount = 0;
    std::vector<std::pair<int, int>> queue{{320, 240}};
    // Pixels are marked when queued, not when taken out, so none is queued twice and the number
    // taken out equals the filled area.
    expected[240 * kScreenWidth + 320] = 6;
    for (size_t next = 0; next < queue.size(); ++next) {
      ++expectedCount;
      // This has to be a copy: emplace_back below may reallocate the queue and leave a reference
      // dangling.
      const auto [x, y] = queue[next];
      for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
        if (nx < 0 || ny < 0 || nx >= kScreenWidth || ny >= kScreenHeight) continue;
        uint8_t& p = expected[static_cast<size_t>(ny) * kScreenWidth + nx];
        if (p == 6) continue;
        p = 6;
        queue.emplace_back(nx, ny);
      }
    }
    EXPECT_EQ(screen.Paint(320, 240, 6), expectedCount) << round;
    EXPECT_TRUE(std::ranges::equal(screen.Pixels(), expected)) << round;
  }
}

TEST_F(Draw, SetPixelMovesThePenAndClips) {
  screen.SetPixel(3, 4, 12);
  EXPECT_EQ(screen.Pixel(3, 4), 12);
  EXPECT_EQ(screen.PenX(), 3);
  EXPECT_EQ(screen.PenY(), 4);
  // Off the screen nothing is written, yet the pen takes the exact coordinates without clamping.
  screen.SetPixel(-5, 700, 12);
  EXPECT_EQ(screen.PenX(), -5);
  EXPECT_EQ(screen.PenY(), 700);
  EXPECT_EQ(CountNonZero(), 1);
  screen.Draw("c1u");  // drawing goes on from the pixel set
  EXPECT_EQ(screen.PenY(), 699);
}

TEST_F(Pictures, CaptureIncludesBothCornersInEitherOrder) {
  screen.SetPixel(10, 20, 1);
  screen.SetPixel(13, 22, 2);
  const Picture picture = screen.Capture(10, 20, 13, 22);
  EXPECT_EQ(picture.width, 4);
  EXPECT_EQ(picture.height, 3);
  EXPECT_EQ(picture.At(0, 0), 1);
  EXPECT_EQ(picture.At(3, 2), 2);
  const Picture reversed = screen.Capture(13, 22, 10, 20);
  EXPECT_EQ(reversed.width, 4);
  EXPECT_EQ(reversed.height, 3);
  EXPECT_EQ(reversed.pixels, picture.pixels);
  // Only x is swapped here, so each axis has to be put in order by itself.
  const Picture mixed = screen.Capture(13, 20, 10, 22);
  EXPECT_EQ(mixed.pixels, picture.pixels);
}

TEST_F(Pictures, CaptureKeepsTheOnScreenPartOfAnyRectangle) {
  screen.Paint(0, 0, 9);
  // Columns -2 to 1 and rows -1 to 0 leave columns 0 to 1 of row 0, a picture of 2 by 1.
  const Picture corner = screen.Capture(-2, -1, 1, 0);
  EXPECT_EQ(corner.width, 2);
  EXPECT_EQ(corner.height, 1);
  EXPECT_EQ(corner.pixels, std::vector<uint8_t>(2, 9));

  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  const struct {
    int x1, y1, x2, y2;
    int width, height;
  } cases[] = {
      {0, 0, 100000, 100000, 640, 480},    // huge: clipped, not a 10 GB allocation
      {kMin, kMin, kMax, kMax, 640, 480},  // extreme: no overflow in the size
      {kMax, 5, kMin, 5, 640, 1},
      {-50, -50, -1, 479, 0, 0},  // wholly off the screen: an empty picture
      {640, 0, kMax, 10, 0, 0},
  };
  for (const auto& c : cases) {
    const Picture picture = screen.Capture(c.x1, c.y1, c.x2, c.y2);
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.pixels, std::vector<uint8_t>(size_t(c.width) * c.height, 9));
  }
  screen.PutPicture(0, 0, screen.Capture(-9, -9, -1, -1), PutAction::kPset);  // puts nothing
  EXPECT_EQ(screen.Pixel(0, 0), 9);
}

TEST_F(Pictures, PutCombinesXorOrPset) {
  Picture picture{2, 1, {3, 0}};
  using Pair = std::pair<int, int>;
  // Both pixels are set back to 5 before each put, so the actions do not build on each other. The
  // picture's 3 gives 5 XOR 3 = 6, 5 OR 3 = 7 and plain 3; its 0 leaves 5 under XOR and OR but
  // overwrites it under kPset.
  const auto put = [&](PutAction action) {
    screen.SetPixel(100, 100, 5);
    screen.SetPixel(101, 100, 5);
    screen.PutPicture(100, 100, picture, action);
    return Pair{screen.Pixel(100, 100), screen.Pixel(101, 100)};
  };
  EXPECT_EQ(put(PutAction::kXor), Pair(6, 5));
  EXPECT_EQ(put(PutAction::kOr), Pair(7, 5));
  EXPECT_EQ(put(PutAction::kPset), Pair(3, 0));
  // The last SetPixel left the pen at x 101, so 100 shows that PutPicture moved it to the
  // picture's corner.
  EXPECT_EQ(screen.PenX(), 100);
  EXPECT_EQ(screen.PenY(), 100);
}

TEST_F(Pictures, XorTwiceRestoresTheScreen) {
  screen.Draw("c5r30d30c7l15h15");
  Screen other;
  other.SetGraphicsMode();
  other.Draw("c3e40c12f9");
  const Picture picture = other.Capture(300, 180, 380, 260);
  const std::vector<uint8_t> before(screen.Pixels().begin(), screen.Pixels().end());
  screen.PutPicture(310, 230, picture, PutAction::kXor);
  // Guards the check below, which a put that did nothing would also pass.
  EXPECT_FALSE(std::ranges::equal(screen.Pixels(), before));
  screen.PutPicture(310, 230, picture, PutAction::kXor);
  EXPECT_TRUE(std::ranges::equal(screen.Pixels(), before));
}

TEST_F(Pictures, PutIsClippedAtEveryEdge) {
  Picture picture{20, 20, std::vector<uint8_t>(400, 11)};
  for (const auto& [x, y] : {std::pair{630, 470}, {-10, -10}, {-30, 5}, {5, 480}}) {
    screen.ClearScreen();
    screen.PutPicture(x, y, picture, PutAction::kPset);
    // The overlap of the picture with the screen, at least 0. At x 630 it is 640 - 630 = 10
    // columns; at x -30 the right end is -10, which max turns into 0.
    const int visibleW = std::max(0, std::min(x + 20, kScreenWidth) - std::max(x, 0));
    const int visibleH = std::max(0, std::min(y + 20, kScreenHeight) - std::max(y, 0));
    EXPECT_EQ(CountNonZero(), visibleW * visibleH) << x << "," << y;
    EXPECT_EQ(screen.PenX(), x);
  }
  // A malformed picture (fewer pixels than its size) puts nothing.
  screen.ClearScreen();
  screen.PutPicture(0, 0, Picture{5, 5, {1, 2}}, PutAction::kPset);
  EXPECT_EQ(CountNonZero(), 0);
}

}  // namespace
}  // namespace quelb::runtime

// What the screen records of its own changes: the pixel rows a backend must convert and upload
// again, and the cells whose glyph is still intact, so that printing the same again costs nothing.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "runtime/headless/headless_platform.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

namespace quelb::runtime {
namespace {

using Runs = std::vector<std::pair<int, int>>;

Runs ChangedRuns(const Screen& screen) {
  Runs runs;
  screen.Changed().ForEachRun([&runs](int top, int bottom) { runs.emplace_back(top, bottom); });
  return runs;
}

void Print(Screen& screen, int row, int column, int colour, const char* text) {
  screen.MoveCursor(row, column);
  screen.SetTextColour(colour);
  screen.PrintText(text);
}

TEST(ScreenChanges, RowsFollowWhatWasDrawn) {
  Screen screen;
  EXPECT_EQ(ChangedRuns(screen), (Runs{{0, kScreenHeight}})) << "a new screen is all new";
  screen.ClearChanged();
  EXPECT_FALSE(screen.Changed().Any());

  Print(screen, 3, 10, 2, "AB");
  EXPECT_EQ(ChangedRuns(screen), (Runs{{32, 48}}));
  screen.ClearChanged();
  Print(screen, 3, 10, 2, "AB");
  EXPECT_FALSE(screen.Changed().Any()) << "the same text again changes no pixel";
  Print(screen, 3, 11, 4, "B");
  EXPECT_EQ(ChangedRuns(screen), (Runs{{32, 48}})) << "another colour";
  screen.ClearChanged();

  screen.SetPixel(5, 100, 3);
  Print(screen, 8, 1, 1, "x");
  screen.SetPixel(600, 470, 1);
  screen.Draw("d20");  // clipped at the bottom edge
  EXPECT_EQ(ChangedRuns(screen), (Runs{{100, 101}, {112, 128}, {470, 480}}));
  for (const auto& change : std::initializer_list<std::function<void()>>{
           [&] { screen.SetPalette(3, 9); }, [&] { screen.ResetPalette(); },
           [&] { screen.ClearScreen(); }}) {
    screen.ClearChanged();
    change();
    EXPECT_EQ(ChangedRuns(screen), (Runs{{0, kScreenHeight}}));
  }
}

// Whatever is drawn over a printed cell, printing the same character again shows the glyph whole.
TEST(ScreenChanges, ReprintingOverDrawnPixelsRestoresTheGlyph) {
  Screen reference;
  Print(reference, 4, 6, 3, "Q");
  Picture block;
  block.width = block.height = 3;
  block.pixels.assign(9, 15);
  const std::pair<const char*, std::function<void(Screen&)>> overdraws[] = {
      {"SetPixel", [](Screen& s) { s.SetPixel(42, 50, 9); }},
      {"Draw",
       [](Screen& s) {
         s.SetPixel(40, 60, 12);
         s.Draw("r7");
       }},
      {"Paint", [](Screen& s) { s.Paint(40, 48, 7, 3); }},
      {"PutPicture", [&block](Screen& s) { s.PutPicture(38, 58, block, PutAction::kXor); }},
  };
  for (const auto& [name, overdraw] : overdraws) {
    Screen screen;
    Print(screen, 4, 6, 3, "Q");
    overdraw(screen);
    screen.ClearChanged();
    Print(screen, 4, 6, 3, "Q");
    EXPECT_EQ(ChangedRuns(screen), (Runs{{48, 64}})) << name;
    for (int y = 48; y < 64; ++y) {
      for (int x = 40; x < 48; ++x) {
        ASSERT_EQ(screen.Pixel(x, y), reference.Pixel(x, y)) << name << " at " << x << "," << y;
      }
    }
  }
}

TEST(ScreenChanges, RowConversionWritesOnlyThoseRows) {
  Screen screen;
  Print(screen, 2, 1, 15, "###");
  std::vector<uint32_t> whole(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  screen.ToArgb(whole);
  std::vector<uint32_t> rows(whole.size(), 0x12345678u);
  screen.ToArgb(rows, 20, 30);
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool inside = i >= 20u * kScreenWidth && i < 30u * kScreenWidth;
    ASSERT_EQ(rows[i], inside ? whole[i] : 0x12345678u) << i;
  }
}

// A backend sees the rows changed since the last present, and the record is empty after it.
TEST(ScreenChanges, TheRuntimeClearsTheRecordOncePresented) {
  HeadlessPlatform platform;
  Runtime rt(platform);
  std::vector<Runs> seen;
  platform.SetFrameObserver(
      [&](const Screen& screen, Micros) { seen.push_back(ChangedRuns(screen)); });
  rt.Wait(0.1);
  seen.clear();
  rt.MoveCursor(30, 1);
  rt.PrintText("z");
  rt.Wait(0.1);
  EXPECT_EQ(seen, (std::vector<Runs>{{{464, 480}}}));
  EXPECT_FALSE(rt.GetScreen().Changed().Any());
}

// Lit means a pixel whose attribute the palette shows in a colour: a drawing in black, or a
// palette that blacks out what is drawn, is not.
TEST(ScreenChanges, AnyLitLooksThroughThePalette) {
  Screen screen;
  screen.SetGraphicsMode();
  EXPECT_FALSE(screen.AnyLit());  // attribute 0 everywhere, shown black
  for (int attribute = 1; attribute < kPaletteSize; ++attribute) screen.SetPalette(attribute, 0);
  screen.SetPixel(639, 479, 5);  // the very last pixel
  EXPECT_FALSE(screen.AnyLit());
  screen.SetPalette(5, 4);
  EXPECT_TRUE(screen.AnyLit());
  screen.SetPalette(5, 0);
  screen.SetPalette(0, 1);  // the background itself in blue
  EXPECT_TRUE(screen.AnyLit());
}

}  // namespace
}  // namespace quelb::runtime

// Placeholder until the title sequence lands.
#include "title/title_sequence.h"

namespace quelb::title {

void PlayTitleSequence(runtime::Runtime& rt, TitlePictures& pictures) {
  rt.ClearScreen();
  rt.SetGraphicsMode();
  pictures.leftPicture = rt.Capture(280, 205, 360, 305);
  pictures.rightPicture = rt.Capture(280, 200, 390, 300);
  rt.SetPalette(7, 4);
  rt.SetPalette(5, 4);
  rt.MoveCursor(24, 28);
  rt.SetTextColour(12);
  rt.PrintText("Press a key to continue...");
  rt.WaitForKey();
}

}  // namespace quelb::title

// The opening scene. The figures are drawn and captured while every attribute shows black, then
// both are put on the screen, shown in red, the caption slides down above them and the prompt
// waits.
#include "title/title_sequence.h"

#include <string>

namespace quelb::title {

using runtime::PutAction;

void PlayTitleSequence(runtime::Runtime& rt, TitlePictures& pictures) {
  rt.ClearScreen();
  rt.SetGraphicsMode();  // the pen starts at (320, 240)
  rt.SetTextColour(5);
  for (int attribute = 1; attribute <= 15; ++attribute) rt.SetPalette(attribute, 0);

  // First figure; its last script blanks (320, 239), where the outline closed.
  for (const std::string_view script : kFirstFigureScripts) rt.Draw(script);
  rt.Paint(320, 260, 5);
  rt.SetPixel(332, 228, 5);
  rt.Paint(331, 226, 5);
  rt.Paint(330, 225, 5);
  rt.SetPixel(329, 223, 5);
  rt.SetPixel(305, 268, 5);
  rt.SetPixel(307, 267, 5);
  rt.SetPixel(343, 239, 5);
  rt.SetPixel(344, 238, 5);
  pictures.leftPicture = rt.Capture(280, 205, 360, 305);

  rt.ClearScreen();
  for (const std::string_view script : kSecondFigureScripts) rt.Draw(script);
  rt.Paint(330, 245, 7);
  rt.Paint(321, 239, 7);
  rt.Paint(373, 222, 7);
  rt.Paint(372, 224, 7);
  pictures.rightPicture = rt.Capture(280, 200, 390, 300);

  // The caption lands on rows 2 and 3, pixel rows 16-47 of the screen.
  rt.ClearScreen();
  rt.NewLine();
  rt.SetTextColour(3);
  rt.PrintText(" THE QUELB ");
  rt.NewLine();
  rt.SetTextColour(1);
  rt.PrintText("Trivia Game");
  rt.NewLine();
  pictures.captionPicture = rt.Capture(1, 1, 100, 75);
  // The caption is shown as a picture, so its words are read from the cells it was printed in; it
  // is said once it has slid into place. Row 2 ends in a blank, which parts the two lines.
  const std::string caption = rt.GetScreen().CellText(2, 1, 11) + rt.GetScreen().CellText(3, 1, 11);

  rt.ClearScreen();
  rt.PutPicture(kTitleLeftX, kTitleLeftY, pictures.leftPicture, PutAction::kOr);
  rt.PutPicture(kTitleRightX, kTitleRightY, pictures.rightPicture, PutAction::kOr);
  rt.ResetPalette();
  rt.SetPalette(7, 4);
  rt.SetPalette(5, 4);

  // The caption's top 15 rows are blank, so each copy wipes what the one 4 pixels higher left.
  rt.PutPicture(kCaptionX, 0, pictures.captionPicture, PutAction::kXor);
  for (int y = kCaptionSlideStep; y <= kCaptionSlideLastY; y += kCaptionSlideStep) {
    rt.PutPicture(kCaptionX, y, pictures.captionPicture, PutAction::kPset);
    rt.Pause(kCaptionSlidePause);
  }
  rt.Announce(runtime::AnnouncementKind::kTitle, caption);

  rt.MoveCursor(19, 23);
  rt.SetTextColour(8);
  rt.PrintText("Based on the novel by Marrowfenton");
  rt.MoveCursor(22, 34);
  rt.SetTextColour(2);
  rt.PrintText("F1 for help");
  rt.MoveCursor(24, 28);
  rt.SetTextColour(12);
  rt.PrintText("Press a key to continue...");
  rt.Announce(runtime::AnnouncementKind::kTitle, runtime::ScreenArea{19, 24});  // one line a row
  rt.WaitForKey();  // the key stays in the buffer
}

}  // namespace quelb::title

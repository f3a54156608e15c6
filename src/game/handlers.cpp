// The event handlers. They run at the game's poll points, in its own thread.
#include "game/handlers.h"

namespace quelb::game {

const std::string_view kHelpPrompt = " Hit a key to resume...  ";

namespace {

// Keeps the text colour and the cursor of the interrupted code, so that a notice shown in the
// middle of another print does not redirect it.
class TextStateKeeper {
 public:
  explicit TextStateKeeper(runtime::Runtime& rt)
      : rt_(rt),
        colour_(rt.GetScreen().TextColour()),
        row_(rt.GetScreen().CursorRow()),
        column_(rt.GetScreen().CursorColumn()) {}
  ~TextStateKeeper() {
    rt_.GetScreen().SetTextColour(colour_);
    rt_.GetScreen().MoveCursor(row_, column_);
  }
  TextStateKeeper(const TextStateKeeper&) = delete;
  TextStateKeeper& operator=(const TextStateKeeper&) = delete;

 private:
  runtime::Runtime& rt_;
  int colour_;
  int row_;
  int column_;
};

}  // namespace

void ShowHelp(runtime::Runtime& rt, GameState& state) {
  state.percentReady = 0;
  screen::ShowScorePanel(rt, state.panel, state.rightCount, state.wrongCount, state.percentReady,
                         state.correctCount, state.answeredCount);
  // Before any answer has been judged the next panel must not compute a percentage.
  if (state.rightCount == 0 && state.wrongCount == 0) state.percentReady = 0;
  rt.SetTextColour(8);
  rt.MoveCursor(13, 27);
  rt.PrintText("Shift+Esc to toggle sound");
  rt.MoveCursor(15, 27);
  rt.PrintText("    Ctrl+Esc to exit     ");
  rt.MoveCursor(kHelpPromptRow, kHelpPromptColumn);
  rt.PrintText(kHelpPrompt);
  rt.Announce(runtime::AnnouncementKind::kHelp, runtime::ScreenArea{13, 17, 27, 51});
  rt.WaitForKey();  // the key stays waiting; the next answer throws it away
  throw RestartQuestionLoop{};
}

void QuitProgram(runtime::Runtime& rt) {
  rt.Terminate();
}

// "SOUND ON" or "SOUND OFF" on row 22 from column 36 for half a second, then `blanks` spaces over
// it; its announcement says whether the tune is on now.
static void ShowSoundNotice(runtime::Runtime& rt, std::string_view notice, int blanks,
                            const GameState& state) {
  rt.MoveCursor(22, 36);
  rt.SetTextColour(8);
  rt.PrintText(notice);
  rt.Announce(runtime::AnnouncementKind::kSoundNotice, notice,
              runtime::AnnouncedFacts::OfSound(state.soundOn == 1));
  rt.Wait(0.5);
  rt.MoveCursor(22, 36);
  rt.PrintText(std::string(static_cast<size_t>(blanks), ' '));
}

void ToggleSound(runtime::Runtime& rt, GameState& state) {
  const TextStateKeeper keeper(rt);
  if (state.soundOn == 1) {
    state.soundOn = 0;
    rt.DisableMusicTrap();  // the pass in progress plays to its end
    ShowSoundNotice(rt, "SOUND OFF", 12, state);
  } else {
    SwitchSoundOn(rt, state);
    ShowSoundNotice(rt, "SOUND ON", 13, state);
  }
}

void SwitchSoundOn(runtime::Runtime& rt, GameState& state) {
  state.soundOn = 1;
  rt.EnableMusicTrap();
  rt.PlayMusic(state.tuneScript);
}

void ReplayTune(runtime::Runtime& rt, const GameState& state) {
  rt.PlayMusic(state.tuneScript);
}

}  // namespace quelb::game

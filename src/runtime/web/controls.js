// The page's buttons. Help, Sound on/off and End game hand the game the keystrokes it defines
// (F1; Shift+Esc and Ctrl+Esc without lock bits), since browsers and desktops take some of those
// keys before the page sees them. Focus goes back to the screen after a button is used; the game
// itself says that it has ended (announcer.js), and focus moves to Play again.
const F1 = [59, 0, 0];
const SHIFT_ESC = [1, 27, 2];
const CTRL_ESC = [1, 27, 4];

export class Controls {
  constructor(document, canvas, game, toggleFullscreen) {
    this.canvas = canvas;
    this.game = game;
    this.ended = document.getElementById('ended');
    this.playAgain = document.getElementById('play-again');
    this.gameButtons = ['help', 'sound', 'end-game'].map((id) => document.getElementById(id));
    const [help, sound, endGame] = this.gameButtons;
    this.bind(help, () => game.press(...F1));
    this.bind(sound, () => game.press(...SHIFT_ESC));
    this.bind(endGame, () => game.press(...CTRL_ESC));
    this.bind(document.getElementById('fullscreen'), toggleFullscreen);
    this.playAgain.addEventListener('click', () => {
      this.newGameStarted();
      canvas.focus();
      game.playAgain();
    });
  }

  bind(button, action) {
    button.addEventListener('click', () => {
      action();
      this.canvas.focus();
    });
  }

  // A new game runs (after Play again, or a pack opened on the ended page).
  newGameStarted() {
    this.ended.hidden = true;
    for (const button of this.gameButtons) button.disabled = false;
  }

  gameEnded() {
    for (const button of this.gameButtons) button.disabled = true;
    this.ended.hidden = false;
    this.playAgain.focus();
  }
}

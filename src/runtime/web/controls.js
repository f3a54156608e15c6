// The page's buttons. Help, Sound on/off and End game hand the game the keystrokes of its hot keys
// (game_facts.js, without lock bits), since browsers and desktops take some of those keys before
// the page sees them. Focus goes back to the screen after a button is used; the game itself says
// that it has ended (announcer.js), and focus moves to Play again.
import { HELP_KEYSTROKE, SOUND_KEYSTROKE, QUIT_KEYSTROKE } from './game_facts.js';

export class Controls {
  constructor(document, canvas, game, toggleFullscreen) {
    this.canvas = canvas;
    this.game = game;
    this.ended = document.getElementById('ended');
    this.playAgain = document.getElementById('play-again');
    this.gameButtons = ['help', 'sound', 'end-game'].map((id) => document.getElementById(id));
    const [help, sound, endGame] = this.gameButtons;
    this.bind(help, () => game.press(...HELP_KEYSTROKE));
    this.bind(sound, () => game.press(...SOUND_KEYSTROKE));
    this.bind(endGame, () => game.press(...QUIT_KEYSTROKE));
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

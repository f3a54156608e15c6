// The page's buttons. Help, Sound and End game hand the game the keystrokes of its hot keys
// (game_facts.js, without lock bits), since browsers and desktops take some of those keys before
// the page sees them, and name those keys as their shortcuts (Full screen's too). Help is there
// only while the game offers it (while an answer is awaited); Sound and End game once the title
// screen is over, since before that the game takes their keys as any other key and would only
// go on. Sound shows whether the tune is on, as the game's notice last said, and the next game
// (played again, or on other questions) starts with the sound as it was. Focus goes back to
// the game's text field after a button is used; once the game has ended the page says the final
// score line and focus moves to Play again.
import {
  HELP_KEYSTROKE,
  SOUND_KEYSTROKE,
  QUIT_KEYSTROKE,
  HELP_SHORTCUT,
  SOUND_SHORTCUT,
  QUIT_SHORTCUT,
  FULLSCREEN_SHORTCUT,
  PHASE,
  HELP_PHASES,
  ANNOUNCEMENT,
} from './game_facts.js';

export class Controls {
  constructor(document, focusTarget, game, toggleFullscreen) {
    this.focusTarget = focusTarget;
    this.game = game;
    this.ended = document.getElementById('ended');
    this.endedText = document.getElementById('ended-text');
    this.playAgain = document.getElementById('play-again');
    this.help = document.getElementById('help');
    this.sound = document.getElementById('sound');
    this.soundState = document.getElementById('sound-state');
    this.endGame = document.getElementById('end-game');
    this.phase = PHASE.NONE;
    this.running = true;
    this.pastTitle = false; // the first key wait, the title's, is over
    this.bind(this.help, () => game.press(...HELP_KEYSTROKE));
    this.bind(this.sound, () => game.press(...SOUND_KEYSTROKE));
    this.bind(this.endGame, () => game.press(...QUIT_KEYSTROKE));
    this.bind(document.getElementById('fullscreen'), toggleFullscreen);
    const shortcuts = [
      [this.help, HELP_SHORTCUT],
      [this.sound, SOUND_SHORTCUT],
      [this.endGame, QUIT_SHORTCUT],
      [document.getElementById('fullscreen'), FULLSCREEN_SHORTCUT],
    ];
    for (const [button, shortcut] of shortcuts) button.setAttribute('aria-keyshortcuts', shortcut);
    this.playAgain.addEventListener('click', () => {
      this.newGameStarted();
      focusTarget.focus({ preventScroll: true });
      game.playAgain();
    });
    this.showSound(false, false);
    this.enable();
  }

  bind(button, action) {
    button.addEventListener('click', () => {
      action();
      this.focusTarget.focus({ preventScroll: true });
    });
  }

  enable() {
    this.help.disabled = !this.running || !HELP_PHASES.includes(this.phase);
    this.sound.disabled = !this.running || !this.pastTitle;
    this.endGame.disabled = !this.running || !this.pastTitle;
  }

  setPhase(phase) {
    if (this.phase === PHASE.ANY_KEY && phase !== PHASE.ANY_KEY) this.pastTitle = true;
    this.phase = phase;
    this.enable();
  }

  // The game's sound notice ("SOUND ON", "SOUND OFF") carries whether the tune is on now.
  announced(kind, data) {
    if (kind === ANNOUNCEMENT.SOUND) {
      const on = data.soundOn;
      this.showSound(on, true);
      this.game.soundAtStart(on); // the next game, on a new pack or played again, keeps it
    }
  }

  showSound(on, toggled) {
    this.soundOn = on;
    this.sound.setAttribute('aria-pressed', String(on));
    this.soundState.textContent = on
      ? 'Sound is on.'
      : toggled
        ? 'Sound is off: the tune ends after the pass that is playing.'
        : 'Sound is off.';
  }

  // A new game runs (after Play again, or a pack opened on the ended page).
  newGameStarted() {
    this.ended.hidden = true;
    this.running = true;
    this.phase = PHASE.NONE;
    this.pastTitle = false;
    this.showSound(this.soundOn, false);
    this.enable();
  }

  // `scoreLine`: "Number correct: 3 out of 5", the score the game ended with.
  gameEnded(scoreLine) {
    this.running = false;
    this.enable();
    this.endedText.textContent = `The game has ended. ${scoreLine}.`;
    this.ended.hidden = false;
    this.playAgain.focus();
  }
}

// The player's options in the page: the system's "reduce motion" setting calms the flash after an
// answer, a checkbox shows the right answer after a wrong one and another shuffles the options
// (both remembered in this browser). They are handed to the game whenever they change; the game
// reads them at every answer.
const SHOW_ANSWERS_KEY = 'quelb-show-answers';
const SHUFFLE_OPTIONS_KEY = 'quelb-shuffle-options';

function remembered(key) {
  try {
    return localStorage.getItem(key) === '1';
  } catch {
    return false; // storage may be off for this page
  }
}

function remember(key, on) {
  try {
    localStorage.setItem(key, on ? '1' : '0');
  } catch {
    // not remembered: the choice still holds for this visit
  }
}

export class Options {
  // `focusGame` gives the focus back to the game after the box is used, as the buttons do.
  constructor(document, window, setReduceFlashing, setShowAnswers, focusGame, setShuffle) {
    this.reduceMotion = window.matchMedia?.('(prefers-reduced-motion: reduce)') ?? null;
    this.showAnswers = document.getElementById('show-answers');
    this.showAnswers.checked = remembered(SHOW_ANSWERS_KEY);
    this.shuffle = document.getElementById('shuffle-options');
    this.shuffle.checked = remembered(SHUFFLE_OPTIONS_KEY);
    this.setReduceFlashing = setReduceFlashing;
    this.setShowAnswers = setShowAnswers;
    this.setShuffle = setShuffle;
    this.reduceMotion?.addEventListener('change', () => this.apply());
    for (const [box, key] of [
      [this.showAnswers, SHOW_ANSWERS_KEY],
      [this.shuffle, SHUFFLE_OPTIONS_KEY],
    ]) {
      box.addEventListener('change', () => {
        remember(key, box.checked);
        this.apply();
        focusGame();
      });
    }
  }

  // Hands the options to the game; called once the game can take them, and on every change.
  apply() {
    this.setReduceFlashing(Boolean(this.reduceMotion?.matches));
    this.setShowAnswers(this.showAnswers.checked);
    this.setShuffle(this.shuffle.checked);
  }
}

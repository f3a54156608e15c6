// Rounds in the page: the Round setting (or "?round=N" in the page's address) hands the game its
// round length, and a change starts a new game; the end screen of a round offers Play again,
// which is the key it waits for; the best score of the pack at that length is shown beside the
// pack after every round and at the start of every game (quietly: the end screen's rows reach the
// live log, which says them once). The best scores themselves are kept by the game in this
// browser's local storage.
import { ANNOUNCEMENT } from './game_facts.js';

const BEST_SCORES_KEY = 'quelb-best-scores';
const MOST_QUESTIONS = 10000;

// The round a page address asks for ("?round=10"), or 0.
export function roundOfAddress(href) {
  const value = new URL(href).searchParams.get('round');
  if (value === null || !/^[0-9]{1,5}$/.test(value)) return 0;
  const length = Number(value);
  return length >= 1 && length <= MOST_QUESTIONS ? length : 0;
}

// The best scores' text as the game keeps it: '' when nothing is kept yet, null when storage
// cannot be read (off for this page).
export function loadBestScores() {
  try {
    return localStorage.getItem(BEST_SCORES_KEY) ?? '';
  } catch {
    return null;
  }
}

export function storeBestScores(text) {
  try {
    localStorage.setItem(BEST_SCORES_KEY, text);
    return true;
  } catch {
    return false;
  }
}

export class Rounds {
  // `game.setRound(n)` hands the game the round (0: the pack's); `game.bestScore()` is the best
  // kept for the game in play ('' for none); `game.anyKey()` is the key the end screen waits for.
  constructor(document, window, game, focusGame) {
    this.game = game;
    this.select = document.getElementById('round');
    // The list comes with no entry chosen, which plays the pack's own round: its entries are
    // written disabled and enabled here, since an entry chosen as the page loads is a selection
    // event on which Orca moves its focus from the answer field to the list.
    for (const option of this.select.options) option.disabled = false;
    this.best = document.getElementById('best-score');
    this.nextRound = document.getElementById('next-round');
    this.nextRoundBox = document.getElementById('round-ended');
    const asked = roundOfAddress(window.location.href);
    if (asked > 0) this.choose(asked);
    this.select.addEventListener('change', () => {
      this.apply();
      focusGame();
    });
    this.nextRound.addEventListener('click', () => {
      this.nextRoundBox.hidden = true;
      focusGame();
      game.anyKey();
    });
  }

  // Shows `length` as the chosen round, adding it to the list when it is not there.
  choose(length) {
    const value = String(length);
    if (![...this.select.options].some((option) => option.value === value)) {
      const option = this.select.ownerDocument.createElement('option');
      option.value = value;
      option.textContent = `${length} ${length === 1 ? 'question' : 'questions'}`;
      this.select.append(option);
    }
    this.select.value = value;
  }

  // The chosen round, 0 for the pack's own.
  get length() {
    return Number(this.select.value) || 0;
  }

  apply() {
    this.game.setRound(this.length);
  }

  // A new game's title, or a round's end: the best score beside the pack is read again; at a
  // round's end Play again is offered until the next question.
  announced(kind) {
    const { TITLE, ROUND, QUESTION, ENDED } = ANNOUNCEMENT;
    if (kind === TITLE || kind === ROUND) this.best.textContent = this.game.bestScore();
    if (kind === ROUND && this.nextRoundBox.hidden) this.nextRoundBox.hidden = false;
    if (kind === QUESTION || kind === TITLE || kind === ENDED) this.nextRoundBox.hidden = true;
  }
}

// The name of the answer field: what the game awaits, so that a screen reader's where-am-I says
// it: "Press a key" while a key goes on, and the game's own prompt ("Type your answer, then
// Enter", "Press A, B or C") while an answer is awaited. The name changes once as each wait
// begins, focus or not: the screen readers the page is played with say a focused field's new
// name only when asked, and the prompt itself comes from the live log, once.
import { ANNOUNCEMENT, PHASE } from './game_facts.js';

const ANY_KEY_NAME = 'Press a key';

export class AnswerLabel {
  constructor(label) {
    this.label = label;
    this.apply(ANY_KEY_NAME);
  }

  // The game's input phase (input_phase.h): a key goes on from the title and the help.
  follow(phase) {
    if (phase === PHASE.ANY_KEY) this.apply(ANY_KEY_NAME);
  }

  // An announcement of the game: a prompt names what is awaited.
  announced(kind, text) {
    if (kind === ANNOUNCEMENT.AWAITING) this.apply(text);
  }

  apply(name) {
    if (this.label.textContent !== name) this.label.textContent = name;
  }
}

// The name of the answer field: what the game awaits ("Press a key", "Your answer", "Choose A,
// B or C"). A screen reader speaks a focused field's name again whenever it changes, on top of
// the live log, so the name changes only while the field does not have focus, and as focus
// leaves it: whoever comes back to the field hears what is awaited, and while they play in it
// the news comes from the live log alone.
import { PHASE } from './game_facts.js';

const NAMES = {
  [PHASE.ANY_KEY]: 'Press a key',
  [PHASE.TYPED_ANSWER]: 'Your answer',
  [PHASE.CHOICE]: 'Choose A, B or C',
};

export class AnswerLabel {
  constructor(field, label) {
    this.field = field;
    this.label = label;
    this.wanted = NAMES[PHASE.ANY_KEY];
    this.apply();
    field.addEventListener('blur', () => this.apply());
  }

  // The game's input phase (input_phase.h); while nothing is asked the name stays.
  follow(phase) {
    const name = NAMES[phase];
    if (!name) return;
    this.wanted = name;
    if (this.field.ownerDocument.activeElement !== this.field) this.apply();
  }

  apply() {
    if (this.label.textContent !== this.wanted) this.label.textContent = this.wanted;
  }
}

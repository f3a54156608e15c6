// Touch: a tap on the screen is a key wherever the game waits for any key (the title, the help),
// and brings up the text field's keyboard while a typed answer is awaited; while a choice is
// awaited, the buttons A, B and C hand the game the keys A, B and C. The game's phase
// (input_phase.h) says which of them applies.
import { PHASE } from './game_facts.js';

export class TouchControls {
  constructor(canvas, field, choices, game) {
    this.field = field;
    this.choices = choices;
    this.phase = PHASE.NONE;
    this.tapped = false; // the key of this wait was tapped already
    canvas.addEventListener('click', () => {
      if (this.phase === PHASE.ANY_KEY && !this.tapped) {
        // One key a wait: a second tap would be a key waiting for the next question's answer.
        this.tapped = true;
        game.typeText(' ');
      }
      field.focus({ preventScroll: true });
    });
    for (const button of choices.querySelectorAll('button')) {
      button.addEventListener('click', () => {
        game.typeText(button.dataset.key);
        field.focus({ preventScroll: true });
      });
    }
  }

  setPhase(phase) {
    this.phase = phase;
    this.tapped = false;
    this.choices.hidden = phase !== PHASE.CHOICE;
  }
}

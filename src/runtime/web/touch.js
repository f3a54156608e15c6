// Touch: a tap on the screen is a key wherever the game waits for any key (the title, the help),
// and brings up the text field's keyboard while a typed answer is awaited; while a choice is
// awaited, the buttons A, B and C hand the game the keys A, B and C. The game's phase
// (input_phase.h) says which of them applies. Where the screen is played by touch and no keyboard
// has been used, the place for the answer says, in the page's words, what the screen's "Press a
// key" and "Hit a key" mean there (the game's frames stay as they are).
export const TAP_HINT = 'Tap the screen to go on';

export class TouchControls {
  // `phase` names the game's input phases (input_phase.h).
  constructor(canvas, field, choices, hint, game, window, phase) {
    this.PHASE = phase;
    this.field = field;
    this.choices = choices;
    this.hint = hint;
    this.phase = phase.NONE;
    this.tapped = false; // the key of this wait was tapped already
    this.touching = window.matchMedia('(pointer: coarse)').matches;
    this.keyboard = false; // a key of a keyboard has been pressed (an on-screen one sends none)
    hint.textContent = TAP_HINT;
    window.addEventListener(
      'pointerdown',
      (event) => {
        if (event.pointerType === 'touch') this.touching = true;
      },
      { capture: true },
    );
    window.addEventListener(
      'keydown',
      (event) => {
        if (event.isComposing || event.key === 'Unidentified' || event.key === 'Process') return;
        this.keyboard = true;
        this.showHint();
      },
      { capture: true },
    );
    canvas.addEventListener('click', () => {
      if (this.phase === phase.ANY_KEY && !this.tapped) {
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
    this.choices.hidden = phase !== this.PHASE.CHOICE;
    this.showHint();
  }

  showHint() {
    this.hint.hidden = !(this.phase === this.PHASE.ANY_KEY && this.touching && !this.keyboard);
  }
}

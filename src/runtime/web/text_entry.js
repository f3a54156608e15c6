// The text field the player's keys go through while the game plays. A physical key goes to the
// game as its key event (keys.js), as it did on the canvas. What an on-screen keyboard, an IME, a
// paste or a correction puts into the field is compared with what the game was sent and handed
// over as the keys that make the difference: Backspaces back to where the texts part, then the new
// characters; Enter submits. The entry line, its limit and the judge stay the game's: once the game
// has taken every key, the field shows the entry line as the game has it.

const BACKSPACE = '\b';
const ENTER = '\r';

// What to send to turn `from` into `to` with keys that only add and take away at the end.
export function keysBetween(from, to) {
  const before = Array.from(from);
  const after = Array.from(to);
  let same = 0;
  while (same < before.length && same < after.length && before[same] === after[same]) ++same;
  return BACKSPACE.repeat(before.length - same) + after.slice(same).join('');
}

export class TextEntry {
  // `game.typeText(text)` hands keys over; `keyEvent` (keys.js) and `game.keyUp/blur` take key
  // events; `phase` names the game's input phases, `announcement` its announcements
  // (announcements.h).
  constructor(field, form, game, keyEvent, phase, announcement) {
    this.field = field;
    this.form = form;
    this.game = game;
    this.PHASE = phase;
    this.ANNOUNCEMENT = announcement;
    this.sent = ''; // the field's text as the game has been sent it
    this.entry = ''; // the entry line as the game last showed it
    this.phase = phase.NONE;
    this.composing = false;
    this.idle = false; // the game has taken every key sent and waits for more
    field.addEventListener('keydown', (event) => {
      // An IME or an on-screen keyboard at work: its text comes in input events.
      if (
        event.isComposing ||
        event.keyCode === 229 ||
        event.key === 'Unidentified' ||
        event.key === 'Process'
      ) {
        return;
      }
      keyEvent(event);
    });
    field.addEventListener('keyup', (event) => game.keyUp(event.code));
    field.addEventListener('blur', () => game.blur());
    field.addEventListener('beforeinput', (event) => {
      if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        event.preventDefault();
        this.send(ENTER);
      }
    });
    field.addEventListener('input', () => this.update());
    field.addEventListener('compositionstart', () => {
      this.composing = true;
    });
    field.addEventListener('compositionend', () => {
      this.composing = false;
      this.update();
      if (this.idle) this.showEntry();
    });
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.update();
      this.send(ENTER);
    });
  }

  // The field's text changed: the difference goes to the game.
  update() {
    const value = this.field.value;
    const keys = keysBetween(this.sent, value);
    this.sent = value;
    this.send(keys);
  }

  send(keys) {
    if (keys === '') return;
    this.idle = false;
    this.game.typeText(keys);
  }

  // The game's phase (input_phase.h): the phone's keyboard comes up only for a typed answer.
  setPhase(phase) {
    this.phase = phase;
    this.form.dataset.phase = phase;
    this.field.inputMode = phase === this.PHASE.TYPED_ANSWER ? 'text' : 'none';
  }

  // An announcement of the game: the entry line is followed, and starts empty.
  announced(kind, text) {
    if (kind === this.ANNOUNCEMENT.ENTRY) this.entry = text;
    else if (kind === this.ANNOUNCEMENT.AWAITING) this.entry = '';
  }

  // The game has taken every key and waits for the next.
  gameIdle() {
    this.idle = true;
    if (!this.composing) this.showEntry();
  }

  // The field shows the entry line as the game has it (empty while no answer is typed).
  showEntry() {
    const wanted = this.phase === this.PHASE.TYPED_ANSWER ? this.entry : '';
    this.sent = wanted;
    if (this.field.value === wanted) return;
    this.field.value = wanted;
    this.field.setSelectionRange(wanted.length, wanted.length);
  }
}

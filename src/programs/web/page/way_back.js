// The way back to the game from anywhere on the page: Escape, pressed outside the answer field
// and the page's other places for text, puts focus back in the field. A screen reader's browse
// mode moves focus to whatever its reading passes (a button, the Packs list); a key typed there
// does not reach the game, and the page says so once, with the way back, until focus returns.
// Where nothing has focus (the page's body), a key puts focus back in the field and reaches the
// game.
export const BACK_KEY = 'Escape';
export const LOST_KEY_NOTICE =
  'That key did not reach the game: its keys go through the answer field. Escape goes back to it.';

// Where a typed character belongs to the control itself (text, or a list's type-ahead).
function takesCharacters(element) {
  if (element.isContentEditable) return true;
  if (element.tagName === 'TEXTAREA' || element.tagName === 'SELECT') return true;
  return element.tagName === 'INPUT' && !['button', 'checkbox', 'radio'].includes(element.type);
}

export class WayBack {
  // `say(text)` speaks from the live log; `running()` tells whether a game plays; `hand(event)`
  // gives a key event to the game.
  constructor(document, field, say, running, hand) {
    this.field = field;
    this.noticed = false; // the lost key has been said since focus left the field
    field.addEventListener('focus', () => {
      this.noticed = false;
    });
    document.addEventListener('keydown', (event) => {
      const target = event.target;
      if (target === field || event.defaultPrevented || !running()) return;
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      if (takesCharacters(target)) return;
      if (target === document.body || target === document.documentElement) {
        // Nothing has focus: the field takes it again, and the key goes on to the game.
        field.focus({ preventScroll: true });
        if (event.key !== BACK_KEY) hand(event);
        return;
      }
      if (event.key === BACK_KEY && !event.shiftKey) {
        event.preventDefault();
        field.focus({ preventScroll: true });
        field.scrollIntoView({ block: 'nearest' });
      } else if (Array.from(event.key).length === 1 && event.key !== ' ' && !this.noticed) {
        // A character typed on a button or the page itself (Space and Enter press buttons).
        this.noticed = true;
        say(LOST_KEY_NOTICE);
      }
    });
  }
}

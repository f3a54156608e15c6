// What the game shows, said to a screen reader: each announcement of the game becomes a line of
// the page's live log (role="log", polite), which holds the lines of the current question (or of
// the title screen) and is cleared when the next one begins. The entry line is kept in an element
// of its own that is always current and never spoken by itself; the log says the line once the
// player pauses (or before the game says anything else), so typing is not drowned in speech.
export const ENTRY_PAUSE_MS = 600;

export class Announcer {
  constructor(log, entryLine) {
    this.log = log;
    this.entryLine = entryLine;
    this.pendingEntry = null; // the entry line not yet said
    this.saidEntry = '';
    this.timer = 0;
  }

  // An announcement of the game: `kind` names what it is, `text` is what the screen shows.
  say(kind, text) {
    if (kind === 'entry') {
      this.entryLine.textContent = text;
      this.pendingEntry = text;
      clearTimeout(this.timer);
      this.timer = setTimeout(() => this.flushEntry(), ENTRY_PAUSE_MS);
      return;
    }
    this.flushEntry();
    if (kind === 'awaiting') {
      // a new entry line starts empty
      this.entryLine.textContent = '';
      this.saidEntry = '';
    }
    // A question, or the first line of the title screen, begins a new page of the log (the kinds'
    // names come from web_platform.cpp).
    const lastKind = this.log.lastElementChild?.dataset.kind;
    if (kind === 'question' || (kind === 'title' && lastKind !== 'title')) {
      this.log.replaceChildren();
    }
    this.append(kind, text);
  }

  flushEntry() {
    clearTimeout(this.timer);
    const text = this.pendingEntry;
    this.pendingEntry = null;
    // An emptied line, or one the log has said already, is not said again.
    if (text === null || text.trim() === '' || text === this.saidEntry) return;
    this.saidEntry = text;
    this.append('entry', text);
  }

  append(kind, text) {
    const line = this.log.ownerDocument.createElement('p');
    line.dataset.kind = kind;
    line.textContent = text;
    this.log.append(line);
  }
}

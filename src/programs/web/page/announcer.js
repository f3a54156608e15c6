// What the game says, for a screen reader: each announcement of the game becomes a line of the
// page's live log (role="log", polite), which holds the lines of the current question (or of the
// title screen) and is cleared when the next one begins.
//
// Lines reach the log one at a time, LINE_GAP_MS apart: lines added together reach a screen
// reader in no fixed order (Orca in Chromium said a question after its prompt). Orca drops a
// live line whose text is that of the last live change it saw anywhere on the page, so nothing
// else on the page is live while the game plays: the entry line's element above all, whose text
// the log repeats.
//
// The entry line is kept in an element of its own that is always current and never spoken by
// itself; the log says the line once the player pauses, or before the game says anything else,
// so a fast typist hears the answer before the verdict and typing is not drowned in speech.
import { ANNOUNCEMENT } from './game_facts.js';

export const ENTRY_PAUSE_MS = 600;
export const LINE_GAP_MS = 150;

export class Announcer {
  constructor(log, entryLine) {
    this.log = log;
    this.entryLine = entryLine;
    this.pendingEntry = null; // the entry line not yet said
    this.saidEntry = '';
    this.entryTimer = 0;
    this.lines = []; // { kind, text, newPage } waiting for their turn in the log
    this.lineTimer = 0;
  }

  // An announcement of the game: `kind` names what it is (ANNOUNCEMENT), `text` is what it says.
  say(kind, text) {
    if (kind === ANNOUNCEMENT.ENTRY) {
      this.entryLine.textContent = text;
      this.pendingEntry = text;
      clearTimeout(this.entryTimer);
      this.entryTimer = setTimeout(() => this.flushEntry(), ENTRY_PAUSE_MS);
      return;
    }
    this.flushEntry();
    if (kind === ANNOUNCEMENT.AWAITING) {
      // a new entry line starts empty
      this.entryLine.textContent = '';
      this.saidEntry = '';
    }
    // A question, or the first line of the title screen, begins a new page of the log.
    const newPage =
      kind === ANNOUNCEMENT.QUESTION ||
      (kind === ANNOUNCEMENT.TITLE && this.lastKind() !== ANNOUNCEMENT.TITLE);
    this.queue(kind, text, newPage);
  }

  // The screen's text on the player's request, one line for each row that is not blank, in
  // words where the screen has symbols that speech drops or spells out ("66%", the entry
  // line's guillemets).
  sayScreen(text) {
    this.flushEntry();
    const rows = text
      .split('\n')
      .map((row) =>
        row
          .replace(/(\d)%/g, '$1 percent')
          .replace(/[\u00AB\u00BB]/g, '"')
          .replace(/\s+/g, ' ')
          .trim(),
      )
      .filter(Boolean);
    for (const row of rows) this.queue('screen', row, false);
  }

  flushEntry() {
    clearTimeout(this.entryTimer);
    const text = this.pendingEntry;
    this.pendingEntry = null;
    // An emptied line, or one the log has said already, is not said again.
    if (text === null || text.trim() === '' || text === this.saidEntry) return;
    this.saidEntry = text;
    this.queue(ANNOUNCEMENT.ENTRY, text, false);
  }

  lastKind() {
    return (this.lines.at(-1) ?? { kind: this.log.lastElementChild?.dataset.kind }).kind;
  }

  queue(kind, text, newPage) {
    this.lines.push({ kind, text, newPage });
    if (!this.lineTimer) this.next();
  }

  next() {
    const line = this.lines.shift();
    if (!line) {
      this.lineTimer = 0;
      return;
    }
    if (line.newPage) this.log.replaceChildren();
    const element = this.log.ownerDocument.createElement('p');
    element.dataset.kind = line.kind;
    element.textContent = line.text;
    this.log.append(element);
    this.lineTimer = setTimeout(() => this.next(), LINE_GAP_MS);
  }
}

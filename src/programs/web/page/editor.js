// "Write questions": a text area for a pack, checked by the game's own reader a moment after each
// change; every problem is listed by line and column, and choosing one puts the caret there. The
// text is kept in this browser (editor_store.js; never sent anywhere) and survives a reload; while
// the browser refuses to keep it, a warning stays up with "Save as a file" beside it. A text
// changed in another tab is taken only when this one has not been edited, else the player chooses
// which to keep, and nothing is written over the other tab's text until then.
// "Play these questions", "Save as a file" and "Share" act on the text as it stands; "Judge typed
// answers strictly" writes or removes the pack's "@judge strict" line, and shows whether it has one.
const CHECK_DELAY_MS = 300;
const encoder = new TextEncoder();
const EDITOR_NAME = 'your questions';
const FILE_NAME = 'questions.txt';
const STRICT_SETTING = '@judge strict';
// A line of the pack's head, before its first question: blank, a comment or a setting.
const HEAD_LINE = /^\s*(#.*|@.*)?$/;
const JUDGE_SETTING = /^\s*@judge(\s|$)/i;
const STARTER = [
  '# My questions',
  '',
  'Which planet is the largest in the solar system?',
  '= JUPITER',
  '',
  'Which metal is liquid at room temperature?',
  '* Mercury',
  '- Iron',
  '- Copper',
  '',
].join('\n');

// The index in `text` (UTF-16 units) of `line` and `column` (from 1, characters).
export function offsetOf(text, line, column) {
  let at = 0;
  for (let current = 1; current < line; ++current) {
    const end = text.indexOf('\n', at);
    if (end < 0) return text.length;
    at = end + 1;
  }
  for (let step = 1; step < column && at < text.length && text[at] !== '\n'; ++step) {
    at += text.codePointAt(at) > 0xffff ? 2 : 1;
  }
  return at;
}

// `text` with its "@judge" setting made strict (`strict`) or taken out. The setting stands in the
// pack's head, after its comments, so the first comment still names the pack.
export function withStrictJudge(text, strict) {
  const lines = text.split('\n');
  let head = 0;
  while (head < lines.length && HEAD_LINE.test(lines[head])) ++head;
  const kept = lines.filter((line, index) => index >= head || !JUDGE_SETTING.test(line));
  if (!strict) return kept.join('\n');
  let at = head - (lines.length - kept.length);
  while (at > 0 && kept[at - 1].trim() === '') --at; // after the last comment or setting
  kept.splice(at, 0, STRICT_SETTING);
  return kept.join('\n');
}

import { EditorStore } from './editor_store.js';

export class Editor {
  // `packs` checks and plays; `links` shares; `say` speaks beside the controls; `onLayout` is
  // called when the editor appears or goes.
  constructor(document, window, packs, links, say, onLayout) {
    this.window = window;
    this.packs = packs;
    this.links = links;
    this.say = say;
    this.onLayout = onLayout;
    const element = (id) => document.getElementById(id);
    this.section = element('editor');
    this.toggle = element('write-questions');
    this.text = element('editor-text');
    this.status = element('editor-status');
    this.list = element('editor-problems');
    this.notesTitle = element('editor-notes-title');
    this.notes = element('editor-notes');
    this.strict = element('editor-strict');
    this.timer = 0;
    this.checked = null; // the last check: { text, count, questions, problems }
    this.checking = null; // the check under way: { text, result (resolves to null if replaced) }

    this.keptWarning = element('editor-kept');
    this.elsewhere = element('editor-elsewhere');
    this.edited = false; // the text was changed here since it was loaded or taken
    this.store = new EditorStore(window, () => this.changedElsewhere());
    this.text.value = STARTER;
    this.loaded = this.store.load().then((text) => {
      if (text !== null && !this.edited) this.text.value = text;
    });
    element('editor-kept-save').addEventListener('click', () => this.save());
    element('editor-take').addEventListener('click', () => this.takeOther());
    element('editor-keep').addEventListener('click', () => {
      this.elsewhere.hidden = true;
      this.keep();
    });
    this.toggle.addEventListener('click', () => (this.section.hidden ? this.open() : this.close()));
    // Close hands the keys back to the game, as Help does; the toggle keeps its own focus.
    element('editor-close').addEventListener('click', () => {
      this.close();
      packs.focusGame();
    });
    this.text.addEventListener('input', () => {
      this.edited = true;
      this.keep();
      this.window.clearTimeout(this.timer);
      this.timer = this.window.setTimeout(() => this.check(), CHECK_DELAY_MS);
    });
    this.strict.addEventListener('change', () => {
      this.text.value = withStrictJudge(this.text.value, this.strict.checked);
      this.edited = true;
      this.keep();
      this.check();
    });
    element('editor-play').addEventListener('click', () => this.play());
    element('editor-save').addEventListener('click', () => this.save());
    element('editor-share').addEventListener('click', () => this.share());
  }

  // Keeps the text as it stands, unless the player has yet to choose between it and another
  // tab's; the warning stays up until a text is kept.
  async keep() {
    if (!this.elsewhere.hidden) return;
    const kept = await this.store.save(this.text.value);
    if (this.keptWarning.hidden === kept) return;
    this.keptWarning.hidden = kept;
    this.onLayout();
  }

  async changedElsewhere() {
    if (!this.edited) {
      await this.takeOther();
      return;
    }
    if (!this.elsewhere.hidden) return;
    this.elsewhere.hidden = false;
    this.onLayout();
  }

  async takeOther() {
    const text = await this.store.load();
    if (text !== null) this.text.value = text;
    this.edited = false;
    this.elsewhere.hidden = true;
    this.onLayout();
    if (!this.section.hidden) this.check();
  }

  open() {
    this.section.hidden = false;
    this.toggle.setAttribute('aria-expanded', 'true');
    this.onLayout();
    this.text.focus();
    this.check();
  }

  close() {
    this.section.hidden = true;
    this.toggle.setAttribute('aria-expanded', 'false');
    this.onLayout();
  }

  bytes() {
    return encoder.encode(this.text.value);
  }

  // Checks the text as it stands and shows the outcome; resolves to it. Every caller of the same
  // text shares one check; a check of a newer text takes the place of one of an older text, whose
  // callers then ask again, for the text as it stands.
  async check() {
    this.window.clearTimeout(this.timer);
    const text = this.text.value;
    if (this.checked?.text === text) return this.checked;
    if (this.checking?.text !== text) {
      this.checking = { text, result: this.packs.check(EDITOR_NAME, encoder.encode(text)) };
    }
    const checking = this.checking;
    const result = await checking.result;
    if (this.checking === checking) this.checking = null;
    if (result === null || this.text.value !== text) return this.check(); // replaced, or changed
    if (this.checked?.text !== text) {
      this.checked = { text, ...result };
      this.show(this.checked);
    }
    return this.checked;
  }

  show({ count, questions, problems, notes, strict }) {
    this.strict.checked = strict;
    this.status.textContent =
      count === 0
        ? `No problems: ${questions} ${questions === 1 ? 'question' : 'questions'}, ready to play.`
        : `${count} ${count === 1 ? 'problem' : 'problems'}:`;
    this.fill(this.list, problems, 'problem');
    this.fill(this.notes, notes, 'note');
    const noNotes = notes.length === 0;
    if (this.notes.hidden !== noNotes) this.notes.hidden = this.notesTitle.hidden = noNotes;
  }

  // Lists `entries` (problems or notes) in `list`, in the items it holds already where it can: a
  // check of a changed text mostly lists what the last one did, and a new item costs the browser
  // far more than a changed one while the text area holds thousands of lines.
  fill(list, entries, kind) {
    const items = [...list.children];
    entries.forEach((entry, index) => {
      this.showEntry(
        items[index] ?? list.appendChild(list.ownerDocument.createElement('li')),
        entry,
        kind,
      );
    });
    for (const item of items.slice(entries.length)) item.remove();
  }

  // Shows a problem or a note in the list item `item`: a button that puts the caret at its
  // place, or the message alone for one about the whole pack (line 0).
  showEntry(item, { line, column, message }, kind) {
    if (line === 0) {
      if (item.firstElementChild || item.textContent !== message) item.textContent = message;
      return;
    }
    let button = item.firstElementChild;
    if (button?.className !== kind) {
      button = item.ownerDocument.createElement('button');
      button.type = 'button';
      button.className = kind;
      button.addEventListener('click', () => this.moveTo(button.place.line, button.place.column));
      item.replaceChildren(button);
    }
    button.place = { line, column };
    const text = `Line ${line}, column ${column}: ${message}`;
    if (button.textContent !== text) button.textContent = text;
  }

  moveTo(line, column) {
    const at = offsetOf(this.text.value, line, column);
    this.text.focus();
    this.text.setSelectionRange(at, at);
    // Scrolls the caret's line into view: the text area's own rows, then the page.
    const lineHeight = parseFloat(getComputedStyle(this.text).lineHeight) || 20;
    this.text.scrollTop = Math.max(0, (line - 3) * lineHeight);
    this.text.scrollIntoView({ block: 'nearest' });
  }

  // Runs `action` when the text has no problem; else says so and goes to the first.
  async whenGood(action) {
    const result = await this.check();
    if (result.count > 0) {
      this.status.textContent = `${result.count} ${result.count === 1 ? 'problem' : 'problems'} to mend first:`;
      const first = this.list.querySelector('button');
      if (first) first.focus();
      return;
    }
    await action(result);
  }

  play() {
    return this.whenGood(() => this.packs.open(EDITOR_NAME, this.bytes()));
  }

  share() {
    return this.whenGood((result) => this.links.share(EDITOR_NAME, this.bytes(), result.title));
  }

  save() {
    const url = URL.createObjectURL(new Blob([this.text.value], { type: 'text/plain' }));
    const anchor = this.list.ownerDocument.createElement('a');
    anchor.href = url;
    anchor.download = FILE_NAME;
    anchor.hidden = true;
    this.section.append(anchor);
    anchor.click();
    anchor.remove();
    this.window.setTimeout(() => URL.revokeObjectURL(url), 60_000);
    this.say(`The questions are saved as “${FILE_NAME}” in your downloads.`);
  }
}

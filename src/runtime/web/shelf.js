// The shelf: the packs shipped with the page (packs/shelf.json, written when the page is built,
// lists each file with its title and number of questions), chosen from a list and played.
import { printable } from './printable.js';

const SHELF = 'packs/shelf.json';

export class Shelf {
  constructor(document, window, onPlay) {
    this.window = window;
    this.controls = document.getElementById('shelf-controls');
    this.select = document.getElementById('shelf');
    this.entries = this.load();
    this.entries.then((entries) => this.show(entries));
    document.getElementById('shelf-play').addEventListener('click', async () => {
      const entries = await this.entries;
      const entry = entries[this.select.selectedIndex];
      if (entry) onPlay(entry);
    });
  }

  // The shelf's entries ({ file, title, questions }); none when the page was built without it.
  async load() {
    try {
      const response = await fetch(new URL(SHELF, this.window.location.href));
      if (!response.ok) return [];
      const entries = await response.json();
      return Array.isArray(entries) ? entries : [];
    } catch {
      return [];
    }
  }

  show(entries) {
    const document = this.select.ownerDocument;
    this.select.replaceChildren(
      ...entries.map((entry) => {
        const option = document.createElement('option');
        const count = entry.questions === 1 ? '1 question' : `${entry.questions} questions`;
        option.textContent = `${printable(entry.title)} (${count})`;
        option.value = entry.file;
        return option;
      }),
    );
    this.controls.hidden = entries.length === 0;
  }

  // The entry whose file is `name`, with or without its ".txt"; null when the shelf has none.
  async find(name) {
    const entries = await this.entries;
    return entries.find((entry) => entry.file === name || entry.file === `${name}.txt`) ?? null;
  }

  addressOf(entry) {
    return new URL(`packs/${encodeURIComponent(entry.file)}`, this.window.location.href);
  }
}

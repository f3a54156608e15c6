// The shelf: the packs shipped with the page, chosen from a list and played. The list is written
// into the page when it is built (each option a file, with its title and number of questions), so
// nothing of the page's controls changes once it has loaded.
export class Shelf {
  constructor(document, window, onPlay) {
    this.window = window;
    this.select = document.getElementById('shelf');
    this.entries = Promise.resolve(
      [...this.select.options].map((option) => ({
        file: option.value,
        title: option.dataset.title,
        questions: Number(option.dataset.questions),
      })),
    );
    document.getElementById('shelf-play').addEventListener('click', async () => {
      const entries = await this.entries;
      const entry = entries[this.select.selectedIndex];
      if (entry) onPlay(entry);
    });
  }

  // The entry whose file is `name`, with or without its ".txt"; null when the shelf has none.
  async find(name) {
    const entries = await this.entries;
    return entries.find((entry) => entry.file === name || entry.file === `${name}.txt`) ?? null;
  }

  // The list shows `entry` (one of find's) as the pack that plays, or nothing chosen (null).
  show(entry) {
    this.select.value = entry ? entry.file : '';
  }

  addressOf(entry) {
    return new URL(`packs/${encodeURIComponent(entry.file)}`, this.window.location.href);
  }
}

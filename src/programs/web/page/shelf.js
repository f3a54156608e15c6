// The shelf: the packs shipped with the page, chosen from a list and played. The list is written
// into the page when it is built (each option a file, with its title and number of questions), so
// nothing of the page's controls changes once it has loaded. It comes with no entry chosen (its
// entries written disabled, enabled here): a choice made as the page loads is a selection event
// of the list, and Orca moved its focus there from the answer field in 2 loads of 4.
export const CHOOSE_FIRST = 'Choose a pack in the list, then Play pack.';

export class Shelf {
  // `onPlay(entry)` plays the chosen entry; `say(text)` speaks when none is chosen.
  constructor(document, window, onPlay, say) {
    this.window = window;
    this.select = document.getElementById('shelf');
    for (const option of this.select.options) option.disabled = false;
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
      if (entry) {
        onPlay(entry);
      } else {
        say(CHOOSE_FIRST);
        this.select.focus();
      }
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

// Where the editor's text is kept in this browser: in IndexedDB, which holds far more than local
// storage (a pasted pack of the 4 MiB limit, or more), or, where IndexedDB refuses it, in local
// storage (where earlier pages kept it, and where a text kept then is still found). Every other tab
// of the page hears of each text kept through a BroadcastChannel.
const TEXT_KEY = 'quelb-editor-text';
const DATABASE = 'quelb';
const TEXTS = 'texts';
const EDITOR = 'editor';
const CHANNEL = 'quelb-editor';

const settled = (request) =>
  new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });

const done = (transaction) =>
  new Promise((resolve, reject) => {
    transaction.oncomplete = resolve;
    transaction.onerror = transaction.onabort = () => reject(transaction.error);
  });

export class EditorStore {
  // `onChangedElsewhere()` hears of a text kept by another tab.
  constructor(window, onChangedElsewhere) {
    this.window = window;
    this.database = null; // resolves to the open database, opened when first needed
    this.saving = Promise.resolve(true); // the last save, which the next one waits for
    this.channel = window.BroadcastChannel ? new window.BroadcastChannel(CHANNEL) : null;
    if (this.channel) this.channel.onmessage = () => onChangedElsewhere();
  }

  open() {
    this.database ??= new Promise((resolve, reject) => {
      const request = this.window.indexedDB.open(DATABASE, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(TEXTS);
      settled(request).then(resolve, reject);
    });
    this.database.catch(() => {
      this.database = null; // asked again next time
    });
    return this.database;
  }

  // The text kept last, by any tab; null when none is kept.
  async load() {
    try {
      const database = await this.open();
      const text = await settled(database.transaction(TEXTS).objectStore(TEXTS).get(EDITOR));
      if (typeof text === 'string') return text;
    } catch {
      // IndexedDB refuses: local storage may hold it
    }
    try {
      return this.window.localStorage.getItem(TEXT_KEY);
    } catch {
      return null;
    }
  }

  // Keeps `text` once the saves before it are done, so the last one asked for is the one kept;
  // resolves to whether it is kept.
  save(text) {
    this.saving = this.saving.then(() => this.write(text));
    return this.saving;
  }

  async write(text) {
    let kept = false;
    try {
      const database = await this.open();
      const writing = database.transaction(TEXTS, 'readwrite');
      writing.objectStore(TEXTS).put(text, EDITOR);
      await done(writing);
      kept = true;
      this.window.localStorage.removeItem(TEXT_KEY); // an older text, and the room it takes
    } catch {
      if (!kept) kept = this.writeToStorage(text);
    }
    if (kept) this.channel?.postMessage('kept');
    return kept;
  }

  writeToStorage(text) {
    try {
      this.window.localStorage.setItem(TEXT_KEY, text);
    } catch {
      return false;
    }
    // A text the database kept earlier would be found first: it goes, where it can.
    this.open()
      .then((database) =>
        database.transaction(TEXTS, 'readwrite').objectStore(TEXTS).delete(EDITOR),
      )
      .catch(() => {});
    return true;
  }
}

// Question packs in the page: "Open questions…" (a file picker), a file dropped anywhere on the
// page, a pack from the shelf, the editor or a link: each is checked by the game's own pack
// reader. A good pack ends the game in progress and a new game plays it at once; a broken one is
// listed, problem by problem, and nothing of it is loaded. "Built-in questions" goes back to the
// game's own questions.
import { MAX_NAME_BYTES } from './game_facts.js';
import { printable } from './printable.js';

const decoder = new TextDecoder();
const encoder = new TextEncoder();
const FILE_ADVICE =
  'Nothing of it was loaded: the game goes on with the questions it had. Mend these lines ' +
  'and open the file again.';

// `name` shortened to whole characters within `limit` bytes of UTF-8, ending in "…" when cut.
export function fitName(name, limit = MAX_NAME_BYTES) {
  if (encoder.encode(name).length <= limit) return name;
  let fitted = '';
  let size = encoder.encode('…').length;
  for (const character of name) {
    size += encoder.encode(character).length;
    if (size > limit) break;
    fitted += character;
  }
  return `${fitted}…`;
}

// What the page calls a pack: its own title (the first comment line, up to a colon, as the
// module reads it), or else the name it came with, without ".txt".
function packTitle(title, name) {
  return fitName(title) || name.replace(/\.txt$/i, '') || name;
}

// "PACK:LINE:COLUMN: message" lines as { line, column, message } (line and column 0 for a line
// about the whole pack).
export function parseProblems(name, lines) {
  const prefix = `${name}:`;
  return lines.map((text) => {
    const match = text.startsWith(prefix) && /^(\d+):(\d+): (.*)$/s.exec(text.slice(prefix.length));
    if (!match) return { line: 0, column: 0, message: text, text };
    return { line: Number(match[1]), column: Number(match[2]), message: match[3], text };
  });
}

// A pack is read a few hundred lines at a time, each slice within about this many milliseconds,
// and the page's other tasks (the game's frames among them) run between the slices.
const SLICE_MS = 8;
const SLICE_LINES = 200;
// The editor's check also looks for notes, which costs far more a line: fewer lines a step.
const CHECK_SLICE_LINES = 20;

// A message to the page itself, taken in turn with its other tasks (a timer would be held back
// after a few in a row).
function postToPage() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

// Back to the page's other tasks: scheduler.yield where the browser has it, else a message.
// A reading that yields comes back before the page's timers, which wait until it ends.
function yieldToPage() {
  return globalThis.scheduler?.yield ? globalThis.scheduler.yield() : postToPage();
}

// Back to the page's other tasks in turn, its timers among them: the editor's check of a large
// pack takes seconds, and no timer of the page may wait for it (the next check's among them).
function yieldInTurn() {
  return globalThis.scheduler?.postTask ? globalThis.scheduler.postTask(() => {}) : postToPage();
}

// Runs `step(lines)` (-1 while the reading goes on, then its result) in slices, going back to the
// page's other tasks by `yieldNow()` between them: resolves to the result, or to null once
// `replaced()` says a later reading took its place.
async function inSlices(step, lines, replaced, yieldNow = yieldToPage) {
  for (;;) {
    const sliceEnd = performance.now() + SLICE_MS;
    let result;
    do {
      result = step(lines);
    } while (result < 0 && performance.now() < sliceEnd);
    if (result >= 0) return result;
    await yieldNow();
    if (replaced()) return null;
  }
}

// The module's text at `pointer`, up to its terminating zero.
function textAt(module, pointer) {
  return decoder.decode(module.HEAPU8.subarray(pointer, module.HEAPU8.indexOf(0, pointer)));
}

export class QuestionPacks {
  // `whenReady` resolves to the module once its functions may be called; `controls` leaves the
  // ended state when a new game starts; `say` puts a short message beside the controls.
  constructor(document, field, whenReady, controls, say) {
    this.field = field;
    this.whenReady = whenReady;
    this.controls = controls;
    this.say = say;
    this.playing = null; // { name, bytes, title } of the pack in play; null: the built-in questions
    this.openings = 0; // counts the packs begun: the last one begun is the one read
    this.checkings = 0; // counts the editor's checks begun: the last one begun is the one read
    this.onStarted = () => {}; // hears of every start of a game on other questions
    const element = (id) => document.getElementById(id);
    this.input = element('questions-file');
    this.builtIn = element('built-in-questions');
    this.inUse = element('questions-in-use');
    this.panel = element('pack-problems');
    this.title = element('pack-problems-title');
    this.advice = element('pack-problems-advice');
    this.list = element('pack-problems-list');

    element('open-questions').addEventListener('click', () => this.input.click());
    this.input.addEventListener('change', () => {
      const [file] = this.input.files;
      this.input.value = ''; // the same file may be opened again after it is mended
      if (file) this.openFile(file);
    });
    this.builtIn.addEventListener('click', () => this.useBuiltIn());
    element('pack-problems-close').addEventListener('click', () => this.closeProblems());
    this.panel.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') this.closeProblems();
    });

    const body = document.body;
    const carriesFiles = (event) => event.dataTransfer?.types.includes('Files');
    document.addEventListener('dragover', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
      body.classList.add('dropping');
    });
    document.addEventListener('dragleave', (event) => {
      if (!event.relatedTarget) body.classList.remove('dropping');
    });
    document.addEventListener('drop', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      body.classList.remove('dropping');
      const [file, ...others] = event.dataTransfer.files;
      if (!file) return;
      // One pack plays at a time: the first opens, and the page says which were left alone.
      if (others.length > 0) {
        const names = others.map((other) => `“${printable(fitName(other.name))}”`).join(', ');
        this.say(
          `${others.length + 1} files were dropped; only the first, “${printable(fitName(file.name))}”, ` +
            `was opened. One pack plays at a time: drop ${names} on its own to play it.`,
        );
      }
      this.openFile(file);
    });
  }

  // Reads no more of the file than the reader's limit and one byte: a larger file is refused by
  // the reader's own message without being read through.
  async openFile(file) {
    const module = await this.whenReady;
    const name = fitName(file.name);
    let bytes;
    try {
      bytes = new Uint8Array(await file.slice(0, module._quelb_pack_read_limit()).arrayBuffer());
    } catch (error) {
      const shown = printable(name);
      this.showProblems(shown, [`${shown}: the file cannot be read (${error.message})`], 1);
      return false;
    }
    return this.open(name, bytes);
  }

  // Checks `bytes` as the pack `name` and plays it when it is good; a broken one is listed over the
  // screen with `advice` (what to do about it). Resolves to whether it plays.
  async open(name, bytes, advice = FILE_ADVICE) {
    const module = await this.whenReady;
    // The module escapes the name in its lines as the command line does; the page, for its own.
    const fitted = fitName(name);
    const shownName = printable(fitted);
    const result = await this.call(module, fitted, bytes, () => this.readInSlices(module));
    if (result.count === null) return false; // another pack was opened meanwhile
    if (result.count > 0) {
      this.closeProblems();
      // The module's title comes escaped, as its lines do.
      const title = packTitle(textAt(module, module._quelb_pack_title()), shownName);
      this.playing = { name: fitted, bytes, title };
      this.started(`${title} (${result.count})`, true);
      return true;
    }
    this.showProblems(shownName, result.lines, result.problemCount, advice);
    return false;
  }

  // Checks `bytes` as the pack `name` without playing it: { count (of problems), questions,
  // problems, notes, title, strict }, each problem and note { line, column, message }; `title` is
  // what the page calls the pack, `strict` whether it asks for the strict judge. A check begun
  // later takes the place of this one, which then stops between its slices and resolves to null.
  async check(name, bytes) {
    const module = await this.whenReady;
    const checking = ++this.checkings;
    const result = await this.call(module, name, bytes, () =>
      this.checkInSlices(module, () => checking !== this.checkings),
    );
    if (result.count === null) return null;
    const count = result.count;
    // The module's lines begin with the name as it escapes it.
    const shownName = printable(name);
    return {
      count,
      title: packTitle(textAt(module, module._quelb_pack_checked_title()), shownName),
      strict: module._quelb_pack_checked_strict() === 1,
      questions: count === 0 ? module._quelb_pack_checked_questions() : 0,
      problems: parseProblems(shownName, result.lines),
      notes: parseProblems(shownName, result.notes).map((note) => ({
        ...note,
        message: note.message.replace(/^note: /, ''),
      })),
    };
  }

  // Opens the pack in the module's buffers a slice at a time: resolves to the number of its
  // questions (0: it is broken), or to null when a pack opened later took its place.
  async readInSlices(module) {
    const opening = ++this.openings;
    if (!module._quelb_pack_begin_open()) return 0; // too large for the module's memory
    return inSlices(
      (lines) => module._quelb_pack_step(lines),
      SLICE_LINES,
      () => opening !== this.openings,
    );
  }

  // Checks the pack in the module's buffers a slice at a time, as readInSlices opens one:
  // resolves to the number of its problems (0: it is good), or to null once `replaced()` says a
  // later check took its place (the module forgets this one when that one begins).
  async checkInSlices(module, replaced) {
    if (!module._quelb_pack_begin_check()) return 1; // too large: the one problem says so
    return inSlices(
      (lines) => module._quelb_pack_check_step(lines),
      CHECK_SLICE_LINES,
      replaced,
      yieldInTurn,
    );
  }

  // Hands the module `name` and `bytes` and runs `run` over them (at once, or a slice at a time):
  // { count, lines, problemCount }; a count of null, when `run` gave way to a later pack, comes
  // with no lines. The module's lines come escaped by the game's own rule (printable.js follows
  // it), so they are shown as they are.
  async call(module, name, bytes, run) {
    const nameBytes = encoder.encode(name);
    const namePointer = module._quelb_pack_name(nameBytes.length);
    const bytesPointer = module._quelb_pack_buffer(bytes.length);
    if (!namePointer || !bytesPointer) {
      const line = `${printable(name)}:1:1: the pack is too large for the memory the page may use`;
      return { count: 0, lines: [line], notes: [], problemCount: 1 };
    }
    module.HEAPU8.set(nameBytes, namePointer);
    module.HEAPU8.set(bytes.subarray(0, module._quelb_pack_read_limit()), bytesPointer);
    const count = await run();
    if (count === null) return { count, lines: [], notes: [], problemCount: 0 };
    const linesAt = (pointer) =>
      textAt(module, pointer)
        .split('\n')
        .filter((line) => line !== '');
    return {
      count,
      lines: linesAt(module._quelb_pack_problems()),
      notes: linesAt(module._quelb_pack_notes()),
      problemCount: module._quelb_pack_problem_count(),
    };
  }

  async useBuiltIn() {
    const module = await this.whenReady;
    module._quelb_use_built_in();
    this.playing = null;
    this.started('built-in', false);
  }

  started(questions, fromPack) {
    this.inUse.textContent = `Questions: ${questions}`;
    document.title = this.playing ? `THE QUELB TRIVIA — ${this.playing.title}` : 'THE QUELB TRIVIA';
    this.builtIn.hidden = !fromPack;
    this.controls.newGameStarted();
    this.onStarted();
    this.focusGame();
  }

  // The game's keys go to its field again.
  focusGame() {
    this.field.focus({ preventScroll: true });
  }

  showProblems(name, lines, count, advice = FILE_ADVICE) {
    this.title.textContent = `${name} was not opened: ${count} ${count === 1 ? 'problem' : 'problems'}`;
    this.advice.textContent = advice;
    this.list.replaceChildren(
      ...lines.map((line) => {
        const item = this.list.ownerDocument.createElement('li');
        item.textContent = line;
        return item;
      }),
    );
    this.panel.hidden = false;
    this.panel.scrollTop = 0;
    this.title.focus();
  }

  closeProblems() {
    if (this.panel.hidden) return;
    this.panel.hidden = true;
    this.field.focus();
  }
}

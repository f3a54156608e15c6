// Question packs in the page: "Open questions…" (a file picker) or a file dropped anywhere on the
// page is checked by the game's own pack reader. A good pack ends the game in progress and a new
// game plays it at once; a broken one is listed, problem by problem, and nothing of it is loaded.
// "Built-in questions" goes back to the game's own questions.
const decoder = new TextDecoder();
const encoder = new TextEncoder();
const MAX_NAME_BYTES = 255;

export class QuestionPacks {
  // `getModule` gives the module once its functions may be called (else null); `controls` leaves
  // the ended state when a new game starts.
  constructor(document, canvas, getModule, controls) {
    this.canvas = canvas;
    this.getModule = getModule;
    this.controls = controls;
    const element = (id) => document.getElementById(id);
    this.input = element('questions-file');
    this.builtIn = element('built-in-questions');
    this.inUse = element('questions-in-use');
    this.panel = element('pack-problems');
    this.title = element('pack-problems-title');
    this.list = element('pack-problems-list');

    element('open-questions').addEventListener('click', () => this.input.click());
    this.input.addEventListener('change', () => {
      const [file] = this.input.files;
      this.input.value = ''; // the same file may be opened again after it is mended
      if (file) this.open(file);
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
      const [file] = event.dataTransfer.files;
      if (file) this.open(file);
    });
  }

  // Reads no more of the file than the reader's limit and one byte: a larger file is refused by
  // the reader's own message without being read through.
  async open(file) {
    const module = this.getModule();
    if (!module) {
      this.inUse.textContent = 'The game is still loading: open the questions again in a moment.';
      return;
    }
    const limit = module._quelb_pack_read_limit();
    let bytes;
    try {
      bytes = new Uint8Array(await file.slice(0, limit).arrayBuffer());
    } catch (error) {
      this.showProblems(file.name, [`${file.name}: the file cannot be read (${error.message})`], 1);
      return;
    }
    // One line of text: control characters in a file's name would break the list of problems.
    const name = file.name.replace(/[\u0000-\u001f\u007f]/g, '?');
    const nameBytes = encoder.encode(name).subarray(0, MAX_NAME_BYTES);
    const namePointer = module._quelb_pack_name(nameBytes.length);
    module.HEAPU8.set(nameBytes, namePointer);
    const bytesPointer = module._quelb_pack_buffer(bytes.length);
    module.HEAPU8.set(bytes, bytesPointer);
    const count = module._quelb_pack_open();
    if (count > 0) {
      this.closeProblems();
      this.started(`${name} (${count})`, true);
      return;
    }
    const pointer = module._quelb_pack_problems();
    const end = module.HEAPU8.indexOf(0, pointer);
    const lines = decoder
      .decode(module.HEAPU8.subarray(pointer, end))
      .split('\n')
      .filter((line) => line !== '');
    this.showProblems(name, lines, module._quelb_pack_problem_count());
  }

  useBuiltIn() {
    const module = this.getModule();
    if (!module) return;
    module._quelb_use_built_in();
    this.started('built-in', false);
  }

  started(questions, fromPack) {
    this.inUse.textContent = `Questions: ${questions}`;
    this.builtIn.hidden = !fromPack;
    this.controls.newGameStarted();
    this.canvas.focus();
  }

  showProblems(name, lines, count) {
    this.title.textContent = `${name} was not opened: ${count} ${count === 1 ? 'problem' : 'problems'}`;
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
    this.canvas.focus();
  }
}

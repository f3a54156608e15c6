// Starts the game in the page: checks the browser, loads the WebAssembly module and joins the
// screen, keyboard, speaker and buttons to it. A start that fails says why in the page.
import { Display } from './canvas.js';
import { ScreenFit } from './fit.js';
import { keepOffline } from './offline.js';
import { TextEntry } from './text_entry.js';
import { TouchControls } from './touch.js';
import { Speaker } from './audio.js';
import { Controls } from './controls.js';
import { Announcer } from './announcer.js';
import { AnswerLabel } from './answer_label.js';
import { attachScreenReading } from './screen_reading.js';
import { QuestionPacks } from './packs.js';
import { PackMessage } from './pack_message.js';
import { PackLinks } from './links.js';
import { Shelf } from './shelf.js';
import { Editor } from './editor.js';
import { Options } from './options.js';
import { Rounds, loadBestScores, storeBestScores } from './rounds.js';
import { WayBack } from './way_back.js';
import { keyEvent } from './keys.js';
import { GlyphBlocks } from './glyphs.js';
// The module's loader, imported with the page's modules so that it is taken in beside them: the
// HTML asks for it at once (modulepreload), and the start waits on no further request.
import createQuelb from './quelb.js';

const status = document.getElementById('status');
const SCORE_ROW = 25; // the text row of the question screen's score line

function fail(message) {
  status.textContent = message;
  status.hidden = false;
}

// The game's waits: a timer that a key, a button or the audio side may end early; a wait of no
// length only lets the page run, a wait under 0 has no timer and lasts until woken. Waking is
// deferred to a task of its own, so the game never resumes inside the call that woke it; a message
// rather than a zero timeout, since browsers throttle timers in hidden pages and the tune must go on.
class Sleeper {
  constructor() {
    this.resume = null;
    this.timer = 0;
    this.channel = new MessageChannel();
    this.channel.port1.onmessage = () => this.fire();
  }
  sleep(ms, resume) {
    this.resume = resume;
    if (ms === 0) this.wake();
    else if (ms > 0) this.timer = setTimeout(() => this.fire(), ms);
  }
  wake() {
    if (this.resume) this.channel.port2.postMessage(0);
  }
  fire() {
    const resume = this.resume;
    this.resume = null;
    clearTimeout(this.timer);
    if (resume) resume();
  }
}

// quelb.wasm, compiled as it streams in: index.html starts that while the page is read. A browser
// without streaming, or a server that does not name it application/wasm, has it compiled once it
// has all arrived.
function compileGame() {
  const request = () => fetch('quelb.wasm', { credentials: 'same-origin' });
  const whole = (response) => response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  const streaming = window.quelbCode;
  if (!streaming) return request().then(whole);
  return streaming.catch((error) => {
    console.warn(`quelb.wasm is compiled without streaming: ${error.message || error}`);
    return request().then(whole);
  });
}

// Full screen where the browser offers it for the page (not on a phone whose browser has no
// element full screen, nor in a frame that is not allowed it): elsewhere its button is not shown
// and Alt+Enter does nothing.
const fullscreenWorks =
  document.fullscreenEnabled === true &&
  typeof document.documentElement.requestFullscreen === 'function';

function toggleFullscreen() {
  if (!fullscreenWorks) return;
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else document.documentElement.requestFullscreen().catch(() => {});
}

async function start() {
  // The module's code is asked for first (index.html has begun it): the rest of the start runs
  // meanwhile.
  const compiled = compileGame();
  const canvas = document.getElementById('screen');
  const display = new Display(canvas, document.getElementById('screen-text'));
  const fit = new ScreenFit(
    canvas,
    document.getElementById('stage'),
    document.getElementById('screen-area'),
    document.getElementById('play-input'),
  );
  const speaker = new Speaker();
  const sleeper = new Sleeper();
  const announcer = new Announcer(
    document.getElementById('announcer'),
    document.getElementById('entry-line'),
  );
  const encoder = new TextEncoder();
  let controls = null;
  let options = null;
  let rounds = null;
  let scoreLine = ''; // the score line as the screen last showed it
  let ready = false; // the module's functions may be called
  let moduleReady = null;
  // Resolves to the module once its functions may be called.
  const whenReady = new Promise((resolve) => {
    moduleReady = resolve;
  });
  const page = {};
  // MODULARIZE makes this object the module: its functions and memory appear on it.
  const module = {
    page,
    printErr: (text) => console.warn(text),
    instantiateWasm: (imports, receiveInstance) => {
      compiled
        .then((code) => WebAssembly.instantiate(code, imports).then((instance) => [instance, code]))
        .then(([instance, code]) => receiveInstance(instance, code))
        .catch((error) => fail(`The game could not start: ${error.message || error}`));
      return {}; // the exports come to receiveInstance
    },
    onAbort: (reason) => fail(`The game stopped: ${reason}`),
    onRuntimeInitialized: () => {
      ready = true;
      options.apply(); // before the game's first frame
      rounds.apply();
      moduleReady(module);
    },
  };

  // Strings for the key functions go through two small buffers in the module's memory.
  const keyText = (buffer, text) => {
    const pointer = module._quelb_key_text(buffer);
    const bytes = encoder.encode(text).subarray(0, 63);
    module.HEAPU8.set(bytes, pointer);
    module.HEAPU8[pointer + bytes.length] = 0;
    return pointer;
  };
  const game = {
    keyDown: (code, key, state) =>
      ready ? module._quelb_key_down(keyText(0, code), keyText(1, key), state) : 0,
    keyUp: (code) => ready && module._quelb_key_up(keyText(0, code)),
    blur: () => ready && module._quelb_blur(),
    press: (scanCode, character, modifiers) =>
      ready && module._quelb_press(scanCode, character, modifiers),
    typeText: (text) => {
      if (!ready) return;
      const bytes = encoder.encode(text);
      module.HEAPU8.set(bytes, module._quelb_text_buffer(bytes.length));
      module._quelb_type_text();
    },
    playAgain: () => ready && module._quelb_play_again(),
    soundAtStart: (on) => ready && module._quelb_set_sound_at_start(on ? 1 : 0),
  };

  const field = document.getElementById('answer');
  const textEntry = new TextEntry(
    field,
    document.getElementById('answer-form'),
    game,
    toggleFullscreen,
  );
  const touch = new TouchControls(
    canvas,
    field,
    document.getElementById('choices'),
    document.getElementById('tap-hint'),
    game,
    window,
  );
  const answerLabel = new AnswerLabel(document.getElementById('answer-label'));
  attachScreenReading(document, display, announcer);

  const glyphs = new GlyphBlocks(whenReady, () => sleeper.wake());

  Object.assign(page, {
    wantGlyphBlock: (block) => glyphs.want(block),
    sleep: (ms, resume) => sleeper.sleep(ms, resume),
    wake: () => sleeper.wake(),
    present: (rgba, top, bottom, text) => {
      if (text !== null && text !== display.text) {
        const line = text.split('\n')[SCORE_ROW - 1]?.trim();
        if (line) scoreLine = line;
      }
      display.present(rgba, top, bottom, text);
    },
    openAudio: (sampleRate) =>
      speaker.open(sampleRate, (frames) => {
        const rendered = module._quelb_render_audio(frames);
        const pointer = module._quelb_audio_samples();
        return module.HEAP16.subarray(pointer >> 1, (pointer >> 1) + rendered);
      }),
    restAudio: (rest) => speaker.rest(rest),
    audioPulling: () => speaker.pulling,
    gameEnded: () => {
      controls.gameEnded(scoreLine);
      scoreLine = '';
    },
    announce: (kind, text) => {
      if (kind === 'title') scoreLine = ''; // a new game's title screen
      textEntry.announced(kind, text);
      answerLabel.announced(kind, text);
      controls.announced(kind, text);
      rounds.announced(kind);
      announcer.say(kind, text);
    },
    inputPhase: (phase) => {
      answerLabel.follow(phase);
      textEntry.setPhase(phase);
      touch.setPhase(phase);
      controls.setPhase(phase);
    },
    inputIdle: () => textEntry.gameIdle(),
    loadBestScores,
    storeBestScores,
  });

  if (!speaker.available) {
    const notice = document.getElementById('notice');
    notice.textContent = 'This browser has no Web Audio: the game plays without sound.';
    notice.hidden = false;
    fit.fit();
  }
  let touched = false; // a key or a tap has reached the page
  for (const type of ['keydown', 'pointerdown']) {
    document.addEventListener(
      type,
      () => {
        touched = true;
        speaker.gesture();
      },
      { capture: true },
    );
  }
  // Not before the first lit frame: the worker's copy of the build would compete with the start.
  keepOffline(
    window,
    () => !touched,
    display.litShown,
    () => fit.fit(),
  );
  document.getElementById('fullscreen').hidden = !fullscreenWorks;
  controls = new Controls(document, field, game, toggleFullscreen);
  new WayBack(
    document,
    field,
    (text) => announcer.say('notice', text),
    () => controls.running,
    (event) => keyEvent(event, game, toggleFullscreen),
  );
  options = new Options(
    document,
    window,
    (on) => ready && module._quelb_set_reduce_flashing(on ? 1 : 0),
    (on) => ready && module._quelb_set_show_answers(on ? 1 : 0),
    () => field.focus({ preventScroll: true }),
    (on) => ready && module._quelb_set_shuffle_options(on ? 1 : 0),
  );
  rounds = new Rounds(
    document,
    window,
    {
      setRound: (length) => ready && module._quelb_set_round(length),
      bestScore: () => {
        if (!ready) return '';
        const pointer = module._quelb_best_score();
        return new TextDecoder().decode(
          module.HEAPU8.subarray(pointer, module.HEAPU8.indexOf(0, pointer)),
        );
      },
      anyKey: () => game.typeText(' '),
    },
    () => field.focus({ preventScroll: true }),
  );
  const message = new PackMessage(document, () => fit.fit());
  const say = (text) => message.say(text);
  const packs = new QuestionPacks(document, field, whenReady, controls, say);
  const shelf = new Shelf(
    document,
    window,
    (entry) => links.openNamed(entry.file, 'The shelf’s pack'),
    say,
  );
  const links = new PackLinks(window, packs, shelf, message);
  // Any other start of a game on other questions is of no pack of the shelf.
  packs.onStarted = () => shelf.show(null);
  new Editor(document, window, packs, links, say, () => fit.fit());
  document.getElementById('share').addEventListener('click', () => {
    // The keys go back to the game, as after Help; the link's field stays a Tab away.
    packs.focusGame();
    if (packs.playing) {
      links.share(packs.playing.name, packs.playing.bytes, packs.playing.title, rounds.length);
    } else {
      const address = new URL(window.location.href);
      address.search = rounds.length > 0 ? `round=${rounds.length}` : '';
      address.hash = '';
      message.say(
        'The built-in questions play: the page’s own address is their link.',
        address.href,
      );
    }
  });
  // Focus is in the field before the page has loaded, so a screen reader takes the page in with
  // it there and switches to focus mode; a focus that came after the load would come while Orca
  // reads the page from the top, which keeps it in browse mode.
  field.focus({ preventScroll: true });
  links.openAddress();

  await createQuelb(module);
}

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  fail('This browser cannot run the game: it has no WebAssembly.');
} else {
  start().catch((error) => fail(`The game could not start: ${error.message || error}`));
}

// Starts the game in the page: checks the browser, loads the WebAssembly module and joins the
// screen, keyboard, speaker and buttons to it. A start that fails says why in the page.
import { startBackend } from '../../../runtime/web/backend.js';
import * as facts from './game_facts.js';
import { keepOffline } from './offline.js';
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
// The module's loader, imported with the page's modules so that it is taken in beside them: the
// HTML asks for it at once (modulepreload), and the start waits on no further request.
import createQuelb from './quelb.js';

const status = document.getElementById('status');

function fail(message) {
  status.textContent = message;
  status.hidden = false;
}

// The module, compiled as it streams in: index.html starts that (quelb.wasm.gz, unpacked on the
// way) while the page is read. A browser that cannot unpack it or stream the compile, or a
// quelb.wasm.gz that does not arrive whole and sound, has quelb.wasm compiled once it has all
// arrived.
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
  const announcer = new Announcer(
    document.getElementById('announcer'),
    document.getElementById('entry-line'),
  );
  let controls = null;
  let options = null;
  let rounds = null;
  let ready = false; // the module's functions may be called
  // MODULARIZE makes this object the module: its functions and memory appear on it.
  const module = {
    program: {
      // The score the game ended with: the latest verdict's, or its end screen's.
      gameEnded: (correct, answered) => controls.gameEnded(facts.scoreLine(correct, answered)),
      loadBestScores,
      storeBestScores,
    },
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
    },
  };

  const answerLabel = new AnswerLabel(document.getElementById('answer-label'));
  const field = document.getElementById('answer');
  const backend = startBackend(
    module,
    {
      screen: document.getElementById('screen'),
      screenText: document.getElementById('screen-text'),
      stage: document.getElementById('stage'),
      screenArea: document.getElementById('screen-area'),
      playInput: document.getElementById('play-input'),
      field,
      form: document.getElementById('answer-form'),
      choices: document.getElementById('choices'),
      tapHint: document.getElementById('tap-hint'),
    },
    facts,
    {
      toggleFullscreen,
      announce: (kind, text, data) => {
        answerLabel.announced(kind, text);
        controls.announced(kind, data);
        rounds.announced(kind);
        announcer.say(kind, text);
      },
      inputPhase: (phase) => {
        answerLabel.follow(phase);
        controls.setPhase(phase);
      },
    },
  );
  const { display, fit, speaker, keyEvent } = backend;
  const game = {
    ...backend.keys,
    playAgain: () => ready && module._quelb_play_again(),
    soundAtStart: (on) => ready && module._quelb_set_sound_at_start(on ? 1 : 0),
  };
  attachScreenReading(document, display, announcer);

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
    keyEvent,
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
  const packs = new QuestionPacks(document, field, backend.ready, controls, say);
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

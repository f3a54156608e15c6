// The browser backend behind one call: startBackend() makes the screen, the keys, the speaker, the
// answer field and touch over the page's elements and answers the calls of the C++ backend
// (library_quelb.js) on the game's module. The program that uses it passes in the facts it needs
// and hears what the game tells the page through `hooks`.
import { Display } from './canvas.js';
import { ScreenFit } from './fit.js';
import { keyHandler } from './keys.js';
import { TextEntry } from './text_entry.js';
import { TouchControls } from './touch.js';
import { Speaker } from './audio.js';
import { GlyphBlocks } from './glyphs.js';

// The game's waits: a timer that a key, a button or the audio side may end early; a wait of no
// length only lets the page run, a wait under 0 has no timer and lasts until woken. Waking is
// deferred to a task of its own, so the game never resumes inside the call that woke it; a message
// rather than a zero timeout, since browsers throttle timers in hidden pages and the tune must go on.
// Until the first lit frame, a wake comes back before the page's other waiting tasks (the end of
// its parsing, its first rendering and the screen's fit), where the browser can (postTask): they
// would hold back the title's first frame by their whole length while the screen is all black.
// The game still yields as often, so no task is longer; after that frame, they take turns again.
class Sleeper {
  constructor() {
    this.resume = null;
    this.timer = 0;
    this.channel = new MessageChannel();
    this.channel.port1.onmessage = () => this.fire();
    this.urgent = typeof globalThis.scheduler?.postTask === 'function';
  }
  sleep(ms, resume) {
    this.resume = resume;
    if (ms === 0) this.wake();
    else if (ms > 0) this.timer = setTimeout(() => this.fire(), ms);
  }
  wake() {
    if (!this.resume) return;
    if (this.urgent) scheduler.postTask(() => this.fire(), { priority: 'user-blocking' });
    else this.channel.port2.postMessage(0);
  }
  fire() {
    const resume = this.resume;
    this.resume = null;
    clearTimeout(this.timer);
    if (resume) resume();
  }
}

// `module` is the object the module is made on (MODULARIZE's): the backend's calls go to its
// `page`, and the module's functions may be called once its `onRuntimeInitialized` has run.
// `elements`: screen (the canvas), screenText, stage, screenArea, playInput, field (the answer
// field), form, choices, tapHint. `facts`: SCREEN_WIDTH and SCREEN_HEIGHT (screen.h), PHASE
// and ANNOUNCEMENT (announcements.h), MODIFIER_STATE, REPEAT_STATE, PREVENT_DEFAULT and
// TOGGLE_FULLSCREEN (browser_keys.h). `hooks`: toggleFullscreen(), announce(kind, text, data)
// (`data`: the facts the announcement carries, its `score` ({ correct, answered }) or `soundOn`),
// inputPhase(phase).
// Returns the display, fit, speaker, textEntry and touch, `keys` (the game's keyboard: keyDown,
// keyUp, blur, press, typeText), keyEvent(event) (a keydown for the game) and `ready`, a promise
// of the module once its functions may be called.
export function startBackend(module, elements, facts, hooks) {
  const encoder = new TextEncoder();
  let ready = false;
  let moduleReady = null;
  const whenReady = new Promise((resolve) => {
    moduleReady = resolve;
  });
  const programReady = module.onRuntimeInitialized;
  module.onRuntimeInitialized = () => {
    ready = true;
    if (programReady) programReady();
    moduleReady(module);
  };

  const display = new Display(
    elements.screen,
    elements.screenText,
    facts.SCREEN_WIDTH,
    facts.SCREEN_HEIGHT,
  );
  const fit = new ScreenFit(
    elements.screen,
    elements.stage,
    elements.screenArea,
    elements.playInput,
  );
  const speaker = new Speaker();
  const sleeper = new Sleeper();
  display.litShown.then(() => {
    sleeper.urgent = false;
  });

  // Strings for the key functions go through two small buffers in the module's memory.
  const keyText = (buffer, text) => {
    const pointer = module._quelb_key_text(buffer);
    const bytes = encoder.encode(text).subarray(0, 63);
    module.HEAPU8.set(bytes, pointer);
    module.HEAPU8[pointer + bytes.length] = 0;
    return pointer;
  };
  const keys = {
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
  };
  const keyEvent = keyHandler(keys, hooks.toggleFullscreen, facts);
  const textEntry = new TextEntry(
    elements.field,
    elements.form,
    keys,
    keyEvent,
    facts.PHASE,
    facts.ANNOUNCEMENT,
  );
  const touch = new TouchControls(
    elements.screen,
    elements.field,
    elements.choices,
    elements.tapHint,
    keys,
    window,
    facts.PHASE,
  );
  const glyphs = new GlyphBlocks(whenReady, () => sleeper.wake());

  module.page = {
    wantGlyphBlock: (block) => glyphs.want(block),
    sleep: (ms, resume) => sleeper.sleep(ms, resume),
    wake: () => sleeper.wake(),
    present: (rgba, top, bottom, text, lit) => display.present(rgba, top, bottom, text, lit),
    openAudio: (sampleRate) =>
      speaker.open(sampleRate, (frames) => {
        const rendered = module._quelb_render_audio(frames);
        const pointer = module._quelb_audio_samples();
        return module.HEAP16.subarray(pointer >> 1, (pointer >> 1) + rendered);
      }),
    restAudio: (rest) => speaker.rest(rest),
    audioPulling: () => speaker.pulling,
    announce: (kind, text, data) => {
      textEntry.announced(kind, text);
      hooks.announce(kind, text, data);
    },
    inputPhase: (phase) => {
      textEntry.setPhase(phase);
      touch.setPhase(phase);
      hooks.inputPhase(phase);
    },
    inputIdle: () => textEntry.gameIdle(),
  };

  // A browser lets a page sound only after a user gesture: the first key or tap opens the speaker.
  for (const type of ['keydown', 'pointerdown']) {
    document.addEventListener(type, () => speaker.gesture(), { capture: true });
  }

  return { display, fit, speaker, textEntry, touch, keys, keyEvent, ready: whenReady };
}

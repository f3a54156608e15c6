// The page in headless Chromium: its frames are the headless backend's, real key events and the
// buttons play the game, a storm of input breaks nothing, and a bad start says so (its sound:
// audio_tests.mjs). Usage: node browser_tests.mjs DIST_DIR REFERENCE_TOOL
// Exits 77 (skipped) when the page is not built or the test driver is not installed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { gunzipSync } from 'node:zlib';
import path from 'node:path';
import {
  answered,
  awaitAnswer,
  awaitNextAnswer,
  canvasPixels,
  choose,
  focusedId,
  openGame as openPage,
  servePage,
  skipUnlessReady,
  waitForAnswered,
  waitForText,
} from './browser.mjs';

const [dist, referenceTool] = process.argv.slice(2);
await skipUnlessReady(dist);

const WIDTH = 640;
const HEIGHT = 480;
let reference;
const session = servePage(dist, () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'quelb-reference-'));
  execFileSync(referenceTool, [folder]);
  reference = {
    title: readFileSync(path.join(folder, 'title.rgba')),
    question: readFileSync(path.join(folder, 'question.rgba')),
  };
  rmSync(folder, { recursive: true, force: true });
});
const openGame = (options) => openPage(session, options);

// The pixels that differ inside the rectangle from (left, top), `width` x `height`.
function differences(actual, expected, left = 0, top = 0, width = WIDTH, height = HEIGHT) {
  let count = 0;
  for (let y = top; y < top + height; ++y) {
    for (let x = left; x < left + width; ++x) {
      const i = (y * WIDTH + x) * 4;
      if (actual.readUInt32LE(i) !== expected.readUInt32LE(i)) ++count;
    }
  }
  return count;
}

test('the title and the question screen are the headless frames; nothing loads from elsewhere', async () => {
  const { context, page, problems, requests } = await openGame();
  await waitForText(page, 'Press a key to continue...');
  await page.waitForTimeout(200);
  assert.equal(differences(await canvasPixels(page), reference.title), 0);
  const firstFrame = await page.evaluate(
    () => performance.getEntriesByName('quelb-first-frame').length,
  );
  assert.equal(firstFrame, 1);
  // The largest whole scale that fits beside the controls, following the window; where that would
  // leave much of the room unused (1.5 would be 1), the scale that fits.
  const shownWidth = (width) =>
    page.waitForFunction(
      (wanted) => document.getElementById('screen').clientWidth === wanted,
      width,
    );
  await page.setViewportSize({ width: 2000, height: 1200 });
  await shownWidth(2 * WIDTH);
  await page.setViewportSize({ width: 2000, height: 1700 });
  await shownWidth(3 * WIDTH);
  await page.setViewportSize({ width: 1000, height: 900 });
  await page.waitForFunction(() => document.getElementById('screen').clientWidth > 900);

  await page.keyboard.press('Space');
  await awaitAnswer(page);
  const pixels = await canvasPixels(page);
  const fixedParts = {
    'title row': [0, 16, WIDTH, 16],
    'left picture': [90, 175, 81, 101],
    'right picture': [420, 180, 111, 101],
    percentages: [0, 18 * 16, WIDTH, 16],
    'score line': [0, 24 * 16, WIDTH, 16],
  };
  for (const [name, rect] of Object.entries(fixedParts)) {
    assert.equal(differences(pixels, reference.question, ...rect), 0, name);
  }
  for (const url of requests) assert.ok(url.startsWith(session.server.url), url);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the page asks for every module and the wasm as it is read, and fetches each once', async () => {
  const { context, page, problems, requests } = await openGame();
  await waitForText(page, 'Press a key to continue...');
  const { preloaded, timing } = await page.evaluate(() => ({
    preloaded: [...document.querySelectorAll('link[rel=modulepreload], link[rel=preload]')].map(
      (l) => l.href,
    ),
    timing: Object.fromEntries(
      performance.getEntriesByType('resource').map((r) => [r.name, [r.startTime, r.responseStart]]),
    ),
  }));
  const own = new URL('main.js', session.server.url).href; // the HTML's own script
  const wasm = new URL('quelb.wasm.gz', session.server.url).href; // fetched by the HTML's first script
  const loaded = requests.filter((url) => /\.(m?js|wasm|gz)$/.test(url) && url !== own);
  assert.ok(loaded.includes(wasm), loaded.join(' '));
  for (const url of loaded) {
    if (url !== wasm) assert.ok(preloaded.includes(url), `${url} is not preloaded`);
  }
  // Asked for before main.js has even begun to arrive: not one behind the other.
  assert.ok(timing[wasm][0] < timing[own][1], JSON.stringify(timing));
  for (const url of requests) {
    assert.equal(requests.filter((other) => other === url).length, 1, `${url} fetched twice`);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test('real key events and the buttons play the game; End game, then Play again', async () => {
  const { context, page, problems } = await openGame();
  await waitForText(page, 'Press a key to continue...');
  // On the title Sound and End game are not offered: the game takes their keys as any key.
  assert.ok(await page.locator('#sound').isDisabled());
  assert.ok(await page.locator('#end-game').isDisabled());
  assert.ok(await page.locator('#tap-hint').isHidden(), 'no touch hint without touch');
  await page.keyboard.press('Enter');
  let typedDone = false;
  let choiceDone = false;
  let options = await awaitAnswer(page);
  for (let question = 0; question < 30 && !(typedDone && choiceDone); ++question) {
    const before = await answered(page);
    if (options.length === 0) {
      await page.keyboard.type('zq');
      await waitForText(page, /\u00ABzq\u00BB/i);
      // The caret keys move in the field, as a screen reader's player reviews the answer, and
      // never reach the game; a key typed then still goes to the end of the entry line.
      const caret = () => page.evaluate(() => document.getElementById('answer').selectionStart);
      await page.keyboard.press('Home');
      assert.equal(await caret(), 0);
      await page.keyboard.press('ArrowRight');
      assert.equal(await caret(), 1);
      for (const key of ['End', 'ArrowLeft', 'ArrowUp', 'ArrowDown', 'ArrowLeft']) {
        await page.keyboard.press(key);
      }
      await page.keyboard.type('x');
      await waitForText(page, /\u00ABzqx\u00BB/i);
      await page.keyboard.press('Backspace');
      await page.keyboard.press('Backspace');
      await waitForText(page, /\u00ABz\u00BB/i);
      assert.equal(await page.locator('#answer').inputValue(), 'z');
      await page.keyboard.press('Enter');
      typedDone = true;
      await waitForAnswered(page, before + 1);
    } else {
      await choose(page, options[question % options.length]);
      await waitForAnswered(page, before + 1);
      choiceDone = true;
    }
    options = await awaitNextAnswer(page);
  }
  assert.ok(typedDone && choiceDone, 'a typed and a multiple-choice question came up');

  // F1 by key and by button: the help, then the next question, unscored.
  for (const press of [() => page.keyboard.press('F1'), () => page.click('#help')]) {
    const before = await answered(page);
    await press();
    await waitForText(page, 'Hit a key to resume...');
    await page.keyboard.press('Space');
    await awaitNextAnswer(page);
    assert.equal(await answered(page), before);
  }
  assert.equal(await focusedId(page), 'answer');

  // Alt+Enter switches full screen and back; the game never sees it as Enter.
  const beforeSwitch = await answered(page);
  for (const full of [true, false]) {
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction((want) => (document.fullscreenElement !== null) === want, full, {
      timeout: 5000,
    });
  }
  assert.equal(await answered(page), beforeSwitch);

  // The sound button twice: on, then off. Its state shows by its mark and look, not only colour,
  // and its name stays "Sound".
  const soundLook = () =>
    page.evaluate(() => {
      const button = document.getElementById('sound');
      const style = getComputedStyle(button);
      return {
        pressed: button.getAttribute('aria-pressed'),
        mark: getComputedStyle(button, '::before').content,
        shadow: style.boxShadow !== 'none',
      };
    });
  const offLook = { pressed: 'false', mark: '"\u25CB" / ""', shadow: false };
  assert.deepEqual(await soundLook(), offLook);
  await page.click('#sound');
  await waitForText(page, 'SOUND ON');
  assert.deepEqual(await soundLook(), { pressed: 'true', mark: '"\u25CF" / ""', shadow: true });
  await page.waitForFunction(
    () => !document.getElementById('screen-text').textContent.includes('SOUND ON'),
    null,
    { timeout: 5000 },
  );
  await page.click('#sound');
  await waitForText(page, 'SOUND OFF');
  assert.deepEqual(await soundLook(), offLook);

  await page.click('#end-game');
  await page.locator('#ended').waitFor({ state: 'visible' });
  assert.equal(await focusedId(page), 'play-again');
  assert.ok(await page.locator('#help').isDisabled());
  // The game ended, the page stays: offline from here on, a fresh game starts.
  await context.setOffline(true);
  await page.click('#play-again');
  await page.locator('#ended').waitFor({ state: 'hidden' });
  await waitForText(page, 'Press a key to continue...');
  await page.keyboard.press('x');
  await awaitAnswer(page);
  assert.equal(await answered(page), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

test('ten thousand random keys and clicks leave no error and the game answering', async () => {
  const { context, page, problems } = await openGame();
  await waitForText(page, 'Press a key to continue...');
  const keys = [
    ...'ABCDEFGHIJKLMNOPQRSTUVWXYZ'.split('').map((c) => `Key${c}`),
    ...'0123456789'.split('').map((d) => `Digit${d}`),
    'F1',
    'F2',
    'F3',
    'F4',
    'F6',
    'F7',
    'F8',
    'F9',
    'F10',
    'Escape',
    'Enter',
    'Backspace',
    'Space',
    'Tab',
    'ArrowUp',
    'ArrowDown',
    'ArrowLeft',
    'ArrowRight',
    'Home',
    'End',
    'Insert',
    'Delete',
    'PageUp',
    'PageDown',
    'Minus',
    'Equal',
    'Comma',
    'Period',
    'Slash',
    'Semicolon',
    'Quote',
    'BracketLeft',
    'BracketRight',
    'Backslash',
    'Backquote',
    'Numpad0',
    'Numpad5',
    'NumpadAdd',
    'NumpadEnter',
    'NumLock',
    'CapsLock',
  ];
  const modifiers = ['', '', '', '', 'Shift+', 'Alt+', 'Control+', 'Shift+Control+'];
  const targets = ['#screen', '#help', '#sound', '#end-game', '#play-again', 'body'];
  let seed = 12345;
  const random = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  // Key presses go out in batches without waiting for each (their order does not matter here).
  let batch = [];
  for (let i = 0; i < 10000; ++i) {
    if (random(20) === 0) {
      await Promise.all(batch);
      batch = [];
      // A click wherever the element is, whatever lies over it.
      const box = await page.locator(targets[random(targets.length)]).boundingBox();
      if (box) await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      if (random(2) === 0) await page.focus('#answer');
      continue;
    }
    let modifier = modifiers[random(modifiers.length)];
    const key = keys[random(keys.length)];
    if (modifier.includes('Control') && /^(Key|Digit)/.test(key)) modifier = '';
    batch.push(page.keyboard.press(modifier + key));
  }
  await Promise.all(batch);
  if (await page.locator('#ended').isVisible()) await page.click('#play-again');
  await page.focus('#answer');
  // Still answering: from whatever screen the storm left, End game (unless it has ended already;
  // on the title it only moves on), Play again, and a question is asked and scored.
  if (!(await page.locator('#ended').isVisible())) {
    // On the title screen End game is not offered yet: a key goes on first.
    if (await page.locator('#end-game').isDisabled()) await page.keyboard.press('Space');
    await page.click('#end-game');
  }
  const ended = await page
    .locator('#ended')
    .waitFor({ state: 'visible', timeout: 5000 })
    .then(
      () => true,
      () => false,
    );
  if (ended) {
    await page.click('#play-again');
    await waitForText(page, 'Press a key to continue...');
    await page.keyboard.press('Space');
  }
  const options = await awaitAnswer(page);
  const before = await answered(page);
  if (options.length === 0) {
    await page.keyboard.type('x');
    await waitForText(page, /\u00ABx\u00BB/i);
    await page.keyboard.press('Enter');
  } else {
    await choose(page, options[0]);
  }
  await waitForAnswered(page, before + 1);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a bad start says why in the page', async () => {
  const noWasm = await openGame({
    initScript: () => {
      delete window.WebAssembly;
    },
  });
  await noWasm.page.locator('#status').waitFor({ state: 'visible' });
  assert.match(await noWasm.page.locator('#status').textContent(), /no WebAssembly/);
  await noWasm.context.close();

  const noAudio = await openGame({
    initScript: () => {
      delete window.AudioContext;
      delete window.webkitAudioContext;
    },
  });
  await noAudio.page.locator('#notice').waitFor({ state: 'visible' });
  assert.match(await noAudio.page.locator('#notice').textContent(), /without sound/);
  await waitForText(noAudio.page, 'Press a key to continue...');
  await noAudio.context.close();
});

test('a quelb.wasm.gz that cannot be unpacked still starts the game; missing, the page says why', async () => {
  // A host that sends it unpacked without saying so: the page compiles quelb.wasm instead.
  const unpacked = await openGame({
    prepare: (context, page) =>
      page.route('**/quelb.wasm.gz', async (route) => {
        const body = gunzipSync(await (await route.fetch()).body());
        await route.fulfill({ status: 200, contentType: 'application/gzip', body });
      }),
  });
  await waitForText(unpacked.page, 'Press a key to continue...');
  assert.ok(unpacked.problems.some((problem) => /compiled without streaming/.test(problem)));
  assert.deepEqual(
    unpacked.problems.filter((problem) => !/compiled without streaming/.test(problem)),
    [],
  );
  await unpacked.context.close();

  const missing = await openGame({
    prepare: (context, page) =>
      page.route(/quelb\.wasm(\.gz)?$/, (route) =>
        route.fulfill({ status: 404, body: 'not found' }),
      ),
  });
  await missing.page.locator('#status').waitFor({ state: 'visible' });
  assert.match(await missing.page.locator('#status').textContent(), /The game could not start/);
  await missing.context.close();
});

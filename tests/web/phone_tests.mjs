// The page on a phone and on every size of window, in headless Chromium: a whole game by touch and
// an on-screen keyboard's input events alone (no key event at all), the screen and every button
// in reach at each size and zoom, crisp at whole scales; axe-core in the states touch adds.
// Usage: node phone_tests.mjs DIST_DIR BANK_TOOL
// Exits 77 (skipped) when the page is not built or the test driver is not installed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import {
  launch,
  openGame as openPage,
  screenText,
  serve,
  serveCopy,
  servePage,
  skipUnlessReady,
  waitForText,
} from './browser.mjs';

const [dist, bankTool] = process.argv.slice(2);
const axePath = await skipUnlessReady(dist, () =>
  createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
);

const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

let bank; // the built-in questions as their rows show them, with their right answers
const session = servePage(dist, () => {
  bank = JSON.parse(execFileSync(bankTool, { encoding: 'utf8' }));
});

// Counts every key event the page sees: an on-screen keyboard here sends none.
function countKeyEvents() {
  window.keyEvents = 0;
  for (const type of ['keydown', 'keypress', 'keyup']) {
    window.addEventListener(type, () => ++window.keyEvents, { capture: true });
  }
}

const words = (text) => (text ?? '').replace(/\s+/g, ' ').trim();
const rows = async (page) => ['', ...(await screenText(page)).split('\n')];
const phase = (page) => page.locator('#answer-form').getAttribute('data-phase');

// The score line's numbers: [right, answered].
async function score(page) {
  const match = (await screenText(page)).match(/Number correct:\s*(\d+)\s*out of\s*(\d+)/);
  return match ? [Number(match[1]), Number(match[2])] : null;
}

// Waits until the game awaits an answer; resolves to the question's bank record.
async function awaitAnswer(page) {
  await page.waitForFunction(
    () => /^(typed-answer|choice)$/.test(document.getElementById('answer-form').dataset.phase),
    null,
    { timeout: 30000, polling: 20 },
  );
  const shown = await rows(page);
  const question = words(shown.slice(7, 11).join(' '));
  const record = bank.find((entry) => words(entry.question) === question);
  assert.ok(record, `the question "${question}" is in the bank`);
  return record;
}

async function waitForScore(page, expected) {
  await page.waitForFunction(
    (text) => document.getElementById('screen-text').textContent.includes(text),
    `Number correct: ${expected[0]} out of ${expected[1]}`,
    { timeout: 20000 },
  );
}

// The entry line as the screen shows it, between its markers.
async function entryLine(page) {
  const row = (await rows(page))[15];
  const match = row.match(/\u00AB(.*)\u00BB/);
  return match ? match[1] : null;
}

async function waitForEntry(page, text) {
  try {
    await page.waitForFunction(
      (wanted) => {
        const row = document.getElementById('screen-text').textContent.split('\n')[14] ?? '';
        return row.includes(`\u00AB${wanted}\u00BB`);
      },
      text,
      { timeout: 5000 },
    );
  } catch {
    const field = await page.inputValue('#answer');
    throw new Error(
      `the entry line never showed "${text}": it shows "${await entryLine(page)}", the field "${field}"`,
    );
  }
}

async function axeViolations(page) {
  await page.evaluate(readFileSync(axePath, 'utf8'));
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(', ')})`);
}

// A typed answer as an on-screen keyboard sends it: a word committed at once, a word composed and
// then corrected (an IME or a suggestion), a word replaced over a selection, a selection deleted,
// and the keyboard's Enter (which submits the field's form). Ends with `answer` in the field.
async function typeByScreenKeyboard(page, cdp, answer) {
  await page.tap('#screen'); // brings up the keyboard: the field has the focus
  assert.equal(await page.evaluate(() => document.activeElement.id), 'answer');
  assert.equal(await page.locator('#answer').getAttribute('inputmode'), 'text');
  const [first, rest] = [answer.slice(0, 2), answer.slice(2)];
  await cdp.send('Input.insertText', { text: first });
  await waitForEntry(page, first);
  // Composition: a wrong guess first, then the word meant, then committed.
  await cdp.send('Input.imeSetComposition', { text: 'QX', selectionStart: 2, selectionEnd: 2 });
  await waitForEntry(page, `${first}QX`);
  await cdp.send('Input.imeSetComposition', {
    text: rest,
    selectionStart: rest.length,
    selectionEnd: rest.length,
  });
  await waitForEntry(page, answer);
  await cdp.send('Input.insertText', { text: rest }); // commits the composition
  await waitForEntry(page, answer);
  // A word chosen over a selection, then the selection deleted: back to the answer.
  await page.evaluate(() => document.getElementById('answer').setSelectionRange(0, 1));
  await cdp.send('Input.insertText', { text: 'ZZZ' });
  await waitForEntry(page, `ZZZ${answer.slice(1)}`);
  await page.evaluate(() => {
    document.getElementById('answer').setSelectionRange(0, 3);
    document.execCommand('delete');
  });
  await waitForEntry(page, answer.slice(1));
  await page.evaluate(() => document.getElementById('answer').setSelectionRange(0, 0));
  await cdp.send('Input.insertText', { text: answer[0] });
  await waitForEntry(page, answer);
  assert.equal(await page.inputValue('#answer'), answer);
  await page.evaluate(() => document.getElementById('answer-form').requestSubmit());
}

test('by touch alone on a phone: a tap starts, the text field takes a typed answer with its corrections, B by tap, help by taps, the end says the score', async () => {
  const { context, page, problems } = await openPage(session, {
    device: PHONE,
    initScript: countKeyEvents,
  });
  const cdp = await context.newCDPSession(page);
  await waitForText(page, 'Press a key to continue...');
  assert.ok(await page.locator('#choices').isHidden());
  assert.ok(await page.locator('#help').isDisabled(), 'no help on the title');
  // The screen's "Press a key" in a touch player's words, beside it.
  const hint = page.locator('#tap-hint');
  assert.equal((await hint.isVisible()) && (await hint.textContent()), 'Tap the screen to go on');
  await page.tap('#screen');

  let expected = [0, 0];
  let typed = false;
  let chosen = false;
  const axeChecked = { typed: false, choice: false };
  for (let question = 0; question < 40 && !(typed && chosen); ++question) {
    const record = await awaitAnswer(page);
    if (record.kind === 0 && !typed && record.answer.length <= 20) {
      assert.equal(await phase(page), 'typed-answer');
      assert.ok(await page.locator('#answer').isVisible());
      if (!axeChecked.typed) {
        assert.deepEqual(await axeViolations(page), [], 'while a typed answer is awaited');
        axeChecked.typed = true;
      }
      await typeByScreenKeyboard(page, cdp, record.answer.toUpperCase());
      expected = [expected[0] + 1, expected[1] + 1];
      typed = true;
    } else if (record.kind !== 0 && !chosen) {
      await page.locator('#choices').waitFor({ state: 'visible' });
      for (const box of await Promise.all(
        (await page.locator('#choices button').all()).map((b) => b.boundingBox()),
      )) {
        assert.ok(
          box.width >= 44 && box.height >= 44,
          `a choice button is ${box.width}x${box.height}`,
        );
      }
      if (!axeChecked.choice) {
        assert.deepEqual(await axeViolations(page), [], 'while a choice is awaited');
        axeChecked.choice = true;
      }
      await page.getByRole('button', { name: 'B', exact: true }).tap();
      expected = [expected[0] + (record.kind === 2 ? 1 : 0), expected[1] + 1];
      chosen = true;
    } else {
      // Help by taps: the overlay, closed by a tap on the screen; the question is not scored.
      await page.tap('#help');
      await waitForText(page, 'Hit a key to resume...');
      assert.ok(await page.locator('#help').isDisabled(), 'no help over the help');
      assert.ok(await hint.isVisible(), 'the help says to tap');
      await page.tap('#screen');
      await page.waitForFunction(
        () => !document.getElementById('screen-text').textContent.includes('Hit a key'),
      );
      assert.ok(await hint.isHidden(), 'no hint once the help is over');
      continue;
    }
    await waitForScore(page, expected);
    assert.ok(await page.locator('#choices').isHidden());
  }
  assert.ok(typed && chosen, 'a typed and a multiple-choice question came up');
  // Help once more by taps, from an awaited answer: nothing reaches the next entry line.
  await awaitAnswer(page);
  await page.tap('#help');
  await waitForText(page, 'Hit a key to resume...');
  await page.tap('#screen');
  await page.tap('#screen'); // a second tap is no key for the next question
  const next = await awaitAnswer(page);
  // The entry line is drawn in the frame after the prompt: it comes empty.
  if (next.kind === 0) await waitForEntry(page, '');
  assert.deepEqual(await score(page), expected);

  await page.tap('#end-game');
  await page.locator('#ended').waitFor({ state: 'visible' });
  assert.equal(
    await page.locator('#ended-text').textContent(),
    `The game has ended. Number correct: ${expected[0]} out of ${expected[1]}.`,
  );
  assert.deepEqual(await axeViolations(page), [], 'once ended');
  assert.equal(await page.evaluate(() => window.keyEvents), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

// The colours of the screen's picture in the canvas itself, and those the page shows in its place
// on the display (a screenshot of the canvas's box, decoded in the page): how many pixels shown
// have a colour the picture lacks (none, when every game pixel covers whole device pixels).
// The box's outermost CSS pixel is left out: it may share device pixels with the page around it.
async function coloursOutsidePicture(page) {
  const box = await page.locator('#screen').boundingBox();
  const clip = { x: box.x + 1, y: box.y + 1, width: box.width - 2, height: box.height - 2 };
  const shot = await page.screenshot({ clip });
  return page.evaluate(async (png) => {
    const colours = (bitmap) => {
      const copy = document.createElement('canvas');
      copy.width = bitmap.width;
      copy.height = bitmap.height;
      const context = copy.getContext('2d', { willReadFrequently: true });
      context.drawImage(bitmap, 0, 0);
      return new Uint32Array(context.getImageData(0, 0, copy.width, copy.height).data.buffer);
    };
    const picture = new Set(colours(await createImageBitmap(document.getElementById('screen'))));
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    return colours(await createImageBitmap(image)).filter((colour) => !picture.has(colour)).length;
  }, shot.toString('base64'));
}

// Whether `box` lies inside the window.
const inside = (box, viewport) =>
  box.x >= 0 &&
  box.y >= 0 &&
  box.x + box.width <= viewport.width + 0.5 &&
  box.y + box.height <= viewport.height + 0.5;

const SIZES = [
  [
    'a small phone, 320x568',
    { ...PHONE, viewport: { width: 320, height: 568 }, deviceScaleFactor: 2 },
  ],
  ['a phone, 390x844', PHONE],
  [
    'a phone, 412x823',
    { ...PHONE, viewport: { width: 412, height: 823 }, deviceScaleFactor: 1.75 },
  ],
  ['a phone on its side, 844x390', { ...PHONE, viewport: { width: 844, height: 390 } }],
  ['a laptop, 1280x800', { viewport: { width: 1280, height: 800 } }],
  ['a laptop, 1366x768', { viewport: { width: 1366, height: 768 } }],
  ['a small desktop, 1024x768', { viewport: { width: 1024, height: 768 } }],
  ['a desktop, 1920x1080', { viewport: { width: 1920, height: 1080 } }],
  ['a large desktop, 2000x1600', { viewport: { width: 2000, height: 1600 } }],
  // Zoom divides the window's CSS pixels and multiplies the device pixels per CSS pixel.
  ['1280x1024 at 200 %', { viewport: { width: 640, height: 512 }, deviceScaleFactor: 2 }],
  ['1280x1024 at 400 %', { viewport: { width: 320, height: 256 }, deviceScaleFactor: 4 }],
];

// The page's controls and messages whose text is cut off where it stands: wider than its box
// (scrollWidth past clientWidth), or for a list, an entry wider than the list as it is drawn.
// The link's field is left out: a long link scrolls in it by design.
function clippedControls() {
  const clipped = [];
  const selector = '#controls *, #pack-message *, #choices button';
  for (const element of document.querySelectorAll(selector)) {
    if (!element.checkVisibility() || element.clientWidth <= 1 || element.id === 'share-link') {
      continue;
    }
    let needed = element.scrollWidth;
    if (element.tagName === 'SELECT') {
      // As wide as its widest entry: a copy of it on its own, free of the room its place gives.
      const copy = element.cloneNode(true);
      copy.style.cssText =
        'position: absolute; visibility: hidden; width: max-content; max-width: none';
      element.after(copy);
      needed = copy.clientWidth;
      copy.remove();
    }
    if (needed > element.clientWidth) {
      clipped.push(`${element.id || element.tagName}: ${needed} > ${element.clientWidth}`);
    }
  }
  return clipped;
}

// An IME on the desktop page: its keydowns (key "Unidentified", code 229, or while composing) are
// left to the composition, whose text reaches the entry line once; a real key beside it is a key.
test('an IME on the desktop: its keydowns type nothing twice, its composition types once', async () => {
  const { context, page, problems } = await openPage(session);
  const cdp = await context.newCDPSession(page);
  await waitForText(page, 'Press a key to continue...');
  await page.keyboard.press('Space');
  for (let question = 0; question < 40; ++question) {
    const record = await awaitAnswer(page);
    if (record.kind === 0) break;
    await page.keyboard.press('KeyA');
    await page.waitForFunction(
      () => document.getElementById('answer-form').dataset.phase !== 'choice',
    );
  }
  await page.evaluate(() => {
    const field = document.getElementById('answer');
    for (const init of [
      { key: 'Unidentified', keyCode: 229 },
      { key: 'Process', code: 'KeyK', keyCode: 229 },
      { key: 'k', code: 'KeyK', isComposing: true },
    ]) {
      field.dispatchEvent(
        new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }),
      );
    }
  });
  await cdp.send('Input.imeSetComposition', { text: 'ka', selectionStart: 2, selectionEnd: 2 });
  await waitForEntry(page, 'ka');
  await cdp.send('Input.insertText', { text: 'KA' });
  await waitForEntry(page, 'KA');
  await page.keyboard.press('KeyZ');
  await waitForEntry(page, 'KAz');
  await page.keyboard.press('Backspace');
  await waitForEntry(page, 'KA');
  assert.equal(await page.inputValue('#answer'), 'KA');
  assert.deepEqual(problems, []);
  await context.close();
});

test("at every size and zoom the whole screen and the place for the answer are in view, every button is in reach, no control's text is cut off, whole scales are crisp", async () => {
  let wholeScales = 0;
  for (const [name, device] of SIZES) {
    const { context, page, problems } = await openPage(session, { device });
    const viewport = device.viewport;
    const ratio = device.deviceScaleFactor ?? 1;
    await waitForText(page, 'Press a key to continue...');
    assert.ok(
      await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
      `${name}: nothing is wider than the window`,
    );
    const screen = await page.locator('#screen').boundingBox();
    assert.ok(inside(screen, viewport), `${name}: the screen ${JSON.stringify(screen)} is in view`);
    assert.ok(Math.abs(screen.width / screen.height - 4 / 3) < 0.01, `${name}: 4:3`);
    const devicePixels = screen.width * ratio;
    if (Math.abs(devicePixels / 640 - Math.round(devicePixels / 640)) < 1e-3) {
      assert.equal(await coloursOutsidePicture(page), 0, `${name}: crisp at a whole scale`);
      ++wholeScales;
    }

    // Every button can be scrolled to and pressed there: nothing covers it.
    for (const button of await page.locator('button:visible').all()) {
      await button.scrollIntoViewIfNeeded();
      const box = await button.boundingBox();
      assert.ok(inside(box, viewport), `${name}: ${await button.textContent()} in reach`);
      const hit = await page.evaluate(
        ([x, y, element]) => element.contains(document.elementFromPoint(x, y)),
        [box.x + box.width / 2, box.y + box.height / 2, await button.elementHandle()],
      );
      assert.ok(hit, `${name}: ${await button.textContent()} is not covered`);
    }

    // With an answer awaited, the screen and the place for the answer are in view together.
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.locator('#screen').click();
    await awaitAnswer(page);
    const answer = await page
      .locator((await phase(page)) === 'choice' ? '#choices' : '#answer')
      .boundingBox();
    const shown = await page.locator('#screen').boundingBox();
    if (!device.hasTouch && answer.height > viewport.height / 8) {
      // Zoomed in with a mouse: it follows the screen directly, reached by scrolling.
      assert.ok(answer.y >= shown.y + shown.height, `${name}: the place for the answer follows`);
    } else {
      assert.ok(inside(answer, viewport), `${name}: the place for the answer is in view`);
    }
    assert.ok(inside(shown, viewport), name);
    assert.deepEqual(await page.evaluate(clippedControls), [], `${name}: no text is cut off`);

    // A shelf pack shared: the message and its link stand in view wherever the controls all do,
    // beside the screen they leave it as it was, and nothing is cut off with the pack's name and
    // the message shown.
    const before = await page.locator('#screen').boundingBox();
    const beside = await page.locator('#stage.beside').count();
    await page.selectOption('#shelf', { index: 0 });
    await page.click('#shelf-play');
    await page.waitForFunction(
      () => document.getElementById('questions-in-use').textContent !== 'Questions: built-in',
    );
    await page.click('#share');
    await page.locator('#share-link-row').waitFor({ state: 'visible' });
    await page.evaluate(() => window.scrollTo(0, 0));
    if (inside(await page.locator('#controls').boundingBox(), viewport)) {
      const message = await page.locator('#pack-message').boundingBox();
      assert.ok(inside(message, viewport), `${name}: Share's message ${JSON.stringify(message)}`);
    }
    if (beside) {
      const after = await page.locator('#screen').boundingBox();
      assert.deepEqual([after.width, after.height], [before.width, before.height], name);
    }
    assert.deepEqual(await page.evaluate(clippedControls), [], `${name}: no text is cut off`);
    assert.deepEqual(problems, [], name);
    await context.close();
  }
  assert.ok(wholeScales >= 2, 'some sizes show whole scales');
});

// Zoom divides a window's CSS pixels and multiplies the device pixels per CSS pixel.
const zoomed = ([width, height], zoom) => ({
  viewport: { width: Math.round(width / zoom), height: Math.round(height / zoom) },
  deviceScaleFactor: zoom,
});
const WINDOWS = [
  [1024, 768],
  [1280, 800],
  [1366, 768],
];

test('zoom enlarges: at 200 and 400 % the screen has as many device pixels as at 100 %', async () => {
  for (const size of WINDOWS) {
    const widths = [];
    for (const zoom of [1, 2, 4]) {
      const { context, page, problems } = await openPage(session, { device: zoomed(size, zoom) });
      await waitForText(page, 'Press a key to continue...');
      await page.locator('#screen').click();
      await page.waitForFunction(
        () => document.getElementById('answer-form').dataset.phase !== 'any-key',
      );
      const screen = await page.locator('#screen').boundingBox();
      widths.push(screen.width * zoom);
      const name = `${size.join('x')} at ${zoom * 100} %`;
      assert.ok(inside(screen, zoomed(size, zoom).viewport), `${name}: the screen is in view`);
      assert.ok(
        await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
        `${name}: nothing is wider than the window`,
      );
      assert.deepEqual(problems, [], name);
      await context.close();
    }
    console.log(
      `${size.join('x')}: the screen is ${widths.join(', ')} device pixels wide at 100, 200, 400 %`,
    );
    for (const width of widths.slice(1)) assert.ok(width >= 0.95 * widths[0], `${size}: ${widths}`);
  }
});

test('the editor never covers the screen, the controls keep a readable width, Close gives the screen back', async () => {
  for (const [width, height] of WINDOWS) {
    const name = `${width}x${height}`;
    const { context, page, problems } = await openPage(session, {
      device: { viewport: { width, height } },
    });
    await waitForText(page, 'Press a key to continue...');
    const box = (selector) => page.locator(selector).boundingBox();
    const before = await box('#screen');
    await page.click('#write-questions');
    await page.locator('#editor').waitFor({ state: 'visible' });
    // Wherever the page scrolls, the editor and the screen never overlap.
    for (const y of [0, 300, 100000]) {
      await page.evaluate((top) => window.scrollTo(0, top), y);
      const [screen, editor] = [await box('#screen'), await box('#editor')];
      const overlapX =
        Math.min(screen.x + screen.width, editor.x + editor.width) - Math.max(screen.x, editor.x);
      const overlapY =
        Math.min(screen.y + screen.height, editor.y + editor.height) - Math.max(screen.y, editor.y);
      assert.ok(
        overlapX <= 0 || overlapY <= 0,
        `${name}: the editor ${JSON.stringify(editor)} covers the screen ${JSON.stringify(screen)}`,
      );
    }
    // Controls at least 12 em wide: a few words a line, never one.
    const controls = await box('#controls');
    assert.ok(controls.width >= 12 * 16, `${name}: the controls are ${controls.width} px wide`);
    await page.click('#editor-close');
    await page.locator('#editor').waitFor({ state: 'hidden' });
    await page.evaluate(() => window.scrollTo(0, 0));
    const after = await box('#screen');
    assert.deepEqual([after.width, after.height], [before.width, before.height], `${name}: Close`);
    assert.deepEqual(problems, [], name);
    await context.close();
  }
});

// The page's caches of builds (the service worker's), once its worker is active and in control.
async function installed(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {
    timeout: 20000,
  });
  return page.evaluate(() => caches.keys());
}

test('installable; after one visit, with the network cut, a reload plays', async () => {
  // A lasting profile, as a browser's user has: a fresh context is off the record, where no page
  // is installable.
  const profile = mkdtempSync(path.join(tmpdir(), 'quelb-profile-'));
  const context = await launch(profile);
  try {
    await installedThenOffline(context);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

async function installedThenOffline(context) {
  const page = context.pages()[0] ?? (await context.newPage());
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  const server = await serve(dist);
  await page.goto(server.url);
  const cdp = await context.newCDPSession(page);
  await waitForText(page, 'Press a key to continue...');
  assert.equal((await installed(page)).length, 1);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  assert.match(manifest.url, /manifest\.webmanifest$/);
  assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  const favicon = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="icon"]');
    const response = await fetch(link.href);
    const bitmap = await createImageBitmap(await response.blob());
    return [response.headers.get('Content-Type'), bitmap.width, bitmap.height];
  });
  assert.deepEqual(favicon, ['image/png', 128, 128]);

  // The network cut: the page's server gone, and the page told it is offline.
  await server.close();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: true,
    latency: 0,
    downloadThroughput: -1,
    uploadThroughput: -1,
  });
  await page.reload();
  await waitForText(page, 'Press a key to continue...');
  await page.keyboard.press('Space');
  await awaitAnswer(page);
  // The page by its name too: the worker keeps it once, as './'.
  await page.goto(new URL('index.html', server.url).href);
  await waitForText(page, 'Press a key to continue...');
  // The worker's look for a new build fails without a network, and says so; nothing else does.
  assert.deepEqual(
    problems.filter((problem) => !/service-worker\.js|offline play/.test(problem)),
    [],
  );
  const elsewhere = await page.evaluate(() =>
    fetch('not-of-the-build.txt').then(
      () => 'fetched',
      () => 'no network',
    ),
  );
  assert.equal(elsewhere, 'no network');
}

test('a new build replaces the cached one on the next visit, whole', async () => {
  const copy = await serveCopy(dist);
  const { folder, server } = copy;
  const context = await session.browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForText(page, 'Press a key to continue...');
    const [first] = await installed(page);

    // The next build: a changed page and style, listed anew as the web build does.
    const index = path.join(folder, 'index.html');
    writeFileSync(
      index,
      readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="build" content="two">'),
    );
    appendFileSync(path.join(folder, 'style.css'), '\n/* build two */\n');
    execFileSync(process.execPath, [
      new URL('../../tools/page_offline.mjs', import.meta.url).pathname,
      folder,
      new URL('../../data/quelb.png', import.meta.url).pathname,
    ]);

    // The visit starts on the old build, which hands over to the new one and loads afresh.
    await page.goto(server.url);
    await page.waitForSelector('meta[name="build"]', { state: 'attached', timeout: 20000 });
    await waitForText(page, 'Press a key to continue...');
    const caches = await page.evaluate(() => caches.keys());
    assert.equal(caches.length, 1);
    assert.notEqual(caches[0], first);
    const style = await page.evaluate(() => fetch('style.css').then((response) => response.text()));
    assert.match(style, /build two/);
  } finally {
    await context.close();
    await copy.close();
  }
});

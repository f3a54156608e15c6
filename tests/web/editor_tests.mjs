// The editor's text is never lost, in headless Chromium: with local storage full it is kept in
// IndexedDB (a paste of the 4 MiB pack limit too) and found again after a reload; where nothing
// can keep it, a warning with "Save as a file" stays up until it is kept; a change in another tab
// is taken only by a tab with no edits of its own, else the player chooses and nothing is written
// over it; a check of a newer text takes the place of one under way, and Play meanwhile plays the
// newest text. Usage: node editor_tests.mjs DIST_DIR
// Exits 77 (skipped) when the page is not built or the test driver is not installed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openGame, servePage, skipUnlessReady, waitForText } from './browser.mjs';

const [dist] = process.argv.slice(2);
await skipUnlessReady(dist);

const session = servePage(dist);

// Fills the origin's local storage up, as other pages of the site may have.
function fillStorage() {
  let item = 0;
  for (let size = 1 << 22; size >= 1; size >>= 1) {
    const block = 'x'.repeat(size);
    try {
      for (;;) localStorage.setItem(`filler-${item++}`, block);
    } catch {
      // no room for another of this size
    }
  }
}

const editorText = (page) => page.locator('#editor-text').inputValue();

// The editor's text set as a paste of it would, in one input event.
const paste = (page, text) =>
  page.evaluate((value) => {
    const area = document.getElementById('editor-text');
    area.value = value;
    area.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', bubbles: true }));
  }, text);

async function openEditor(page) {
  await waitForText(page, 'Press a key to continue...', 20000);
  await page.click('#write-questions');
  await page.locator('#editor-text').waitFor({ state: 'visible' });
}

const QUOKKA_PACK = '# The quokka\nWhat does a QUOKKA eat?\n= LEAVES\n';

test('with local storage full the text, a 4 MiB paste too, is found again after a reload', async () => {
  const { context, page, problems } = await openGame(session, { initScript: fillStorage });
  await openEditor(page);
  await page.fill('#editor-text', QUOKKA_PACK);
  await page.waitForTimeout(500);
  assert.ok(await page.locator('#editor-kept').isHidden());
  await page.reload();
  await openEditor(page);
  await page.waitForFunction(
    (text) => document.getElementById('editor-text').value === text,
    QUOKKA_PACK,
  );

  const big = `${QUOKKA_PACK}\n# ${'a quokka smiles '.repeat(262144)}`.slice(0, 4 * 1024 * 1024);
  await paste(page, big);
  // Written to IndexedDB a moment after the paste (the page's thread is busy checking it).
  await page.waitForFunction(
    (length) =>
      new Promise((resolve) => {
        const opening = indexedDB.open('quelb', 1);
        opening.onsuccess = () => {
          const got = opening.result.transaction('texts').objectStore('texts').get('editor');
          got.onsuccess = () => resolve(got.result?.length === length);
          got.onerror = () => resolve(false);
        };
        opening.onerror = () => resolve(false);
      }),
    big.length,
    { timeout: 20000, polling: 200 },
  );
  await page.reload();
  await openEditor(page);
  await page.waitForFunction(
    (length) => document.getElementById('editor-text').value.length === length,
    big.length,
    { timeout: 20000 },
  );
  assert.equal((await editorText(page)).slice(0, 40), big.slice(0, 40));
  assert.deepEqual(problems, []);
  await context.close();
});

test('where nothing keeps the text, the warning with Save stays up until it is kept', async () => {
  const { context, page, problems } = await openGame(session, {
    initScript: `(${fillStorage})();
      indexedDB.open = () => {
        throw new DOMException('refused', 'QuotaExceededError');
      };`,
  });
  await openEditor(page);
  await page.fill('#editor-text', QUOKKA_PACK);
  await page.locator('#editor-kept').waitFor({ state: 'visible' });
  await page.waitForTimeout(1000); // past the check that follows each change
  assert.ok(await page.locator('#editor-kept').isVisible());
  assert.ok(await page.locator('#editor-kept-save').isVisible());
  assert.match(await page.locator('#editor-status').textContent(), /No problems/);

  // Room made: the next change is kept and the warning goes.
  await page.evaluate(() => localStorage.clear());
  await page.type('#editor-text', '\n');
  await page.locator('#editor-kept').waitFor({ state: 'hidden' });
  assert.deepEqual(problems, []);
  await context.close();
});

test('a change in another tab: taken where nothing was edited, else the player chooses', async () => {
  const first = await openGame(session);
  await openEditor(first.page);
  await first.page.fill('#editor-text', 'FIRST\n');
  const other = await first.context.newPage();
  await other.goto(session.server.url);
  await openEditor(other);
  await other.waitForFunction(() => document.getElementById('editor-text').value === 'FIRST\n');

  // The first tab edits again; the other, with no edits of its own, takes the change.
  await first.page.fill('#editor-text', 'FIRST AGAIN\n');
  await other.waitForFunction(
    () => document.getElementById('editor-text').value === 'FIRST AGAIN\n',
  );
  assert.ok(await other.locator('#editor-elsewhere').isHidden());

  // Both edited: the first tab is asked, and writes nothing over the other's text until it chooses.
  await other.fill('#editor-text', 'OTHER\n');
  await first.page.fill('#editor-text', 'MINE\n');
  await other.fill('#editor-text', 'OTHER, LATER\n');
  await first.page.locator('#editor-elsewhere').waitFor({ state: 'visible' });
  await first.page.type('#editor-text', 'MORE');
  assert.equal(await editorText(first.page), 'MINE\nMORE');
  const third = await first.context.newPage();
  await third.goto(session.server.url);
  await openEditor(third);
  await third.waitForFunction(
    () => document.getElementById('editor-text').value === 'OTHER, LATER\n',
  );
  await third.close();

  await first.page.click('#editor-take');
  await first.page.waitForFunction(
    () => document.getElementById('editor-text').value === 'OTHER, LATER\n',
  );
  assert.ok(await first.page.locator('#editor-elsewhere').isHidden());

  // Keeping this tab's text instead puts the other tab before the same choice.
  await first.page.fill('#editor-text', 'MINE AGAIN\n');
  await other.locator('#editor-elsewhere').waitFor({ state: 'visible' });
  await other.click('#editor-keep');
  await first.page.locator('#editor-elsewhere').waitFor({ state: 'visible' });
  assert.equal(await editorText(first.page), 'MINE AGAIN\n');
  assert.deepEqual(first.problems, []);
  await first.context.close();
});

// Counts the module's checks begun and read to their end (window.checks), by wrapping the
// instance's exports as the page receives them; the check numbered `checks.held` makes no headway
// (its steps return "more to come") until a later one begins, so it is under way for as long as
// the test needs.
function countChecks() {
  const counts = { begun: 0, finished: 0, held: 0 };
  window.checks = counts;
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (...args) => {
    const made = await instantiate.apply(WebAssembly, args);
    const instance = made instanceof WebAssembly.Instance ? made : made.instance;
    const exports = { ...instance.exports };
    const begin = exports.quelb_pack_begin_check;
    const step = exports.quelb_pack_check_step;
    exports.quelb_pack_begin_check = () => (++counts.begun, begin());
    exports.quelb_pack_check_step = (lines) => {
      if (counts.held === counts.begun) return -1;
      const result = step(lines);
      if (result >= 0) ++counts.finished;
      return result;
    };
    const wrapped = Object.create(instance, { exports: { value: exports } });
    return made === instance ? wrapped : { module: made.module, instance: wrapped };
  };
}

test('a check of a newer text takes the place of one under way; Play meanwhile plays the newest', async () => {
  const { context, page, problems } = await openGame(session, { initScript: countChecks });
  await openEditor(page);
  const checks = () => page.evaluate(() => ({ ...window.checks }));
  await page.waitForFunction(() => window.checks.finished === 1); // the text the editor opens with
  const statuses = await page.evaluateHandle(() => {
    const seen = [];
    const status = document.getElementById('editor-status');
    new MutationObserver(() => seen.push(status.textContent)).observe(status, { childList: true });
    return seen;
  });
  // A text whose check is held under way: its verdict ("No problems: 2 questions") never shows.
  const pasteHeld = async () => {
    const { begun } = await checks();
    await page.evaluate((held) => (window.checks.held = held), begun + 1);
    await paste(page, 'Held?\n= ONE\n\nAlso held?\n= TWO\n');
    await page.waitForFunction((held) => window.checks.begun === held, begun + 1);
  };

  // A change while a check is under way: that check stops, and the newer text's is shown (the
  // editor's wait before it checks runs out meanwhile).
  await pasteHeld();
  await paste(page, 'Which?\n= ONE\n= TWO\n= THREE\n= FOUR\n');
  await page.waitForFunction(() =>
    /^1 problem:/.test(document.getElementById('editor-status').textContent),
  );
  assert.deepEqual(await checks(), { begun: 3, finished: 2, held: 2 });

  // Play at once after a change, while a check is under way: the newest text plays, checked once
  // (the check that follows the change shares it).
  await pasteHeld();
  await paste(page, QUOKKA_PACK);
  await page.click('#editor-play');
  await page.waitForFunction(
    () => document.getElementById('questions-in-use').textContent === 'Questions: The quokka (1)',
  );
  await page.waitForTimeout(500); // past the check that follows the change
  assert.deepEqual(await checks(), { begun: 5, finished: 3, held: 4 });
  assert.deepEqual(
    (await statuses.jsonValue()).filter((text) => text !== ''),
    ['1 problem:', 'No problems: 1 question, ready to play.'],
  );
  assert.deepEqual(problems, []);
  await context.close();
});

// State that follows the game in the page, in headless Chromium: the Packs list shows the pack
// that plays or nothing chosen, focus goes back to the game's field after Share and the editor's
// Close, as after Help, and Full screen is offered only where it works.
// Usage: node state_tests.mjs DIST_DIR
// Exits 77 (skipped) when the page is not built or the test driver is not installed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { focusedId, openGame, servePage, skipUnlessReady, waitForText } from './browser.mjs';

const [dist] = process.argv.slice(2);
await skipUnlessReady(dist);

const session = servePage(dist);

const QUOKKA_PACK = '# The quokka\nWhat does a QUOKKA eat?\n= LEAVES\n';

const chosen = (page) => page.evaluate(() => document.getElementById('shelf').value);
const inUse = (page, pattern) =>
  page.waitForFunction(
    (source) => new RegExp(source).test(document.getElementById('questions-in-use').textContent),
    pattern.source,
  );

test('the Packs list shows the pack that plays, or nothing chosen', async () => {
  const { context, page, problems } = await openGame(session);
  await waitForText(page, 'Press a key to continue...', 20000);
  await page.selectOption('#shelf', 'music.txt');
  await page.click('#shelf-play');
  await inUse(page, /Questions: (?!built-in)/);
  assert.equal(await chosen(page), 'music.txt');

  // A link's pack, a file, the built-in questions: none of the shelf's.
  const link = await page.evaluate(async (text) => {
    const { linkFor } = await import('./src/programs/web/page/pack_link.js');
    return linkFor(location.href, 'quokka.txt', new TextEncoder().encode(text));
  }, QUOKKA_PACK);
  await page.evaluate((hash) => {
    window.location.hash = hash;
  }, new URL(link).hash);
  await inUse(page, /The quokka/);
  assert.equal(await chosen(page), '');
  await page.goto(`${session.server.url}?pack=chess`);
  await inUse(page, /Questions: (?!built-in)/);
  assert.equal(await chosen(page), 'chess.txt');
  await page.click('#built-in-questions');
  await inUse(page, /built-in/);
  assert.equal(await chosen(page), '');
  assert.deepEqual(problems, []);
  await context.close();
});

test('after Share and the editor’s Close the keys go to the game again, as after Help', async () => {
  const { context, page, problems } = await openGame(session, {
    prepare: (context) => context.grantPermissions(['clipboard-read', 'clipboard-write']),
  });
  await waitForText(page, 'Press a key to continue...', 20000);
  for (const steps of [['#share'], ['#write-questions', '#editor-close']]) {
    for (const step of steps) await page.click(step);
    assert.equal(await focusedId(page), 'answer', steps.join(' then '));
  }
  // A key typed next reaches the game: the title goes on to the first question.
  await page.keyboard.press('Space');
  await waitForText(page, /Number correct/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('Full screen is offered only where the browser has it for the page', async () => {
  const offered = await openGame(session);
  await waitForText(offered.page, 'Press a key to continue...', 20000);
  assert.ok(await offered.page.locator('#fullscreen').isVisible());
  await offered.context.close();

  // As on a phone whose browser has no element full screen.
  const { context, page, problems } = await openGame(session, {
    initScript: () => {
      delete Element.prototype.requestFullscreen;
      Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
    },
  });
  await waitForText(page, 'Press a key to continue...', 20000);
  assert.ok(await page.locator('#fullscreen').isHidden());
  await page.keyboard.press('Alt+Enter');
  await page.keyboard.press('Space');
  await waitForText(page, /Number correct/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the sound switched on stays on in the game that a new pack or Play again starts', async () => {
  const { context, page, problems } = await openGame(session);
  await waitForText(page, 'Press a key to continue...', 20000);
  await page.keyboard.press('Space');
  await waitForText(page, /Number correct/);
  const soundState = () => page.locator('#sound-state').textContent();
  await page.locator('#sound:not([disabled])').click();
  await page.waitForFunction(
    () => document.getElementById('sound-state').textContent === 'Sound is on.',
  );
  for (const start of [
    async () => {
      await page.selectOption('#shelf', 'music.txt');
      await page.click('#shelf-play');
    },
    async () => {
      await page.click('#end-game');
      await page.click('#play-again');
    },
  ]) {
    await start();
    await waitForText(page, 'Press a key to continue...', 20000);
    assert.equal(await soundState(), 'Sound is on.');
    await page.keyboard.press('Space');
    await waitForText(page, /Number correct/);
    // The game's own switch is on: pressed, it goes off, and then on again.
    await page.locator('#sound:not([disabled])').click();
    await page.waitForFunction(() =>
      /^Sound is off/.test(document.getElementById('sound-state').textContent),
    );
    await page.locator('#sound:not([disabled])').click();
    await page.waitForFunction(
      () => document.getElementById('sound-state').textContent === 'Sound is on.',
    );
  }
  assert.deepEqual(problems, []);
  await context.close();
});

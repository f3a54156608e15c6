// A new release of the page while a game is in progress, in headless Chromium: no tab loads it by
// itself; the page says that a new version is ready and takes it when the player asks, whether
// another tab or this one found it. Usage: node update_tests.mjs DIST_DIR
// Exits 77 (skipped) when the page is not built or the test driver is not installed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import {
  awaitAnswer,
  screenText,
  serveCopy,
  servePage,
  skipUnlessReady,
  waitForText,
} from './browser.mjs';

const [dist] = process.argv.slice(2);
await skipUnlessReady(dist);

const session = servePage(dist);

// Publishes build `name` in `folder`: a changed page and style, listed anew as the web build does.
function publish(folder, name) {
  const index = path.join(folder, 'index.html');
  writeFileSync(
    index,
    readFileSync(index, 'utf8').replace(
      /<head>(\n<meta name="build"[^>]*>)?/,
      `<head>\n<meta name="build" content="${name}">`,
    ),
  );
  appendFileSync(path.join(folder, 'style.css'), `\n/* build ${name} */\n`);
  execFileSync(process.execPath, [
    new URL('../../tools/page_offline.mjs', import.meta.url).pathname,
    folder,
    new URL('../../data/quelb.png', import.meta.url).pathname,
  ]);
}

const build = (page) =>
  page.evaluate(() => document.querySelector('meta[name="build"]')?.content ?? 'first');

// A tab in a game: past the title, one question answered, the next awaited.
async function midGame(page) {
  await waitForText(page, 'Press a key to continue...', 20000);
  await page.keyboard.press('Space');
  const letters = await awaitAnswer(page);
  if (letters.length) await page.keyboard.press('KeyA');
  else {
    await page.keyboard.type('X');
    await page.keyboard.press('Enter');
  }
  await waitForText(page, /out of\s*1\b/);
  return screenText(page);
}

test(
  'a release published mid-game: neither this tab nor another reloads it, the page says a ' +
    'new version is ready and loads it when asked',
  async () => {
    const copy = await serveCopy(dist);
    const { folder, server } = copy;
    const context = await session.browser.newContext();
    try {
      const playing = await context.newPage();
      await playing.goto(server.url);
      await playing.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {
        timeout: 20000,
      });
      await playing.reload(); // an earlier visit's build serves the page
      await midGame(playing);
      const loads = [];
      playing.on('load', () => loads.push('load'));

      // Another tab opened on the new release hands over to it and loads it at once.
      publish(folder, 'two');
      const other = await context.newPage();
      await other.goto(server.url);
      await other.waitForSelector('meta[name="build"]', { state: 'attached', timeout: 20000 });
      await waitForText(other, 'Press a key to continue...');

      await playing.locator('#update').waitFor({ state: 'visible', timeout: 20000 });
      assert.deepEqual(loads, []);
      assert.equal(await build(playing), 'first');
      assert.match(await screenText(playing), /out of\s*1\b/, 'the game goes on');
      await playing.click('#update-load');
      await playing.waitForSelector('meta[name="build"]', { state: 'attached', timeout: 20000 });
      await waitForText(playing, 'Press a key to continue...');
      assert.ok(await playing.locator('#update').isHidden());
      await other.close();

      // This tab finds the next release itself while a game is in progress.
      await midGame(playing);
      publish(folder, 'three');
      await playing.evaluate(() =>
        navigator.serviceWorker.getRegistration().then((registration) => registration.update()),
      );
      await playing.locator('#update').waitFor({ state: 'visible', timeout: 20000 });
      assert.equal(await build(playing), 'two');
      assert.match(await screenText(playing), /out of\s*1\b/, 'the game goes on');
      await playing.click('#update-load');
      await playing.waitForFunction(
        () => document.querySelector('meta[name="build"]')?.content === 'three',
        null,
        { timeout: 20000 },
      );
      await waitForText(playing, 'Press a key to continue...');
    } finally {
      await context.close();
      await copy.close();
    }
  },
);

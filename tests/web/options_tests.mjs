// The player's options in the page, in headless Chromium: with the system's "reduce motion" the
// flash after an answer changes colour at most three times in any second (measured from the
// canvas), without it the flash is the game's own; "Show the right answer after a wrong one" shows
// and announces the right answer, and is remembered. Usage: node options_tests.mjs DIST_DIR
// Exits 77 (skipped) when the page is not built or the test driver is not installed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  answered,
  awaitAnswer,
  awaitNextAnswer,
  canvasPixels,
  choose,
  openGame,
  screenText,
  servePage,
  skipUnlessReady,
  waitForAnswered,
  waitForText,
} from './browser.mjs';

const [dist] = process.argv.slice(2);
await skipUnlessReady(dist);
const session = servePage(dist);

const WIDTH = 640;
// The two pictures' boxes on the game screen: the left from (90, 175), the right from (420, 180).
const PICTURES = [
  { left: 90, top: 175 },
  { left: 420, top: 180 },
];
const BOX = 110;

// A pixel of each picture: the first of its box in the box's most frequent colour other than black.
async function picturePixels(page) {
  const pixels = await canvasPixels(page);
  return PICTURES.map(({ left, top }) => {
    const counts = new Map();
    for (let y = top; y < top + BOX; ++y) {
      for (let x = left; x < left + BOX; ++x) {
        const colour = pixels.readUInt32LE((y * WIDTH + x) * 4) & 0xffffff;
        if (colour !== 0) counts.set(colour, (counts.get(colour) || 0) + 1);
      }
    }
    const [resting] = [...counts.entries()].sort((a, b) => b[1] - a[1])[0];
    for (let y = top; y < top + BOX; ++y) {
      for (let x = left; x < left + BOX; ++x) {
        if ((pixels.readUInt32LE((y * WIDTH + x) * 4) & 0xffffff) === resting) return { x, y };
      }
    }
    throw new Error('no picture found');
  });
}

// Samples both pixels at every animation frame, with the frame's time, until stopSampling().
function startSampling(page, points) {
  return page.evaluate((points) => {
    const screen = document.getElementById('screen');
    const scale = screen.width / 640;
    const copy = document.createElement('canvas');
    copy.width = 2;
    copy.height = 1;
    const context = copy.getContext('2d', { willReadFrequently: true });
    window.flashSamples = [];
    window.sampling = true;
    const step = (time) => {
      points.forEach(({ x, y }, i) => {
        context.drawImage(screen, x * scale, y * scale, 1, 1, i, 0, 1, 1);
      });
      const data = context.getImageData(0, 0, 2, 1).data;
      window.flashSamples.push([time, data.slice(0, 3).join(), data.slice(4, 7).join()]);
      if (window.sampling) requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  }, points);
}

function stopSampling(page) {
  return page.evaluate(() => {
    window.sampling = false;
    return window.flashSamples;
  });
}

// The times at which the flashed picture (the one whose colour changed) changed colour.
function changeTimes(samples) {
  for (const side of [1, 2]) {
    const times = [];
    for (let i = 1; i < samples.length; ++i) {
      if (samples[i][side] !== samples[i - 1][side]) times.push(samples[i][0]);
    }
    if (times.length > 0) return times;
  }
  return [];
}

// The most changes that fall within any one second.
function mostChangesInASecond(times) {
  let most = 0;
  for (let i = 0; i < times.length; ++i) {
    let j = i;
    while (j < times.length && times[j] - times[i] < 1000) ++j;
    most = Math.max(most, j - i);
  }
  return most;
}

// Starts a game and answers its first question wrongly where it can (a typed answer surely is);
// resolves to the times at which the flashed picture changed colour.
async function flashOfFirstAnswer(page) {
  await waitForText(page, 'Press a key to continue...');
  await page.keyboard.press('Enter');
  const options = await awaitAnswer(page);
  const points = await picturePixels(page);
  await startSampling(page, points);
  if (options.length === 0) {
    await page.keyboard.type('qqq');
    await page.keyboard.press('Enter');
  } else {
    await choose(page, 'A');
  }
  await waitForAnswered(page, 1); // the next question's score panel: the flash is over
  return changeTimes(await stopSampling(page));
}

test('with reduced motion the flash changes colour at most three times in any second', async () => {
  const { context, page, problems } = await openGame(session, {
    prepare: (context, page) => page.emulateMedia({ reducedMotion: 'reduce' }),
  });
  const times = await flashOfFirstAnswer(page);
  assert.ok(times.length >= 2, `the flash was seen: ${times}`);
  assert.ok(mostChangesInASecond(times) <= 3, `changes at ${times.map(Math.round)} ms`);
  assert.deepEqual(problems, []);
  await context.close();
});

test("without reduced motion the flash is the game's own, many changes a second", async () => {
  const { context, page, problems } = await openGame(session, {
    prepare: (context, page) => page.emulateMedia({ reducedMotion: 'no-preference' }),
  });
  const times = await flashOfFirstAnswer(page);
  assert.ok(mostChangesInASecond(times) >= 8, `changes at ${times.map(Math.round)} ms`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the right answer is shown and announced after a wrong one once the box is ticked', async () => {
  const { context, page, problems } = await openGame(session);
  const box = page.locator('#show-answers');
  assert.equal(await box.isChecked(), false);
  await box.check();
  await waitForText(page, 'Press a key to continue...');
  await page.keyboard.press('Enter');
  const log = page.locator('#announcer');
  let typedSeen = false;
  let choiceSeen = false;
  let options = await awaitAnswer(page);
  for (let question = 0; question < 40 && !(typedSeen && choiceSeen); ++question) {
    const before = await answered(page);
    if (options.length === 0) {
      await page.keyboard.type('qqq');
      await page.keyboard.press('Enter');
      await waitForText(page, /Answer: \S/);
      // The live log says the answer with the verdict, before the score.
      await page.waitForFunction(
        () => document.querySelector('#announcer [data-kind=score]'),
        null,
        { timeout: 5000 },
      );
      const kinds = await page.$$eval('#announcer p', (lines) => lines.map((l) => l.dataset.kind));
      assert.deepEqual(kinds.slice(kinds.indexOf('verdict')), ['verdict', 'answer', 'score']);
      typedSeen = true;
    } else {
      await choose(page, options[question % options.length], 2);
      // A wrong choice leaves the chosen option and the right one on the screen.
      await page.waitForFunction(
        () => /Right|Wrong/.test(document.getElementById('announcer').textContent),
        null,
        { timeout: 5000 },
      );
      if ((await log.textContent()).includes('Wrong')) {
        await page.waitForFunction(
          () => /Answer: [ABC]\. \S/.test(document.getElementById('announcer').textContent),
          null,
          { timeout: 5000 },
        );
        const rows = (await screenText(page))
          .split('\n')
          .filter((row) => /^\s*[ABC] {2}\S/.test(row));
        assert.equal(rows.length, 2, `the chosen and the right option show:\n${rows.join('\n')}`);
        choiceSeen = true;
      }
    }
    await waitForAnswered(page, before + 1);
    options = await awaitNextAnswer(page);
  }
  assert.ok(typedSeen && choiceSeen, 'a wrong typed answer and a wrong choice came up');
  await page.reload();
  assert.equal(await page.locator('#show-answers').isChecked(), true, 'the choice is remembered');
  assert.deepEqual(problems, []);
  await context.close();
});

// Rounds in the page, in headless Chromium: a pack's "@round 2" ends on the end screen with the
// score and the best, Play again starts the next round from a clear score, the best score stays
// beside the pack after a reload, the page's title names the pack; "?round=1" gives the built-in
// questions rounds of one, and Share carries it. Usage: node rounds_tests.mjs DIST_DIR
// Exits 77 (skipped) when the page is not built or the test driver is not installed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { deflateRawSync } from 'node:zlib';
import {
  answered,
  awaitAnswer,
  awaitNextAnswer,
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

// Two questions with the same answer, so a round of both is 2 out of 2 in either order.
const PACK =
  '# Two sums: a pack for the round test\n@round 2\n\n' +
  'What is one and one?\n= TWO\n\nWhat is three less one?\n= TWO\n';

function packLink(name, text) {
  const data = deflateRawSync(Buffer.from(text)).toString('base64url');
  return `${session.server.url}#name=${encodeURIComponent(name)}&pack=${data}`;
}

const textOf = (page, selector) => page.locator(selector).textContent();

async function answerTwo(page) {
  await page.keyboard.type('TWO');
  await page.keyboard.press('Enter');
}

test('a pack’s round ends on the end screen, Play again goes on and the best stays', async () => {
  const { context, page, problems } = await openGame(session);
  await page.goto(packLink('two.txt', PACK));
  await waitForText(page, 'Press a key to continue...');
  assert.equal(await page.title(), 'THE QUELB TRIVIA — Two sums');
  await page.keyboard.press('Space');
  await awaitAnswer(page);
  await answerTwo(page);
  await waitForAnswered(page, 1);
  await awaitNextAnswer(page);
  await answerTwo(page);
  await waitForText(page, 'End of the round', 20000);
  const screen = await screenText(page);
  assert.match(screen, /Number correct: 2 out of 2/);
  assert.match(screen, /100% right, 0% wrong/);
  assert.match(screen, /Best: 2 out of 2 \(100%\)/);
  assert.equal(await textOf(page, '#best-score'), 'Best: 2 out of 2 (100%)');
  await page.waitForFunction(() =>
    document.getElementById('announcer').textContent.includes('Press a key for another round'),
  );
  const log = await textOf(page, '#announcer');
  assert.equal(
    log.split('Number correct: 2 out of 2').length - 1,
    1,
    `the log says it once:\n${log}`,
  );

  const playAgain = page.locator('#next-round');
  assert.equal(await playAgain.isVisible(), true);
  await playAgain.click();
  await awaitAnswer(page);
  assert.equal(await answered(page), 0, 'the next round starts from a clear score');
  assert.equal(await playAgain.isVisible(), false);

  await page.reload();
  await waitForText(page, 'Press a key to continue...');
  await page.waitForFunction(
    () => document.getElementById('best-score').textContent === 'Best: 2 out of 2 (100%)',
    null,
    { timeout: 10000 },
  );
  assert.deepEqual(problems, []);
  await context.close();
});

// The ended page gives the score the game ends with, as the desktop's last line does: ended in
// the feedback after a verdict, the score line still shows the score before it.
test('the ended page gives the score the game ends with: in the feedback, on the end screen', async () => {
  const { context, page, problems } = await openGame(session);
  await page.goto(packLink('two.txt', PACK));
  const endedText = async () => {
    await page.locator('#ended').waitFor({ state: 'visible' });
    return textOf(page, '#ended-text');
  };
  await waitForText(page, 'Press a key to continue...');
  await page.keyboard.press('Space');
  await awaitAnswer(page);
  await answerTwo(page);
  await page.waitForFunction(() =>
    document.getElementById('announcer').textContent.includes('1 out of 1, 100 percent right'),
  );
  await page.keyboard.press('Control+Escape');
  assert.equal(await endedText(), 'The game has ended. Number correct: 1 out of 1.');
  assert.equal(await answered(page), 0, 'ended in the feedback, before the score line changed');

  await page.locator('#play-again').click();
  await waitForText(page, 'Press a key to continue...');
  await page.keyboard.press('Space');
  await awaitAnswer(page);
  await answerTwo(page);
  await waitForAnswered(page, 1);
  await awaitNextAnswer(page);
  await page.keyboard.type('SIX');
  await page.keyboard.press('Enter');
  await waitForText(page, 'End of the round', 20000);
  await page.locator('#end-game').click();
  assert.equal(await endedText(), 'The game has ended. Number correct: 1 out of 2.');
  assert.deepEqual(problems, []);
  await context.close();
});

test('"?round=1" gives the built-in questions rounds of one, and Share carries it', async () => {
  const { context, page, problems } = await openGame(session);
  await page.goto(`${session.server.url}?round=1`);
  assert.equal(await page.locator('#round').inputValue(), '1');
  await waitForText(page, 'Press a key to continue...');
  assert.equal(await page.title(), 'THE QUELB TRIVIA');
  await page.keyboard.press('Space');
  const options = await awaitAnswer(page);
  if (options.length === 0) {
    await page.keyboard.type('QQQ');
    await page.keyboard.press('Enter');
  } else {
    await choose(page, options[0]);
  }
  await waitForText(page, 'End of the round', 20000);
  assert.match(await screenText(page), /Number correct: [01] out of 1/);
  await page.locator('#share').click();
  await page.waitForFunction(() => document.getElementById('share-link').value !== '');
  assert.match(await page.locator('#share-link').inputValue(), /\?round=1$/);
  assert.deepEqual(problems, []);
  await context.close();
});

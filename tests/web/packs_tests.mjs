// Question packs in the page, in headless Chromium: a pack opened through the file picker or
// dropped on the page plays at once, a broken one is listed problem by problem and leaves the
// game alone, "Built-in questions" goes back. Usage: node packs_tests.mjs DIST_DIR
// Exits 77 (skipped) when the page is not built or the test driver is not installed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  focusedId,
  openGame as openPage,
  screenText,
  servePage,
  skipUnlessReady,
  waitForText,
} from './browser.mjs';

const [dist] = process.argv.slice(2);
await skipUnlessReady(dist);

// Both kinds of question, each naming the pack's animal, so its questions are known on the screen.
const QUOKKA_PACK = [
  '# The quokka',
  'Is the QUOKKA a marsupial?',
  '* Yes',
  '- No',
  '- Only on Sundays',
  '',
  'What does a QUOKKA eat?',
  '= LEAVES',
  '= GRASS',
  '',
].join('\n');

// Three problems, on lines 2, 4 and 9.
const BROKEN_PACK = [
  'What is it?',
  '= THE END',
  '',
  'Which?',
  '* One',
  '- Two',
  '',
  'Who?',
  `= ${'A'.repeat(30)}`,
  '',
].join('\n');

const session = servePage(dist);
const openGame = () => openPage(session);

const textOf = (page, selector) => page.locator(selector).textContent();

// The page says which questions are in use (after a pack's asynchronous read).
async function assertQuestionsInUse(page, text) {
  await page
    .waitForFunction(
      (wanted) => document.getElementById('questions-in-use').textContent === wanted,
      text,
      { timeout: 5000 },
    )
    .catch(() => {});
  assert.equal(await textOf(page, '#questions-in-use'), text);
}

// Past the title to the first question, shown whole with its options or its entry line.
async function firstQuestion(page) {
  await waitForText(page, /Press a key to continue\.\.\./);
  await page.keyboard.press('Space');
  await waitForText(page, /^\s*C {2}\S|\u00AB/m);
  return screenText(page);
}

function openFile(page, name, text) {
  return page.setInputFiles('#questions-file', {
    name,
    mimeType: 'text/plain',
    buffer: Buffer.from(text),
  });
}

// A drop of `text` as the file `name` on the page's body, as a browser delivers a dragged file.
function dropFile(page, name, text) {
  return page.evaluate(
    ([fileName, fileText]) => {
      const data = new DataTransfer();
      data.items.add(new File([fileText], fileName, { type: 'text/plain' }));
      const over = new DragEvent('dragover', {
        bubbles: true,
        cancelable: true,
        dataTransfer: data,
      });
      document.body.dispatchEvent(over);
      document.body.dispatchEvent(
        new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: data }),
      );
      return over.defaultPrevented; // else a browser refuses the drop
    },
    [name, text],
  );
}

test(
  'a pack opened through the file picker plays at once; Play again keeps it, Built-in ' +
    'questions goes back',
  async () => {
    const { context, page, problems } = await openGame();
    await assertQuestionsInUse(page, 'Questions: built-in');
    assert.ok(await page.locator('#built-in-questions').isHidden());
    assert.doesNotMatch(await firstQuestion(page), /QUOKKA/);
    await page.keyboard.press('KeyA');
    await page.keyboard.press('Enter');
    await waitForText(page, /out of\s*1\b/);

    await openFile(page, 'quokka.txt', QUOKKA_PACK);
    await assertQuestionsInUse(page, 'Questions: quokka.txt (2)');
    assert.ok(await page.locator('#built-in-questions').isVisible());
    assert.equal(await focusedId(page), 'answer');
    assert.match(await firstQuestion(page), /QUOKKA/);
    assert.match(await screenText(page), /Number correct:\s*0\s*out of\s*0/);

    await page.click('#end-game');
    await page.click('#play-again');
    assert.match(await firstQuestion(page), /QUOKKA/);

    await page.click('#built-in-questions');
    await assertQuestionsInUse(page, 'Questions: built-in');
    assert.ok(await page.locator('#built-in-questions').isHidden());
    assert.doesNotMatch(await firstQuestion(page), /QUOKKA/);
    assert.deepEqual(problems, []);
    await context.close();
  },
);

test('a broken pack is listed with its lines and columns, and the game goes on as it was', async () => {
  const { context, page, problems } = await openGame();
  const question = await firstQuestion(page);

  await openFile(page, 'broken.txt', BROKEN_PACK);
  await page.locator('#pack-problems').waitFor({ state: 'visible' });
  assert.equal(await textOf(page, '#pack-problems-title'), 'broken.txt was not opened: 3 problems');
  assert.equal(await focusedId(page), 'pack-problems-title');
  const items = await page.locator('#pack-problems-list li').allTextContents();
  assert.deepEqual(
    items.map((item) => item.match(/^broken\.txt:\d+:\d+: /)?.[0]),
    ['broken.txt:2:3: ', 'broken.txt:4:1: ', 'broken.txt:9:3: '],
  );
  assert.match(items[2], /26/); // says the limit

  // Nothing of it loaded, the game not restarted (a new one would show the title within this).
  await page.waitForTimeout(700);
  assert.equal(await screenText(page), question);
  await assertQuestionsInUse(page, 'Questions: built-in');

  await page.keyboard.press('Escape');
  assert.ok(await page.locator('#pack-problems').isHidden());
  assert.equal(await focusedId(page), 'answer');
  await openFile(page, 'broken.txt', BROKEN_PACK);
  await page.click('#pack-problems-close');
  assert.ok(await page.locator('#pack-problems').isHidden());

  await page.keyboard.press('KeyA');
  await page.keyboard.press('Enter');
  await waitForText(page, /out of\s*1\b/);
  assert.deepEqual(problems, []);
  await context.close();
});

test(
  'a file dropped on the page opens like the picker, also on the ended page; an oversized ' +
    'one is refused without being read through',
  async () => {
    const { context, page, problems } = await openGame();
    await firstQuestion(page);
    await page.click('#end-game');
    await page.locator('#ended').waitFor({ state: 'visible' });

    assert.ok(await dropFile(page, 'dropped.txt', QUOKKA_PACK), 'dragover lets the drop happen');
    await page.locator('#ended').waitFor({ state: 'hidden' });
    await assertQuestionsInUse(page, 'Questions: dropped.txt (2)');
    assert.ok(await page.locator('#end-game').isEnabled());
    assert.match(await firstQuestion(page), /QUOKKA/);
    // Help is offered once the answer is awaited.
    await page.waitForFunction(() => !document.getElementById('help').disabled, null, {
      timeout: 5000,
    });

    const { readSizes, fileSize } = await page.evaluate(async () => {
      const sizes = [];
      const read = Blob.prototype.arrayBuffer;
      Blob.prototype.arrayBuffer = function () {
        sizes.push(this.size);
        return read.call(this);
      };
      const big = new File([new Uint8Array(6 * 1024 * 1024).fill(35)], 'big.txt');
      const data = new DataTransfer();
      data.items.add(big);
      document.body.dispatchEvent(
        new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: data }),
      );
      await new Promise((resolve) => {
        new MutationObserver(resolve).observe(document.getElementById('pack-problems'), {
          attributes: true,
        });
      });
      return { readSizes: sizes, fileSize: big.size };
    });
    assert.ok(
      readSizes.length > 0 && readSizes.every((size) => size <= 4 * 1024 * 1024 + 1),
      `read ${readSizes} bytes of ${fileSize}`,
    );
    assert.deepEqual(await page.locator('#pack-problems-list li').allTextContents(), [
      'big.txt:1:1: the file holds more than 4194304 bytes (4 MiB), the most a ' + 'pack may hold',
    ]);
    await assertQuestionsInUse(page, 'Questions: dropped.txt (2)');
    assert.deepEqual(problems, []);
    await context.close();
  },
);

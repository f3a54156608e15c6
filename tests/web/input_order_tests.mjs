// Quick input in the page, in headless Chromium: text from the field, key events and Enter that
// arrive in one go reach the game in the order they came, what is judged is what was typed, and
// nothing is left over for the next question.
// Usage: node input_order_tests.mjs DIST_DIR
// Exits 77 (skipped) when the page is not built or the test driver is not installed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  awaitAnswer,
  openGame,
  screenText,
  servePage,
  skipUnlessReady,
  waitForText,
} from './browser.mjs';

const [dist] = process.argv.slice(2);
await skipUnlessReady(dist);

// Typed questions that all take PARIS.
const PARIS_PACK = ['France', 'the Seine', 'the Louvre', 'Montmartre', 'the Eiffel tower']
  .map((place) => `Which city holds ${place.toUpperCase()}?\n= PARIS\n`)
  .join('\n');

const session = servePage(dist);

// In one task, as a phone and a keyboard together deliver them: each step either the field's new
// text (an on-screen keyboard's insertion or an autocorrection) or a key event.
function arriveTogether(page, steps) {
  return page.evaluate((list) => {
    const field = document.getElementById('answer');
    for (const step of list) {
      if (step.text !== undefined) {
        field.value = step.text;
        field.dispatchEvent(new InputEvent('input', { inputType: 'insertText', bubbles: true }));
      } else {
        const init = { ...step, bubbles: true, cancelable: true };
        field.dispatchEvent(new KeyboardEvent('keydown', init));
        field.dispatchEvent(new KeyboardEvent('keyup', init));
      }
    }
  }, steps);
}

const BACKSPACE = { key: 'Backspace', code: 'Backspace' };
const ENTER = { key: 'Enter', code: 'Enter' };
const S = { key: 'S', code: 'KeyS' };

test(
  'a word from the field, Backspace, a letter and Enter arriving together are judged as ' +
    'typed, at machine speed, and the next entry line starts empty',
  async () => {
    const { context, page, problems } = await openGame(session);
    await page.setInputFiles('#questions-file', {
      name: 'paris.txt',
      mimeType: 'text/plain',
      buffer: Buffer.from(PARIS_PACK),
    });
    await page.waitForFunction(() =>
      /paris/.test(document.getElementById('questions-in-use').textContent),
    );
    await waitForText(page, 'Press a key to continue...', 20000);
    await page.keyboard.press('Space');
    const sequences = [
      // a soft keyboard's word, then keys
      [{ text: 'PARIX' }, BACKSPACE, S, ENTER],
      // an autocorrection at once followed by Enter
      [{ text: 'PARO' }, { text: 'PARIS' }, ENTER],
      // keys, then the field's correction of them, then Enter
      [{ key: 'P', code: 'KeyP' }, { text: 'PARIS' }, ENTER],
      [{ text: 'PAR' }, { text: 'PARX' }, BACKSPACE, { key: 'I', code: 'KeyI' }, S, ENTER],
      [{ text: 'PARISX' }, BACKSPACE, ENTER],
    ];
    for (const [index, steps] of sequences.entries()) {
      assert.deepEqual(await awaitAnswer(page), [], 'a typed answer is awaited');
      assert.match(
        await screenText(page),
        /\u00AB\s*\u00BB|\u00AB {2,}/,
        'the entry line is empty',
      );
      assert.equal(
        await page.inputValue('#answer'),
        '',
        `question ${index + 1}: the field is empty`,
      );
      await arriveTogether(page, steps);
      await waitForText(
        page,
        new RegExp(`Number correct:\\s*${index + 1}\\s*out of\\s*${index + 1}\\b`),
      );
    }
    // Text still waiting while the game shows its verdict does not hold up Ctrl+Esc behind it.
    await page.locator('#answer').focus();
    await arriveTogether(page, [
      { text: 'LEFT' },
      { key: 'Escape', code: 'Escape', ctrlKey: true },
    ]);
    await page.locator('#ended').waitFor({ state: 'visible', timeout: 3000 });
    assert.deepEqual(problems, []);
    await context.close();
  },
);

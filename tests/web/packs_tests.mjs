// Question packs in the page, in headless Chromium: a pack opened through the file picker, dropped
// on the page, chosen from the shelf, written in the editor or carried by a link plays at once, a
// broken one is listed problem by problem and leaves the game alone, "Built-in questions" goes
// back. Usage: node packs_tests.mjs DIST_DIR
// Exits 77 (skipped) when the page is not built or the test driver is not installed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { deflateRawSync } from 'node:zlib';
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
const openGame = (options) => openPage(session, options);

const textOf = (page, selector) => page.locator(selector).textContent();

// The screen's text rows but one (numbered from 1).
const withoutRow = (text, row) => text.split('\n').filter((line, index) => index !== row - 1);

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

// A question shown whole with its options or its entry line.
const AWAITING = /^\s*C {2}\S|\u00AB/m;

// Past the title to the first question.
async function firstQuestion(page) {
  await waitForText(page, /Press a key to continue\.\.\./);
  await page.keyboard.press('Space');
  await waitForText(page, AWAITING);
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
    await assertQuestionsInUse(page, 'Questions: The quokka (2)');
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
  await assertQuestionsInUse(page, 'Questions: built-in');

  await page.keyboard.press('Escape');
  assert.ok(await page.locator('#pack-problems').isHidden());
  assert.equal(await focusedId(page), 'answer');
  // Nothing of it loaded, the game not restarted: what the game shows next (the sound notice on
  // row 22, asked for after the problems were listed) stands over the same question.
  await page.click('#sound');
  await waitForText(page, 'SOUND ON');
  assert.deepEqual(withoutRow(await screenText(page), 22), withoutRow(question, 22));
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
    await assertQuestionsInUse(page, 'Questions: The quokka (2)');
    assert.match(await firstQuestion(page), /QUOKKA/);
    assert.ok(await page.locator('#end-game').isEnabled());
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
    await assertQuestionsInUse(page, 'Questions: The quokka (2)');
    assert.deepEqual(problems, []);
    await context.close();
  },
);

// A "#pack=" link made here as the page documents it (raw deflate, base64url), not by the page.
function packLink(name, text) {
  const data = deflateRawSync(Buffer.from(text)).toString('base64url');
  return `${session.server.url}#name=${encodeURIComponent(name)}&pack=${data}`;
}

const messageText = (page) => textOf(page, '#pack-message-text');

// Answers the quokka pack's question on the screen rightly.
async function answerQuokka(page) {
  const text = await screenText(page);
  const option = /^\s*([ABC]) {2}Yes/m.exec(text);
  if (option) {
    await page.keyboard.press(`Key${option[1]}`);
  } else {
    await page.keyboard.type('LEAVES');
    await page.keyboard.press('Enter');
  }
}

// A page opened on `link`, each problem and policy violation collected.
async function openLink(link, options = {}) {
  const opened = await openGame({
    ...options,
    initScript: () => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation', (event) =>
        window.violations.push(event.violatedDirective),
      );
    },
  });
  if (link !== null) await opened.page.goto(link);
  return opened;
}

const violations = (page) => page.evaluate(() => window.violations);

test(
  'a link carries a whole round: "#pack=" alone, "?pack=" by shelf name or address; a damaged ' +
    'or missing one says so, loads nothing, and the built-in game goes on',
  async () => {
    const { context, page, problems } = await openLink(packLink('quokka.txt', QUOKKA_PACK));
    await assertQuestionsInUse(page, 'Questions: The quokka (2)');
    assert.match(await firstQuestion(page), /QUOKKA/);
    await answerQuokka(page);
    await waitForText(page, /Number correct:\s*1\s*out of\s*1/);
    await waitForText(page, AWAITING);
    await answerQuokka(page);
    await waitForText(page, /Number correct:\s*2\s*out of\s*2/);
    assert.deepEqual(await violations(page), []);

    const shelf = await (await fetch(`${session.server.url}packs/shelf.json`)).json();
    const chess = shelf.find((entry) => entry.file === 'chess.txt');
    for (const named of ['chess', 'packs/chess.txt', `${session.server.url}packs/chess.txt`]) {
      await page.goto(`${session.server.url}?pack=${encodeURIComponent(named)}`);
      await assertQuestionsInUse(page, `Questions: ${chess.title} (${chess.questions})`);
    }

    const whole = packLink('quokka.txt', QUOKKA_PACK);
    const cases = [
      [whole.slice(0, -6), /cut short/],
      [whole.replace(/pack=(.)/, 'pack=$1$1'), /cut short|changed/],
      [`${whole}!`, /characters a pack link never has/],
      [
        `${session.server.url}?pack=no-such-pack.txt`,
        /could not be fetched: the server answered 404/,
      ],
    ];
    for (const [link, why] of cases) {
      await page.goto('about:blank');
      await page.goto(link);
      await page.locator('#pack-message').waitFor({ state: 'visible' });
      assert.match(await messageText(page), why, link);
      assert.match(await messageText(page), /goes on with the questions it had/);
      assert.ok(await page.locator('#pack-problems').isHidden());
      await assertQuestionsInUse(page, 'Questions: built-in');
      assert.doesNotMatch(await firstQuestion(page), /QUOKKA/);
    }
    // A link that unpacks to more than a pack may hold: unpacked no further, refused by the reader.
    const bomb = deflateRawSync(Buffer.alloc(5 * 1024 * 1024, '#')).toString('base64url');
    await page.goto('about:blank');
    await page.goto(`${session.server.url}#pack=${bomb}`);
    await page.locator('#pack-problems').waitFor({ state: 'visible' });
    assert.match(
      await page.locator('#pack-problems-list li').first().textContent(),
      /the file holds more than 4194304 bytes/,
    );
    assert.match(await textOf(page, '#pack-problems-advice'), /whoever sent the link/);
    await page.click('#pack-problems-close');

    // A link put in the address of a page already open (the fragment alone changes).
    await page.evaluate((hash) => {
      window.location.hash = hash;
    }, new URL(whole).hash);
    await assertQuestionsInUse(page, 'Questions: The quokka (2)');
    assert.match(await firstQuestion(page), /QUOKKA/);
    assert.deepEqual(
      problems.filter((line) => !/404/.test(line)),
      [],
    );
    await context.close();
  },
);

test(
  'Share copies the link of the pack in play; a fresh page opened on it plays the same ' +
    'round; a pack too large for a link is not shared and the limit is said',
  async () => {
    const { context, page, problems } = await openGame({
      prepare: (context) => context.grantPermissions(['clipboard-read', 'clipboard-write']),
    });
    await openFile(page, 'quokka.txt', QUOKKA_PACK);
    await assertQuestionsInUse(page, 'Questions: The quokka (2)');
    await page.click('#share');
    await page.locator('#share-link').waitFor({ state: 'visible' });
    // The pack is called as the page calls it where it says which questions play.
    assert.match(await messageText(page), /^A link to “The quokka” is copied/);
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(await page.locator('#share-link').inputValue(), link);
    assert.ok(link.startsWith(`${session.server.url}#`) && link.length < 8192, link);

    const fresh = await openLink(link);
    await assertQuestionsInUse(fresh.page, 'Questions: The quokka (2)');
    assert.match(await firstQuestion(fresh.page), /QUOKKA/);
    await answerQuokka(fresh.page);
    await waitForText(fresh.page, /Number correct:\s*1\s*out of\s*1/);
    assert.deepEqual(fresh.problems, []);
    await fresh.context.close();

    // Questions of random letters, which no compression shortens below the limit.
    let seed = 7;
    const letter = () => String.fromCharCode(65 + ((seed = (seed * 48271) % 2147483647) % 26));
    const big = Array.from(
      { length: 400 },
      () =>
        `Which is ${Array.from({ length: 30 }, letter).join('')}?\n= ${Array.from({ length: 20 }, letter).join('')}\n`,
    ).join('\n');
    await openFile(page, 'big.txt', big);
    await assertQuestionsInUse(page, 'Questions: big (400)');
    await page.click('#share');
    await page.waitForFunction(() =>
      /too large/.test(document.getElementById('pack-message-text').textContent),
    );
    assert.match(await messageText(page), /more than 8192/);
    assert.ok(await page.locator('#share-link-row').isHidden());
    assert.deepEqual(problems, []);
    await context.close();
  },
);

test('the shelf lists the shipped packs with their titles and counts, and plays the one chosen', async () => {
  const { context, page, problems } = await openGame();
  const shelf = await (await fetch(`${session.server.url}packs/shelf.json`)).json();
  assert.ok(shelf.length >= 1);
  await page.locator('#shelf-controls').waitFor({ state: 'visible' });
  const options = await page.locator('#shelf option').allTextContents();
  assert.deepEqual(
    options,
    shelf.map((entry) => `${entry.title} (${entry.questions} questions)`),
  );
  assert.ok(
    options.includes(`Chess (${shelf.find((e) => e.file === 'chess.txt').questions} questions)`),
  );

  // The list comes with no pack chosen (a choice made at load is a selection event that moves a
  // screen reader's focus there), every entry can be chosen, and Play pack with none chosen says
  // so and goes to the list.
  const chosen = () =>
    page.evaluate(() => {
      const list = document.getElementById('shelf');
      return [list.selectedIndex, [...list.options].filter((o) => o.disabled).length];
    });
  assert.deepEqual(await chosen(), [-1, 0]);
  await page.click('#shelf-play');
  await page.waitForFunction(() =>
    document.getElementById('pack-message-text').textContent.startsWith('Choose a pack'),
  );
  assert.equal(await page.evaluate(() => document.activeElement.id), 'shelf');
  assert.equal(await page.locator('#questions-in-use').textContent(), 'Questions: built-in');

  await page.focus('#answer');
  await firstQuestion(page);
  await page.selectOption('#shelf', 'chess.txt');
  await page.click('#shelf-play');
  const chess = shelf.find((entry) => entry.file === 'chess.txt');
  await assertQuestionsInUse(page, `Questions: Chess (${chess.questions})`);
  const packText = await (await fetch(`${session.server.url}packs/chess.txt`)).text();
  const question = await firstQuestion(page);
  const firstWords = question
    .split('\n')
    .find((line) => line.trim() !== '')
    .trim()
    .split(/\s+/);
  assert.ok(packText.includes(firstWords.slice(0, 3).join(' ')), question);
  assert.deepEqual(problems, []);
  await context.close();
});

test(
  "the editor: a broken pack's problems by line and column lead to the place; mended it " +
    'plays, saves as a file, and is there again after a reload',
  async () => {
    const { context, page, problems, requests } = await openGame();
    await firstQuestion(page);
    await page.click('#write-questions');
    assert.equal(await focusedId(page), 'editor-text');
    assert.equal(await page.getAttribute('#write-questions', 'aria-expanded'), 'true');
    await page.fill('#editor-text', BROKEN_PACK);
    await page.waitForFunction(() => document.querySelectorAll('#editor-problems li').length === 3);
    assert.equal(await textOf(page, '#editor-status'), '3 problems:');
    const items = await page.locator('#editor-problems button').allTextContents();
    assert.deepEqual(
      items.map((item) => item.match(/^Line \d+, column \d+: /)?.[0]),
      ['Line 2, column 3: ', 'Line 4, column 1: ', 'Line 9, column 3: '],
    );

    await page.locator('#editor-problems button').nth(2).press('Enter');
    assert.equal(await focusedId(page), 'editor-text');
    const caret = await page.evaluate(() => document.getElementById('editor-text').selectionStart);
    assert.equal(caret, BROKEN_PACK.indexOf(`= ${'A'.repeat(30)}`) + 2);

    // Play refuses a broken pack and leads to its first problem.
    await page.click('#editor-play');
    await page.waitForFunction(() => document.activeElement.classList.contains('problem'));
    await assertQuestionsInUse(page, 'Questions: built-in');

    // A note is no problem: shown apart, and the pack is good.
    await page.fill('#editor-text', 'Which letter comes first?\n= A\n');
    await page.locator('#editor-notes button').first().waitFor();
    assert.match(await textOf(page, '#editor-status'), /^No problems: 1 question,/);
    assert.match(
      await page.locator('#editor-notes button').first().textContent(),
      /^Line 2, column 3: /,
    );
    assert.equal(await page.locator('#editor-problems li').count(), 0);

    await page.fill('#editor-text', QUOKKA_PACK);
    await page.waitForFunction(() =>
      document.getElementById('editor-status').textContent.startsWith('No problems: 2 questions'),
    );
    await page.click('#editor-play');
    await assertQuestionsInUse(page, 'Questions: The quokka (2)');
    assert.equal(await focusedId(page), 'answer');
    assert.match(await firstQuestion(page), /QUOKKA/);

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.click('#editor-save'),
    ]);
    assert.equal(download.suggestedFilename(), 'questions.txt');
    const saved = await download.createReadStream();
    let savedText = '';
    for await (const chunk of saved) savedText += chunk;
    assert.equal(savedText, QUOKKA_PACK);

    await page.reload();
    await page.click('#write-questions');
    assert.equal(await page.locator('#editor-text').inputValue(), QUOKKA_PACK);
    // What is written never leaves the page.
    for (const url of requests) assert.ok(url.startsWith(session.server.url), url);
    assert.deepEqual(problems, []);
    await context.close();
  },
);

test(
  "the editor's judge setting: ticked, it writes the pack's @judge line under the title, the " +
    'checker and the game judge by it, and Share names the pack by its title',
  async () => {
    const { context, page, problems } = await openGame({
      prepare: (context) => context.grantPermissions(['clipboard-read', 'clipboard-write']),
    });
    await firstQuestion(page);
    await page.click('#write-questions');
    const draft = '# Rivers: a test\n\nWhich river flows through Vienna?\n= DANUBE\n! da\n';
    await page.fill('#editor-text', draft);
    await page.waitForFunction(() => document.querySelectorAll('#editor-problems li').length === 1);
    assert.match(await textOf(page, '#editor-problems'), /the game accepts "da" for DANUBE/);
    assert.equal(await page.isChecked('#editor-strict'), false);

    await page.check('#editor-strict');
    await page.waitForFunction(() =>
      document.getElementById('editor-status').textContent.startsWith('No problems: 1 question'),
    );
    const strict = draft.replace('# Rivers: a test\n', '# Rivers: a test\n@judge strict\n');
    assert.equal(await page.locator('#editor-text').inputValue(), strict);
    await page.uncheck('#editor-strict');
    assert.equal(await page.locator('#editor-text').inputValue(), draft);
    // A setting typed by hand ticks the box.
    await page.fill('#editor-text', strict.replace('@judge strict', '@Judge  STRICT'));
    await page.waitForFunction(() => document.getElementById('editor-strict').checked);

    await page.click('#editor-share');
    await page.locator('#share-link').waitFor({ state: 'visible' });
    assert.match(await messageText(page), /^A link to “Rivers” is copied/);

    await page.click('#editor-play');
    await assertQuestionsInUse(page, 'Questions: Rivers (1)');
    await firstQuestion(page);
    await page.keyboard.type('da');
    await page.keyboard.press('Enter');
    await waitForText(page, /Number correct:\s*0\s*out of\s*1/);
    assert.deepEqual(problems, []);
    await context.close();
  },
);

test(
  "the page's own faults: of several dropped files the page says which it left alone; a long " +
    'name is cut between characters; hidden controls in names are shown; an exception in the ' +
    "module is reported as the pack's problem; no inline script runs",
  async () => {
    const { context, page, problems } = await openLink(null);
    await firstQuestion(page);
    await page.evaluate((text) => {
      const data = new DataTransfer();
      for (const name of ['first.txt', 'second.txt', 'third.txt']) {
        data.items.add(new File([text], name, { type: 'text/plain' }));
      }
      document.body.dispatchEvent(
        new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: data }),
      );
    }, QUOKKA_PACK);
    await assertQuestionsInUse(page, 'Questions: The quokka (2)');
    assert.match(
      await messageText(page),
      /3 files were dropped; only the first, “first\.txt”, was opened/,
    );
    assert.match(await messageText(page), /“second\.txt”, “third\.txt”/);

    const longName = `${'日本'.repeat(100)}.txt`;
    await openFile(page, longName, BROKEN_PACK);
    await page.locator('#pack-problems').waitFor({ state: 'visible' });
    const title = await textOf(page, '#pack-problems-title');
    assert.ok(!title.includes('\uFFFD'), title);
    assert.match(title, /^(日本)+日?…/);
    assert.ok(new TextEncoder().encode(title.split(' was not opened')[0]).length <= 255);
    await page.click('#pack-problems-close');

    // A right-to-left override, a combining grapheme joiner, a tag and a backslash that could
    // forge an escape.
    await openFile(page, 'evil\u202Etxt\u034F\u{E0041}\\x41.exe', BROKEN_PACK);
    await page.locator('#pack-problems').waitFor({ state: 'visible' });
    // Escaped as the command line escapes it, by the page in the title and by the module in every
    // problem.
    const escaped = 'evil\\u202Etxt\\u034F\\U000E0041\\\\x41.exe';
    const evilTitle = await textOf(page, '#pack-problems-title');
    assert.ok(evilTitle.startsWith(`${escaped} was not`), evilTitle);
    const listed = await page.locator('#pack-problems-list li').allTextContents();
    assert.ok(
      listed.length === 3 && listed.every((line) => line.startsWith(`${escaped}:`)),
      listed.join('\n'),
    );
    await page.click('#pack-problems-close');

    const ran = await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'window.inlineRan = true;';
      document.head.append(script);
      return window.inlineRan === true;
    });
    assert.equal(ran, false);
    await page.waitForFunction(() => window.violations.length > 0);
    assert.deepEqual(await violations(page), ['script-src-elem']);
    assert.deepEqual(
      problems.filter((line) => !/Content Security Policy/.test(line)),
      [],
    );
    await context.close();

    // The module's memory cannot grow: the largest pack, its last line a text as long as the rest
    // of the pack (a comment that long is not decoded), makes the reader run out of it.
    const starved = await openGame({
      initScript: () => {
        WebAssembly.Memory.prototype.grow = () => {
          throw new RangeError('no more memory');
        };
      },
    });
    await firstQuestion(starved.page);
    let text = '';
    for (let i = 0; i < 10000; ++i) {
      text +=
        `What does quokka number ${i} eat when it is very hungry in the middle of the night?\n` +
        `= LEAVES OF THE TREES ${i}\n= GRASS OF THE FIELDS ${i}\n= BERRIES OF THE BUSH ${i}\n\n`;
    }
    text += `${'Q'.repeat(4 * 1024 * 1024 - text.length - 10)}\n`;
    await openFile(starved.page, 'huge.txt', text);
    await starved.page.locator('#pack-problems').waitFor({ state: 'visible' });
    assert.deepEqual(await starved.page.locator('#pack-problems-list li').allTextContents(), [
      'huge.txt:1:1: the pack is too large for the memory the page may use',
    ]);
    await starved.page.click('#pack-problems-close');
    await starved.page.keyboard.press('KeyA');
    await starved.page.keyboard.press('Enter');
    await waitForText(starved.page, /out of\s*1\b/);
    assert.deepEqual(starved.problems, []);
    await starved.context.close();
  },
);

test('a pack opened while the game is still loading plays as soon as it has loaded', async () => {
  let release = null;
  const held = new Promise((resolve) => {
    release = resolve;
  });
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 1100 } });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.route('**/quelb.wasm.gz', async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(session.server.url, { waitUntil: 'domcontentloaded' });
  await openFile(page, 'quokka.txt', QUOKKA_PACK);
  assert.equal(await textOf(page, '#questions-in-use'), 'Questions: built-in');
  release();
  await assertQuestionsInUse(page, 'Questions: The quokka (2)');
  assert.match(await firstQuestion(page), /QUOKKA/);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the editor and its buttons stay reachable where the controls stand beside the screen', async () => {
  // A laptop's window and a phone on its side: the screen sticks in view beside the controls
  // while the page scrolls, and must not cover what follows below it.
  for (const device of [
    { viewport: { width: 1280, height: 800 } },
    { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true },
  ]) {
    const { context, page } = await openGame({ device });
    await waitForText(page, 'Press a key to continue...', 20000);
    await page.click('#write-questions');
    await page.locator('#editor').waitFor({ state: 'visible' });
    for (const id of ['editor-text', 'editor-play', 'editor-close']) {
      const on = await page.evaluate((id) => {
        const element = document.getElementById(id);
        element.scrollIntoView({ block: 'center' });
        const box = element.getBoundingClientRect();
        return document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2)?.id;
      }, id);
      assert.equal(on, id, `${id} at ${device.viewport.width}x${device.viewport.height}`);
    }
    await page.click('#editor-close');
    assert.ok(await page.locator('#editor').isHidden());
    await context.close();
  }
});

// A pack in Greek: the screen draws its letters from the glyph block the page fetches when it
// needs it, and an answer typed in the field, inserted and through an input method's
// composition, is shown on the entry line and judged right.
test('a Greek pack is drawn from a glyph block fetched on demand, and a Greek answer typed in the field is right', async () => {
  const { context, page, problems, requests } = await openGame();
  const cdp = await context.newCDPSession(page);
  const question = 'Ποια είναι η πρωτεύουσα της Ελλάδας;';
  await openFile(page, 'greek.txt', `# Ελλάδα\n${question}\n= ΑΘΗΝΑ\n`);
  await assertQuestionsInUse(page, 'Questions: Ελλάδα (1)');
  assert.ok(
    !requests.some((url) => url.includes('/glyphs/')),
    'no glyph block before it is needed',
  );
  assert.match(await firstQuestion(page), new RegExp(question));
  assert.ok(
    requests.some((url) => url.endsWith('/glyphs/03.bin')),
    'the Greek block is fetched',
  );
  // The capital Pi, which code page 437 lacks, starts the centred question on row 7.
  const column = Math.floor((80 - [...question].length) / 2);
  await page.waitForFunction(
    async ([x, y]) => {
      const screen = document.getElementById('screen');
      const copy = document.createElement('canvas');
      copy.width = screen.width;
      copy.height = screen.height;
      const context = copy.getContext('2d', { willReadFrequently: true });
      context.drawImage(await createImageBitmap(screen), 0, 0);
      const scale = screen.width / 640;
      const data = context.getImageData(x * scale, y * scale, 8 * scale, 16 * scale).data;
      for (let i = 0; i < data.length; i += 4) if (data[i + 1] > 0x80) return true;
      return false;
    },
    [(column - 1) * 8, 6 * 16],
    { timeout: 5000 },
  );
  await cdp.send('Input.insertText', { text: 'αθη' });
  await waitForText(page, '\u00ABαθη\u00BB');
  await cdp.send('Input.imeSetComposition', { text: 'να', selectionStart: 2, selectionEnd: 2 });
  await waitForText(page, '\u00ABαθηνα\u00BB');
  await cdp.send('Input.insertText', { text: 'να' }); // commits the composition
  await waitForText(page, '\u00ABαθηνα\u00BB');
  await page.keyboard.press('Enter');
  await waitForText(page, /Number correct:\s*1\s*out of\s*1\b/);
  assert.deepEqual(problems, []);
  await context.close();
});

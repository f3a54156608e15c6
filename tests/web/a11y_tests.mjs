// The page as a screen reader meets it, in headless Chromium: Chromium's own accessibility tree
// (through the DevTools protocol) while a whole game is played by keys, where the live log must
// say what the screen shows; the controls by Tab, with their names, a visible focus and focus
// back on the game; and axe-core over the page while it plays and once it has ended.
// Usage: node a11y_tests.mjs DIST_DIR BANK_TOOL
// Exits 77 (skipped) when the page is not built or the test driver is not installed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import {
  focusedId,
  openGame as openPage,
  screenText,
  servePage,
  skipUnlessReady,
} from './browser.mjs';

const [dist, bankTool] = process.argv.slice(2);
const axePath = await skipUnlessReady(dist, () =>
  createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
);

const AWAITING = /^(Press A, B or C|Type your answer, then Enter)$/;
const TITLE_LINES = [
  'THE QUELB Trivia Game', // the caption is a picture: its words are in no text cell
  'Based on the novel by Marrowfenton',
  'F1 for help',
  'Press a key to continue...',
];

let bank; // the built-in questions as their announcements say them, with their right answers
const session = servePage(dist, () => {
  bank = JSON.parse(execFileSync(bankTool, { encoding: 'utf8' }));
});

// A fresh page on the game with the accessibility tree open.
const openGame = () =>
  openPage(session, {
    prepare: async (context, page) => {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Accessibility.enable');
      return { cdp };
    },
  });

// Chromium's accessibility tree: its nodes, and a map from id to node.
async function axTree(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  return { byId, nodes };
}

// The text of node `id`: its own if it is text, else its children's.
function textOf(tree, id) {
  const node = tree.byId.get(id);
  if (!node) return '';
  if (node.role?.value === 'StaticText') return node.name?.value ?? '';
  return (node.childIds ?? []).map((child) => textOf(tree, child)).join('');
}

// The lines of the live log, as the accessibility tree holds them.
async function spoken(cdp) {
  const tree = await axTree(cdp);
  const logs = tree.nodes.filter((node) => node.role?.value === 'log' && !node.ignored);
  assert.equal(logs.length, 1, 'one live log');
  const live = logs[0].properties?.find((p) => p.name === 'live')?.value.value;
  assert.equal(live, 'polite');
  return (logs[0].childIds ?? []).map((id) => textOf(tree, id));
}

// Waits until the log's lines satisfy `ready`; resolves to them.
async function waitForLog(page, cdp, ready, what, timeout = 30000) {
  const deadline = Date.now() + timeout;
  let lines = [];
  while (Date.now() < deadline) {
    lines = await spoken(cdp);
    if (ready(lines)) return lines;
    await page.waitForTimeout(50);
  }
  throw new Error(`the log never said ${what}; it says:\n${lines.join('\n')}`);
}

// Text as the accessibility tree holds it: runs of blanks as one.
const words = (text) => (text ?? '').replace(/\s+/g, ' ').trim();

// The screen's text rows (1-based: rows[1] is the top row), their blanks as in the log.
async function screenRows(page) {
  const text = await screenText(page);
  return ['', ...text.split('\n').map(words)];
}

// Runs `check` on the screen's rows until it passes: the page shows a frame a moment after the
// game has drawn it and said it, so the two agree within a frame or so.
async function screenAgrees(page, check, timeout = 2000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const rows = await screenRows(page);
    try {
      return await check(rows);
    } catch (error) {
      if (Date.now() > deadline) throw error;
    }
    await page.waitForTimeout(20);
  }
}

// The focused node of the accessibility tree.
async function focusedNode(cdp) {
  const tree = await axTree(cdp);
  return tree.nodes.find(
    (node) =>
      node.properties?.some((p) => p.name === 'focused' && p.value.value === true) &&
      node.role?.value !== 'RootWebArea',
  );
}

test('a whole game by keys: the live log says what the screen shows, Right and Wrong', async () => {
  const { context, page, cdp, problems } = await openGame();
  let lines = await waitForLog(page, cdp, (l) => l.length === TITLE_LINES.length, 'the title');
  assert.deepEqual(lines, TITLE_LINES);
  const titleRows = await screenRows(page);
  for (const line of TITLE_LINES.slice(1)) assert.ok(titleRows.includes(line), line);

  await page.keyboard.press('Space');
  const seen = { typed: false, choice: false, Right: false, Wrong: false };
  let lastScore = null;
  for (let question = 1; question <= 16 && !Object.values(seen).every(Boolean); ++question) {
    lines = await waitForLog(page, cdp, (l) => AWAITING.test(l.at(-1) ?? ''), 'an awaited answer');
    // The log holds this question only: the search indicator perhaps, the question, its options.
    const story = lines.filter((line) => line !== 'Searching...');
    const record = bank.find((r) => words(r.question) === story[0]);
    assert.ok(record, `the first line, ${story[0]}, is a question of the bank`);
    const typed = record.kind === 0;
    // The focused field is named for the prompt, which where-am-I says.
    assert.equal((await focusedNode(cdp))?.name?.value, story.at(-1));
    await screenAgrees(page, (rows) => {
      if (lastScore) {
        // the score said is the one the panel shows, its share that under the left picture
        const [, right, answered, percent] = lastScore.match(/^(\d+) out of (\d+), (\d+) /);
        assert.equal(rows[25], `Number correct: ${right} out of ${answered}`);
        assert.ok(rows[19].startsWith(`${percent}%`), rows[19]);
      }
      assert.equal(story[0], rows.slice(7, 10).filter(Boolean).join(' '));
      if (typed) {
        assert.deepEqual(story.slice(1), ['Type your answer, then Enter']);
        assert.ok(rows[15].includes('\u00AB\u00BB'), 'an empty entry line');
      } else {
        const options = [13, 15, 17].map((row) => `${rows[row][0]}.${rows[row].slice(1)}`);
        assert.deepEqual(story.slice(1), [...options, 'Press A, B or C']);
      }
    });

    // Right on odd questions, wrong on even ones.
    const right = question % 2 === 1;
    if (typed) {
      const text = right ? record.answer : 'zq zq';
      await page.keyboard.type(text);
      // The line is said once the typing pauses, and stays readable beside the log.
      await waitForLog(page, cdp, (l) => l.at(-1) === text, `the entry line ${text}`);
      assert.equal(await page.locator('#entry-line').textContent(), text);
      await screenAgrees(page, (rows) => assert.ok(rows[15].includes(`\u00AB${text}\u00BB`)));
      await page.keyboard.press('Enter');
    } else {
      const letters = ['A', 'B', 'C'];
      const letter = right ? letters[record.kind - 1] : letters[record.kind % 3];
      await page.keyboard.press(`Key${letter}`);
    }
    lines = await waitForLog(
      page,
      cdp,
      (l) => /^\d+ out of \d+, \d+ percent right$/.test(l.at(-1) ?? ''),
      'the score in words',
    );
    assert.equal(lines.at(-2), right ? 'Right' : 'Wrong');
    lastScore = lines.at(-1);
    seen[typed ? 'typed' : 'choice'] = true;
    seen[right ? 'Right' : 'Wrong'] = true;
  }
  assert.deepEqual(seen, { typed: true, choice: true, Right: true, Wrong: true });

  // The help, as its rows show it.
  await waitForLog(page, cdp, (l) => AWAITING.test(l.at(-1) ?? ''), 'an awaited answer');
  await page.keyboard.press('F1');
  lines = await waitForLog(page, cdp, (l) => l.at(-1) === 'Hit a key to resume...', 'the help');
  const help = lines.slice(lines.findLastIndex((line) => AWAITING.test(line)) + 1);
  assert.deepEqual(help, [
    'Shift+Esc to toggle sound',
    'Ctrl+Esc to exit',
    'Hit a key to resume...',
  ]);
  assert.equal((await focusedNode(cdp))?.name?.value, 'Press a key');
  await screenAgrees(page, (rows) => {
    // the overlay's rows 13, 15 and 17, in its own columns
    help.forEach((line, i) => assert.ok(rows[13 + 2 * i].includes(line), line));
  });
  await page.keyboard.press('Space');

  // The sound notice from its button; focus is back on the game.
  await waitForLog(page, cdp, (l) => AWAITING.test(l.at(-1) ?? ''), 'an awaited answer');
  await page.click('#sound');
  await waitForLog(page, cdp, (l) => l.at(-1) === 'SOUND ON', 'the sound notice');
  await screenAgrees(page, (rows) => assert.ok(rows[22].includes('SOUND ON')));
  assert.equal(await focusedId(page), 'answer');

  // The end: said by the game, and focus on Play again, which says why it is there and what the
  // score line last showed.
  const scoreLine = (await screenRows(page))[25];
  assert.match(scoreLine, /^Number correct: \d+ out of \d+$/);
  await page.keyboard.press('Control+Escape');
  await waitForLog(page, cdp, (l) => l.at(-1) === 'Game ended', 'the end');
  await page.locator('#ended').waitFor({ state: 'visible' });
  const focused = await focusedNode(cdp);
  assert.equal(focused?.role?.value, 'button');
  assert.equal(focused?.name?.value, 'Play again');
  assert.equal(words(focused?.description?.value), `The game has ended. ${scoreLine}.`);

  // A new game starts a new log.
  await page.keyboard.press('Enter');
  lines = await waitForLog(
    page,
    cdp,
    (l) => l[0] === TITLE_LINES[0] && l.length === 4,
    'the title again',
  );
  assert.deepEqual(lines, TITLE_LINES);
  assert.deepEqual(problems, []);
  await context.close();
});

test('the controls: named buttons by Tab with a visible focus; focus returns to the game', async () => {
  const { context, page, cdp, problems } = await openGame();
  await waitForLog(page, cdp, (l) => l.at(-1) === TITLE_LINES.at(-1), 'the title');
  // The field, out of sight while the title waits, shows its keyboard focus around the screen,
  // where the keys go.
  const screenRing = () =>
    page.evaluate(() => getComputedStyle(document.getElementById('screen')).boxShadow);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focusedId(page), 'answer');
  assert.equal((await focusedNode(cdp))?.name?.value, 'Press a key');
  assert.notEqual(await screenRing(), 'none');
  await page.focus('#fullscreen');
  assert.equal(await screenRing(), 'none');
  await page.focus('#answer');
  await page.keyboard.press('Space');
  await waitForLog(page, cdp, (l) => AWAITING.test(l.at(-1) ?? ''), 'an awaited answer');

  // The text field the game's keys go through: it has had focus since the page loaded, and its
  // name is the prompt, for where-am-I, while its description stays empty.
  let node = await focusedNode(cdp);
  const awaited = (await spoken(cdp)).at(-1);
  assert.equal(node?.role?.value, 'textbox');
  assert.equal(node?.name?.value, awaited);
  assert.equal(node?.description?.value ?? '', '');

  // Tab walks the buttons (the shelf's list and the option's checkbox too) in order, each
  // named and with a focus ring,
  // and comes back round.
  const names = [];
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press('Tab');
    const id = await focusedId(page);
    node = await focusedNode(cdp);
    if (id === 'answer') {
      // Come back to, the field still says what is awaited.
      assert.equal(node?.name?.value, awaited);
      break;
    }
    if (!node) continue; // the page itself, between the last control and the text field
    assert.ok(
      ['button', 'checkbox', 'combobox'].includes(node.role?.value),
      `${id} is ${node.role?.value}`,
    );
    assert.ok(node.name?.value, `${id} has a name`);
    names.push(node.name.value);
    const ring = await page.evaluate(() => {
      const style = getComputedStyle(document.activeElement);
      return { style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
    });
    assert.ok(ring.style !== 'none' && ring.width >= 2, `${id} shows its focus`);
  }
  for (const name of [
    'Help',
    'Sound',
    'End game',
    'Open questions…',
    'Write questions',
    'Share',
    'Show the right answer after a wrong one',
  ]) {
    assert.ok(names.includes(name), name);
  }
  // Their shortcuts, named from the game's own hot keys.
  const shortcuts = await page.$$eval('#controls [aria-keyshortcuts]', (buttons) =>
    buttons.map((button) => `${button.id} ${button.getAttribute('aria-keyshortcuts')}`),
  );
  assert.deepEqual(shortcuts, [
    'help F1',
    'sound Shift+Escape',
    'end-game Control+Escape',
    'fullscreen Alt+Enter',
  ]);

  // Away from the field (where a screen reader's browse mode leaves focus): a letter typed on a
  // button is said not to reach the game, once; Escape goes back to the field; and a key that
  // comes while nothing has focus puts focus back there and reaches the game.
  await page.focus('#share');
  await page.keyboard.press('n');
  await page.keyboard.press('o');
  const notice = (l) => l.filter((line) => /^That key did not reach the game/.test(line));
  await waitForLog(page, cdp, (l) => notice(l).length === 1, 'that the key was lost');
  await page.keyboard.press('Escape');
  assert.equal(await focusedId(page), 'answer');
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('F1'); // the game's help key, from the page's body
  await waitForLog(page, cdp, (l) => l.at(-1) === 'Hit a key to resume...', 'the help');
  assert.equal(await focusedId(page), 'answer');
  assert.equal(notice(await spoken(cdp)).length, 1, 'said once');
  await page.keyboard.press('Space');
  await waitForLog(page, cdp, (l) => AWAITING.test(l.at(-1) ?? ''), 'an awaited answer');

  // A button pressed by keyboard does its work and gives the focus back to the game.
  await page.focus('#help');
  await page.keyboard.press('Enter');
  await waitForLog(page, cdp, (l) => l.at(-1) === 'Hit a key to resume...', 'the help');
  assert.equal(await focusedId(page), 'answer');
  assert.deepEqual(problems, []);
  await context.close();
});

test('the log: one line at a time, a fast typist hears the line before the verdict, each page starts afresh', async () => {
  const { context, page, problems } = await openGame();
  const heard = await page.evaluate(async () => {
    const { Announcer, ENTRY_PAUSE_MS, LINE_GAP_MS } =
      await import('./src/programs/web/page/announcer.js');
    const log = document.createElement('div');
    const entryLine = document.createElement('span');
    const announcer = new Announcer(log, entryLine);
    const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    const pause = () => wait(ENTRY_PAUSE_MS + 8 * LINE_GAP_MS);
    const lines = () => [...log.children].map((line) => line.textContent);
    const steps = [];
    const step = (name) => steps.push([name, lines(), entryLine.textContent]);
    for (const line of ['caption', 'credit', 'hint', 'prompt']) announcer.say('title', line);
    step('lines said together reach the log one at a time');
    await wait(8 * LINE_GAP_MS);
    step('the title, one line each, in order');
    announcer.say('question', 'Q1');
    announcer.say('awaiting', 'Type your answer, then Enter');
    for (const text of ['p', 'pa', 'par']) announcer.say('entry', text);
    await wait(3 * LINE_GAP_MS);
    step('typing: nothing said yet, the line readable');
    await pause();
    step('a pause says the line');
    announcer.say('entry', 'pa');
    announcer.say('entry', 'par');
    await pause();
    announcer.say('entry', 'pari');
    announcer.say('entry', 'paris');
    announcer.say('verdict', 'Right');
    await wait(8 * LINE_GAP_MS);
    step('unchanged is not said again; Enter before the pause says the line first');
    announcer.say('question', 'Q2');
    announcer.say('awaiting', 'Type your answer, then Enter');
    announcer.say('entry', 'x');
    announcer.say('entry', '');
    await pause();
    step('a new page; an emptied line says nothing');
    announcer.sayScreen('  THE QUELB TRIVIA \n\n   Q2  \n   \u00ABpa\u00BB  \n 66%   34% ');
    await wait(8 * LINE_GAP_MS);
    step('the screen on request, a line for each row that is not blank, in words');
    return steps;
  });
  const q2 = ['Q2', 'Type your answer, then Enter'];
  assert.deepEqual(heard, [
    ['lines said together reach the log one at a time', ['caption'], ''],
    ['the title, one line each, in order', ['caption', 'credit', 'hint', 'prompt'], ''],
    ['typing: nothing said yet, the line readable', ['Q1', 'Type your answer, then Enter'], 'par'],
    ['a pause says the line', ['Q1', 'Type your answer, then Enter', 'par'], 'par'],
    [
      'unchanged is not said again; Enter before the pause says the line first',
      ['Q1', 'Type your answer, then Enter', 'par', 'paris', 'Right'],
      'paris',
    ],
    ['a new page; an emptied line says nothing', q2, ''],
    [
      'the screen on request, a line for each row that is not blank, in words',
      [...q2, 'THE QUELB TRIVIA', 'Q2', '"pa"', '66 percent 34 percent'],
      '',
    ],
  ]);
  assert.deepEqual(problems, []);
  await context.close();
});

// axe-core is run by the test driver's own evaluation, which the page's Content-Security-Policy
// (no inline scripts) leaves alone.
async function axeViolations(page) {
  await page.evaluate(readFileSync(axePath, 'utf8'));
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(', ')})`);
}

test(
  "axe-core finds no violation while the game plays, over a broken pack's problems, in the " +
    'editor with its problems and a shared link, and once the game has ended',
  async () => {
    const { context, page, cdp, problems } = await openGame();
    await waitForLog(page, cdp, (l) => l.at(-1) === TITLE_LINES.at(-1), 'the title');
    await page.keyboard.press('Space');
    await waitForLog(page, cdp, (l) => AWAITING.test(l.at(-1) ?? ''), 'an awaited answer');
    assert.deepEqual(await axeViolations(page), [], 'while playing');

    await page.setInputFiles('#questions-file', {
      name: 'broken.txt',
      mimeType: 'text/plain',
      buffer: Buffer.from('not a question pack\n'),
    });
    await page.locator('#pack-problems').waitFor({ state: 'visible' });
    assert.deepEqual(await axeViolations(page), [], 'over the problems of a broken pack');
    await page.click('#pack-problems-close');

    await page.click('#write-questions');
    await page.fill('#editor-text', 'Which?\n* One\n- Two\n');
    await page.locator('#editor-problems button').first().waitFor();
    await page.click('#editor-share');
    await page.click('#share');
    await page.locator('#share-link').waitFor();
    assert.deepEqual(await axeViolations(page), [], 'in the editor, with a link to share');
    await page.click('#editor-close');
    await page.focus('#answer');

    await page.keyboard.press('Control+Escape');
    await page.locator('#ended').waitFor({ state: 'visible' });
    assert.deepEqual(await axeViolations(page), [], 'once ended');
    assert.deepEqual(problems, []);
    await context.close();
  },
);

// The page played with a real screen reader: Orca, in its default settings, reads Chromium on a
// virtual display of its own (desktop_session.mjs); keys go in through the X server as a player's
// would, and what Orca says comes out of a logging synthesiser with its times. The page's live
// log is watched through DevTools only to know when each line appeared.
// Checks: the page loads into the answer field with a short label and no long read-out; at least
// four questions of both kinds, each answer reaching the game (its verdict is the one meant);
// each prompt spoken within 3 s of appearing (or at once after its own question, when that is
// too long to be said by then), each verdict within 2 s of its key; the typed
// answer spoken back before the verdict; no utterance over 30 words while a question is
// answered; nothing spoken twice; and a button (Help, by Tab and Enter) hands over its key and
// gives focus back to the field, which Orca then names for what the game awaits; where-am-I
// says the prompt during both kinds of question; the caret keys read the answer back and leave
// the entry line as typed; and after browse mode has taken focus away, a letter typed is said not
// to reach the game and Escape brings focus back.
// Usage: node orca_tests.mjs DIST_DIR BANK_TOOL [--keep] (--keep leaves the session's folder)
// Exits 77 (skipped) when the page is not built, the test driver is not installed, or the
// desktop's tools are missing (make test installs them).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { serve, skip, skipUnlessReady } from './browser.mjs';
import { DesktopSession, missingTools, waitFor } from './desktop_session.mjs';

const [dist, bankTool, ...options] = process.argv.slice(2);
await skipUnlessReady(dist);
const missing = missingTools();
if (missing.length > 0) skip(`the screen-reader desktop needs ${missing.join(', ')} (make test)`);

const PROMPT_WITHIN_S = 3;
const VERDICT_WITHIN_S = 2;
const LONGEST_UTTERANCE_WORDS = 30;
const QUESTIONS_AT_LEAST = 4;
const QUESTIONS_AT_MOST = 12;
const SPEECH_WAIT_MS = 30000; // generous bounds for a loaded machine: a failure is a timeout

// Text as speech compares it: the synthesiser's symbol tables drop or rename punctuation.
const spoken = (text) =>
  text
    .toLowerCase()
    .replace(/[^\p{L}\p{N}]+/gu, ' ')
    .trim();
const wordCount = (text) => text.split(/\s+/).filter(Boolean).length;

const bank = JSON.parse(execFileSync(bankTool, { encoding: 'utf8' }));
const session = new DesktopSession();
let server = null;
let page = null;
const figures = { prompts: [], verdicts: [], utterances: 0, heldUp: [] };

// Every process of the session ends with the test, however the test ends: a watcher outside the
// session ends them should this process be killed outright.
function watchOver() {
  const script =
    'while kill -0 "$1" 2>/dev/null; do sleep 1; done; ' +
    'for e in /proc/[0-9]*/environ; do ' +
    'if grep -qz "^QUELB_DESKTOP_SESSION=$2\\$" "$e" 2>/dev/null; then ' +
    'p=${e#/proc/}; kill -9 "${p%/environ}" 2>/dev/null; fi; done; ' +
    '[ -n "$3" ] || case "$2" in */quelb-orca-*) rm -rf "$2";; esac';
  const keep = options.includes('--keep') ? 'keep' : '';
  const watcher = spawn('sh', ['-c', script, 'watcher', String(process.pid), session.root, keep], {
    detached: true,
    stdio: 'ignore',
  });
  watcher.unref();
}

for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, async () => {
    await session.stop({ keep: options.includes('--keep') });
    process.exit(1);
  });
}

const BLANK_PAGE = 'data:text/html,<!doctype html><title>Waiting</title><p>Waiting';
// When the page was asked for (seconds since the epoch, the speech log's clock).
let navigated = 0;

before(async () => {
  watchOver();
  server = await serve(dist);
  await session.open();
  // The browser first shows an empty page, and Orca takes its window in; then the game's page is
  // opened in it, as a link would be. Started on the page itself, the browser could load it
  // before Orca had noticed the window, and Orca would say nothing of where the focus is.
  // (An empty page of its own: about:blank would put the focus in the address bar.)
  ({ page } = await session.openBrowser(BLANK_PAGE));
  await waitFor(() => session.speech().length > 0, 'Orca to speak of the window', SPEECH_WAIT_MS);
  await quiet(1);
  navigated = Date.now() / 1000;
  await page.goto(server.url);
});

// Waits until Orca has said nothing new for `seconds`.
async function quiet(seconds) {
  let count = -1;
  await waitFor(
    async () => {
      const now = session.speech().length;
      if (now === count) return true;
      count = now;
      await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
      return false;
    },
    'Orca to fall quiet',
    SPEECH_WAIT_MS,
  );
}

after(async () => {
  const keep = options.includes('--keep');
  if (keep) console.log(`the session's folder: ${session.root}`);
  await session.stop({ keep });
  await server?.close();
});

// The page's live log and keys, each with the time it happened (seconds since the epoch, the
// clock the speech log uses). Lines already in the log are taken with the time they are found.
async function watchPage() {
  await page.evaluate(() => {
    const now = () => Date.now() / 1000;
    const log = document.getElementById('announcer');
    const record = (node) =>
      window.quelbHeard.push({ at: now(), kind: node.dataset.kind, text: node.textContent });
    window.quelbHeard = [];
    window.quelbKeys = [];
    for (const node of log.children) record(node);
    new MutationObserver((mutations) => {
      for (const mutation of mutations) for (const node of mutation.addedNodes) record(node);
    }).observe(log, { childList: true });
    document.addEventListener(
      'keydown',
      (event) => window.quelbKeys.push({ at: now(), key: event.key }),
      { capture: true },
    );
  });
}
const pageLines = () => page.evaluate(() => window.quelbHeard);
const pageKeys = () => page.evaluate(() => window.quelbKeys);

// The first utterance that says `text`, begun at `since` or later.
function heard(text, since) {
  const wanted = spoken(text);
  return session.speech().find((u) => u.start >= since && spoken(u.text) === wanted);
}
const waitToHear = (text, since, what) =>
  waitFor(() => heard(text, since), `Orca to say ${what ?? JSON.stringify(text)}`, SPEECH_WAIT_MS);

// Waits until the live log has a line after the first `seen` lines that `match` accepts.
async function waitForLine(seen, match, what) {
  return waitFor(
    async () => (await pageLines()).slice(seen).find(match),
    `the live log to say ${what}`,
    SPEECH_WAIT_MS,
  );
}

// Whether Orca says the utterance of a key it was given itself (key echo), not the page.
const KEY_NAMES = new Set(['space', 'return', 'backspace', 'f2']);
const isKeyEcho = (utterance) =>
  utterance.text.length === 1 || KEY_NAMES.has(utterance.text.toLowerCase());

test('the page loads into its answer field, labelled in one line, with no long read-out', async () => {
  await watchPage();
  const lines = await waitForLine(0, (l) => l.text === 'Press a key to continue...', 'the title');
  await waitToHear(lines.text, 0, "the title's last line");
  const focused = await page.evaluate(() => {
    const field = document.activeElement;
    return { id: field.id, tag: field.tagName, label: field.labels?.[0]?.textContent ?? '' };
  });
  assert.deepEqual(focused, { id: 'answer', tag: 'INPUT', label: 'Press a key' });
  // What the page makes Orca say before the game's title: from the moment it was asked for
  // (before it, Orca starting up and the browser's window on an empty page).
  const load = session
    .speech()
    .filter((u) => u.start >= navigated)
    .map((u) => u.text);
  const beforeTitle = load.slice(
    0,
    load.findIndex((text) => /QUELB Trivia Game/.test(text)),
  );
  // Orca takes the field as the page's place and goes into focus mode by itself; it says the
  // field's name unless it took the field in before the page had finished loading.
  assert.ok(
    beforeTitle.some((text) => /^(Focus mode|Press a key entry)/.test(text)),
    beforeTitle.join(' | '),
  );
  // The screen's section and the buttons are for reading on demand, not said on load; nor is the
  // Packs and Round lists, which no selection at load makes Orca move to.
  for (const text of load) {
    assert.ok(
      !/F2 says|Open questions|Sound|End game|Packs|Round/.test(text),
      `said on load: ${text}`,
    );
  }
  // A few lines, not the page: at most 40 words (12 s of speech) before the game's own title.
  const words = beforeTitle.reduce((sum, text) => sum + wordCount(text), 0);
  console.log(`said on load, before the title (${words} words): ${beforeTitle.join(' | ')}`);
  assert.ok(words <= 40, `${words} words before the title: ${beforeTitle.join(' | ')}`);
});

test('a game played by keys: every answer reaches the game, speech on time, short and once', async () => {
  let seen = (await pageLines()).length;
  session.key('space');
  const kinds = new Set();
  const asked = {};
  let answered = 0;
  for (let question = 1; question <= QUESTIONS_AT_MOST; ++question) {
    if (answered >= QUESTIONS_AT_LEAST && kinds.size === 2) break;
    const questionLine = await waitForLine(seen, (l) => l.kind === 'question', 'a question');
    const prompt = await waitForLine(seen, (l) => l.kind.startsWith('awaiting'), 'a prompt');
    const lines = await pageLines();
    const index = lines.findIndex((l) => l.at === prompt.at && l.text === prompt.text);
    // The prompt appeared with the line it was queued behind, when that came just before it.
    const queuedBehind = lines[index - 1];
    const appeared =
      queuedBehind && prompt.at - queuedBehind.at < 0.3 ? queuedBehind.at : prompt.at;
    const promptSaid = await waitToHear(prompt.text, appeared - 0.5, `the prompt ${prompt.text}`);
    const promptDelay = promptSaid.start - appeared;
    figures.prompts.push(promptDelay);
    if (promptDelay > PROMPT_WITHIN_S) {
      // A question too long to be said by then (at 0.3 s a word, one of 14 words or more): the
      // prompt must follow its question and options at once, with nothing else queued between.
      const ownLines = lines.slice(0, index).filter((l) => l.at >= questionLine.at);
      const previous = session
        .speech()
        .filter((u) => u.start < promptSaid.start && !isKeyEcho(u))
        .at(-1);
      assert.ok(
        previous &&
          previous.end !== null &&
          promptSaid.start - previous.end <= 0.5 &&
          ownLines.some((l) => spoken(l.text) === spoken(previous.text)),
        `question ${question}: the prompt was said ${promptDelay.toFixed(2)} s after it ` +
          `appeared, held up by ${previous?.text}`,
      );
      figures.heldUp.push(`${wordCount(questionLine.text)} words`);
    }

    const record = bank.find((r) => r.question === questionLine.text);
    assert.ok(record, `the question said is one of the bank: ${questionLine.text}`);
    const typed = record.kind === 0;
    kinds.add(typed ? 'typed' : 'choice');
    // Right, then wrong, then right... within each kind.
    const kind = typed ? 'typed' : 'choice';
    asked[kind] = (asked[kind] ?? 0) + 1;
    const meantRight = asked[kind] % 2 === 1;
    let answerKey;
    let echoSaid = null;
    if (typed) {
      const text =
        meantRight && /^[A-Z ]+$/.test(record.answer) ? record.answer.toLowerCase() : 'zq zq';
      const typingAt = Date.now() / 1000;
      session.type(text);
      // The player pauses: the line is said back before Enter.
      echoSaid = await waitToHear(text, typingAt, `the typed answer ${text}`);
      const entry = await page.evaluate(() => document.getElementById('entry-line').textContent);
      assert.equal(entry, text, 'every typed key reached the game');
      answerKey = 'Return';
      await waitFor(() => heard(text, typingAt).end, 'the typed answer said to its end', 10000);
    } else {
      const letters = ['a', 'b', 'c'];
      answerKey = meantRight ? letters[record.kind - 1] : letters[record.kind % 3];
    }
    const keysBefore = (await pageKeys()).length;
    session.key(answerKey);
    const keyDown = await waitFor(
      async () => (await pageKeys()).slice(keysBefore)[0],
      'the answer key to reach the page',
      10000,
    );
    const verdict = await waitForLine(seen, (l) => l.kind === 'verdict', 'the verdict');
    const right = meantRight && (!typed || /^[A-Z ]+$/.test(record.answer));
    assert.equal(verdict.text, right ? 'Right' : 'Wrong', `question ${question}: the answer meant`);
    const verdictSaid = await waitToHear(verdict.text, keyDown.at, `the verdict ${verdict.text}`);
    const verdictDelay = verdictSaid.start - keyDown.at;
    figures.verdicts.push(verdictDelay);
    assert.ok(
      verdictDelay <= VERDICT_WITHIN_S,
      `question ${question}: the verdict was said ${verdictDelay.toFixed(2)} s after the key`,
    );
    if (echoSaid)
      assert.ok(echoSaid.start < verdictSaid.start, 'the answer said before the verdict');
    const score = await waitForLine(seen, (l) => l.kind === 'score', 'the score');
    assert.match(score.text, /^\d+ out of \d+, \d+ percent right$/);
    const scoreSaid = await waitToHear(score.text, verdictSaid.start, 'the score');

    // What Orca said from the question to the score.
    const said = session
      .speech()
      .filter((u) => u.start >= questionLine.at - 0.5 && u.start <= scoreSaid.start);
    figures.utterances += said.length;
    for (const u of said.filter((x) => x.start >= appeared)) {
      assert.ok(
        wordCount(u.text) <= LONGEST_UTTERANCE_WORDS,
        `question ${question}: ${wordCount(u.text)} words at once: ${u.text}`,
      );
    }
    const texts = said.filter((u) => !isKeyEcho(u)).map((u) => spoken(u.text));
    const twice = texts.filter((text, i) => texts.indexOf(text) !== i);
    assert.deepEqual(twice, [], `question ${question}: said twice`);
    assert.ok(heard(questionLine.text, questionLine.at - 0.5), 'the question was said');

    ++answered;
    seen = (await pageLines()).findIndex((l) => l.at === score.at && l.text === score.text) + 1;
  }
  assert.ok(answered >= QUESTIONS_AT_LEAST, `${answered} questions answered`);
  assert.deepEqual([...kinds].sort(), ['choice', 'typed'], 'questions of both kinds');
  const most = (list) => Math.max(...list).toFixed(2);
  console.log(
    `Orca figures: ${answered} questions; prompt said within ${most(figures.prompts)} s ` +
      `(each: ${figures.prompts.map((d) => d.toFixed(2)).join(', ')}); verdict within ` +
      `${most(figures.verdicts)} s (each: ${figures.verdicts.map((d) => d.toFixed(2)).join(', ')});` +
      ` ${figures.utterances} utterances while questions were asked and answered; prompts ` +
      `later than ${PROMPT_WITHIN_S} s, behind their own long question: ${figures.heldUp.length}` +
      (figures.heldUp.length ? ` (${figures.heldUp.join(', ')})` : ''),
  );
});

test('a button hands over its key and focus comes back to the field, named for what is awaited', async () => {
  const lines = await pageLines();
  const lastScore = lines.findLastIndex((l) => l.kind === 'score');
  const prompt = await waitForLine(lastScore + 1, (l) => l.kind === 'awaiting', 'a prompt');
  await waitToHear(prompt.text, prompt.at - 0.5, `the prompt ${prompt.text}`);
  const awaited = prompt.text;
  const focusedId = () => page.evaluate(() => document.activeElement.id);

  // Tab leaves the field for the buttons (Orca to browse mode); Help hands over F1.
  for (let i = 0; i < 10 && (await focusedId()) !== 'help'; ++i) session.key('Tab');
  assert.equal(await focusedId(), 'help');
  const pressedAt = Date.now() / 1000;
  session.key('Return');
  await waitFor(async () => (await focusedId()) === 'answer', 'focus back in the field', 10000);
  // Coming back, Orca says the field's name: what the game awaits, the prompt or, once the game
  // has taken the key, the help's "Press a key".
  await waitFor(
    () => [`${awaited} entry`, 'Press a key entry'].some((name) => heard(name, pressedAt)),
    `Orca to say the field named ${awaited} or Press a key`,
    SPEECH_WAIT_MS,
  );
  const help = await waitForLine(lastScore + 1, (l) => l.text === 'Hit a key to resume...', 'help');
  await waitToHear(help.text, pressedAt, 'the end of the help');

  // The keys reach the game again without a screen-reader command: a key resumes, and the next
  // question's answer is judged.
  const seen = (await pageLines()).length;
  session.key('space');
  const next = await waitForLine(seen, (l) => l.kind === 'awaiting', 'the next prompt');
  await waitToHear(next.text, next.at - 0.5, `the prompt ${next.text}`);
  if (next.text.startsWith('Type')) {
    const typingAt = Date.now() / 1000;
    session.type('zq');
    await waitFor(() => heard('zq', typingAt)?.end, 'the typed answer said back', SPEECH_WAIT_MS);
    session.key('Return');
  } else {
    session.key('a');
  }
  const verdict = await waitForLine(seen, (l) => l.kind === 'verdict', 'the verdict');
  await waitToHear(verdict.text, verdict.at - 0.5, `the verdict ${verdict.text}`);
});

// The next prompt after the first `seen` lines of the log, once Orca has said it.
async function nextPrompt(seen) {
  const prompt = await waitForLine(seen, (l) => l.kind === 'awaiting', 'a prompt');
  await waitToHear(prompt.text, prompt.at - 0.5, `the prompt ${prompt.text}`);
  return prompt;
}

// Answers the prompt (wrongly, as it may be) and waits for the score; the log's length before.
async function answerAndWait(prompt) {
  const seen = (await pageLines()).length;
  if (prompt.text.startsWith('Type')) {
    session.type('zq');
    session.key('Return');
  } else {
    session.key('a');
  }
  await waitForLine(seen, (l) => l.kind === 'score', 'the score');
  return seen;
}

test('where-am-I says the prompt; the caret keys review the answer; browse mode out and back', async () => {
  let seen = (await pageLines()).length;
  const asked = new Set();
  for (let question = 0; question < QUESTIONS_AT_MOST && asked.size < 2; ++question) {
    const prompt = await nextPrompt(seen);
    const typed = prompt.text.startsWith('Type');
    if (!asked.has(typed)) {
      asked.add(typed);
      // Where-am-I (the keypad's Enter) names the field for the prompt. Asked by a player come
      // back to the field (by Tab and Shift+Tab): once the caret has moved in the field, Orca's
      // where-am-I says nothing of a web page's text field (its prior place is the field itself).
      const focusedNow = () => page.evaluate(() => document.activeElement.id);
      session.key('Tab');
      await waitFor(async () => (await focusedNow()) !== 'answer', 'focus on a button', 10000);
      session.key('shift+Tab');
      await waitFor(async () => (await focusedNow()) === 'answer', 'focus back', 10000);
      await quiet(1);
      const askedAt = Date.now() / 1000;
      session.key('KP_Enter');
      const said = await waitFor(
        () => session.speech().find((u) => u.start >= askedAt && !isKeyEcho(u)),
        'where-am-I to say something',
        SPEECH_WAIT_MS,
      );
      await quiet(1);
      const whole = session
        .speech()
        .filter((u) => u.start >= said.start)
        .map((u) => u.text)
        .join(' ');
      console.log(`where-am-I said: ${whole}`);
      assert.ok(spoken(whole).includes(spoken(prompt.text)), `where-am-I said ${whole}`);
      if (typed) {
        // The caret keys move in the field, Orca reads what they pass, and the entry line
        // stays what was typed.
        const typingAt = Date.now() / 1000;
        session.type('abc');
        await waitFor(() => heard('abc', typingAt)?.end, 'the typed answer said', SPEECH_WAIT_MS);
        const reviewAt = Date.now() / 1000;
        session.key('Home');
        await waitToHear('a', reviewAt, 'the first character, at Home');
        session.key('Right', 'End', 'Left', 'Left');
        await waitToHear('b', reviewAt, 'a character passed by Left');
        const entry = await page.evaluate(() => document.getElementById('entry-line').textContent);
        assert.equal(entry, 'abc');
        const before = (await pageLines()).length;
        session.key('Return');
        const verdict = await waitForLine(before, (l) => l.kind === 'verdict', 'the verdict');
        assert.equal(verdict.text, 'Wrong'); // "abc" is no answer of the bank
        await waitForLine(before, (l) => l.kind === 'score', 'the score');
        seen = before;
        continue;
      }
    }
    seen = await answerAndWait(prompt);
  }
  assert.equal(asked.size, 2, 'where-am-I asked during both kinds of question');

  // Browse mode (Orca+A) and reading down the page move focus away from the field; a letter
  // typed there is not lost without a word, and Escape brings focus back, where keys reach the
  // game again.
  const prompt = await nextPrompt(seen);
  const focusedId = () => page.evaluate(() => document.activeElement.id);
  session.key('Insert+a');
  for (let i = 0; i < 30 && (await focusedId()) === 'answer'; ++i) session.key('Down');
  const away = await focusedId();
  assert.notEqual(away, 'answer', 'browse mode took focus away from the field');
  console.log(`browse mode moved focus to ${away || 'the page'}`);
  const typedAt = Date.now() / 1000;
  session.key('n');
  if (away) {
    await waitFor(
      () =>
        session.speech().find((u) => u.start >= typedAt && /did not reach the game/.test(u.text)),
      'the page to say the key did not reach the game',
      SPEECH_WAIT_MS,
    );
    session.key('Escape');
  }
  await waitFor(async () => (await focusedId()) === 'answer', 'focus back in the field', 10000);
  const before = (await pageLines()).length;
  if (prompt.text.startsWith('Type')) {
    session.type('zq');
    session.key('Return');
  } else {
    session.key('a');
  }
  const verdict = await waitForLine(before, (l) => l.kind === 'verdict', 'the verdict');
  await waitToHear(verdict.text, verdict.at - 0.5, `the verdict ${verdict.text}`);
});

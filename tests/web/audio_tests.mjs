// The page's sound in headless Chromium: what it hands Web Audio is the tune, note for note and to
// the sample, without a gap. Run alone: a gap is the page's thread answering the audio thread late,
// and on a machine busy with other browsers that measures the machine, not the page.
// Usage: node audio_tests.mjs DIST_DIR. Exits 77 (skipped) when the page is not built or the test
// driver is not installed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  awaitAnswer,
  openGame as openPage,
  servePage,
  skipUnlessReady,
  waitForText,
} from './browser.mjs';

const [dist] = process.argv.slice(2);
await skipUnlessReady(dist);

const session = servePage(dist);
const openGame = (options) => openPage(session, options);

// Records every buffer of samples the page posts to the audio worklet (the page's side of Web
// Audio), before it is transferred.
function recordAudio() {
  window.recordedAudio = [];
  const post = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function (message, ...rest) {
    if (message instanceof Int16Array) window.recordedAudio.push(Array.from(message));
    return post.call(this, message, ...rest);
  };
}

test('after the sound button the page hands Web Audio the tune, starting with C at 264 Hz', async () => {
  const { context, page, problems } = await openGame({ initScript: recordAudio });
  await waitForText(page, 'Press a key to continue...');
  await page.keyboard.press('Space');
  await awaitAnswer(page);
  await page.click('#sound');
  await page.waitForFunction(
    () => window.recordedAudio.flat().filter((s) => s !== 0).length > 24000,
    null,
    { timeout: 15000 },
  );
  const samples = await page.evaluate(() => window.recordedAudio.flat());
  const start = samples.findIndex((s) => s !== 0);
  // The first note: from its first sample to the first articulation gap (true silence).
  let end = start;
  let silentRun = 0;
  while (end < samples.length && silentRun < 48) {
    silentRun = samples[end] === 0 ? silentRun + 1 : 0;
    ++end;
  }
  const note = samples.slice(start, end - silentRun);
  let rising = 0;
  for (let i = 1; i < note.length; ++i) if (note[i - 1] <= 0 && note[i] > 0) ++rising;
  const frequency = (rising / note.length) * 48000;
  assert.ok(note.length > 2000, `the first note lasts ${note.length} samples`);
  assert.ok(Math.abs(frequency - 264) < 4, `the first note is ${frequency.toFixed(1)} Hz`);
  assert.deepEqual(problems, []);
  await context.close();
});

// The starts of the runs of at least `length` silent samples.
function silences(samples, length) {
  const starts = [];
  let run = 0;
  for (let i = 0; i < samples.length; ++i) {
    run = samples[i] === 0 ? run + 1 : 0;
    if (run === length) starts.push(i - length + 1);
  }
  return starts;
}

// Counts the gaps the speaker's worklet reports (samples that ran out while it played).
function countGaps() {
  window.gaps = 0;
  const Node = window.AudioWorkletNode;
  window.AudioWorkletNode = class extends Node {
    constructor(...options) {
      super(...options);
      this.port.addEventListener('message', (event) => {
        if (event.data === 'underrun') window.gaps += 1;
      });
    }
  };
}

test('a whole pass of the tune in the page lasts what the game says, to the sample, without a gap', async () => {
  const { context, page, problems } = await openGame({
    initScript: `(${recordAudio})(); (${countGaps})();`,
  });
  await waitForText(page, 'Press a key to continue...');
  await page.keyboard.press('Space');
  await awaitAnswer(page);
  await page.click('#sound');
  // Each pass holds four quarter rests, a second of silence each; the first rest of the second
  // pass comes one pass after the first rest of the first.
  const rest = 24000;
  await page.waitForFunction(
    (length) => {
      let run = 0;
      let count = 0;
      for (const chunk of window.recordedAudio) {
        for (const sample of chunk) {
          run = sample === 0 ? run + 1 : 0;
          if (run === length) ++count;
        }
      }
      return count >= 5;
    },
    rest,
    { timeout: 40000, polling: 500 },
  );
  const starts = silences(await page.evaluate(() => window.recordedAudio.flat()), rest);
  // 32 sixteenth notes of 145 music units and 4 quarter rests of 582 at tempo 60: 6968 units of
  // 2048 timer cycles at 1193182 Hz, 574080.3 samples at 48 kHz.
  assert.ok(Math.abs(starts[4] - starts[0] - 574080) <= 1, `a pass is ${starts[4] - starts[0]}`);
  assert.equal(await page.evaluate(() => window.gaps), 0, 'gaps in the sound');
  assert.deepEqual(problems, []);
  await context.close();
});

// The speaker's worklet outside a browser: its processor driven quantum by quantum, with the audio
// thread's globals stood in for, to check what it plays and when it says it has drained.
// Usage: node worklet_tests.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const QUANTUM = 128;
let Processor = null;
globalThis.AudioWorkletProcessor = class {
  constructor() {
    this.port = {
      onmessage: null,
      sent: [],
      postMessage: (message) => this.port.sent.push(message),
    };
  }
};
globalThis.registerProcessor = (name, processor) => {
  Processor = processor;
};
const here = path.dirname(fileURLToPath(import.meta.url));
await import(path.join(here, '../../src/runtime/web/speaker-worklet.js'));

// A processor that has been told to play and has had its first requests answered by `chunks`.
function playing(...chunks) {
  const processor = new Processor();
  const send = (data) => processor.port.onmessage({ data });
  send('play');
  for (const chunk of chunks) send(Int16Array.from(chunk));
  return { processor, send };
}

// Runs quanta until the processor says 'drained' (at most `limit`); returns what it played.
function playUntilDrained(processor, limit = 100) {
  const played = [];
  for (let i = 0; i < limit && !processor.port.sent.includes('drained'); ++i) {
    const out = new Float32Array(QUANTUM);
    processor.process([], [[out]]);
    played.push(...out);
  }
  assert.ok(processor.port.sent.includes('drained'), 'drained');
  return played;
}

const sound = (frames, level = 1000) => new Array(frames).fill(level);
const silence = (frames) => new Array(frames).fill(0);

test('on drain the silence it holds after the last sound is dropped, not played out', () => {
  const { processor, send } = playing([...sound(100), ...silence(156)], silence(4096));
  send('drain');
  const played = playUntilDrained(processor);
  assert.equal(played.length, 2 * QUANTUM);
  assert.equal(played.filter((s) => s !== 0).length, 100);
});

test('silence before a sound is kept: a rest inside the music still lasts', () => {
  const { processor, send } = playing(silence(300), sound(50));
  send('drain');
  const played = playUntilDrained(processor);
  assert.equal(
    played.findIndex((s) => s !== 0),
    300,
  );
  assert.equal(played.filter((s) => s !== 0).length, 50);
});

test('a sound after the music has gone quiet is heard in the next quantum', () => {
  const { processor, send } = playing(silence(48000));
  processor.process([], [[new Float32Array(QUANTUM)]]);
  send('drain');
  send('play');
  send(Int16Array.from(sound(QUANTUM)));
  const out = new Float32Array(QUANTUM);
  processor.process([], [[out]]);
  assert.ok(out.every((s) => s !== 0));
});

// The lengths of the requests it sends while it plays `quanta` quanta.
function requestsOver(processor, quanta) {
  const from = processor.port.sent.length;
  for (let i = 0; i < quanta; ++i) processor.process([], [[new Float32Array(QUANTUM)]]);
  return processor.port.sent
    .slice(from)
    .filter((message) => message instanceof Int16Array)
    .map((request) => request.length);
}

test('short requests only to start from nothing, not where the next pass follows a drained one', () => {
  // From nothing: two short requests (256 ms each), then a second at a time.
  const { processor, send } = playing();
  assert.deepEqual(requestsOver(processor, 2), [12288, 12288]);
  send(Int16Array.from(sound(12288)));
  send(Int16Array.from(sound(12288)));
  assert.deepEqual(requestsOver(processor, 100), [48000]);
  // The pass ran dry and the game queued the next at once: drain and play while it still holds
  // sound. It goes on a second at a time.
  send(Int16Array.from(sound(48000)));
  send('drain');
  send('play');
  assert.deepEqual(requestsOver(processor, 400), [48000]);
  // Once it has played all it held, a play starts from nothing again.
  send(Int16Array.from(silence(48000)));
  send('drain');
  playUntilDrained(processor, 1000);
  send('play');
  assert.deepEqual(requestsOver(processor, 2), [12288, 12288]);
});

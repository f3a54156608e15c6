// Figures of the page in headless Chromium, served from 127.0.0.1: time from navigation to the
// title's first frame, the main thread's CPU while the title waits for a key, and the download
// size of the module. Usage: node bench/web_figures.mjs build-web/dist  (after `make web`)
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve, launch, waitForText } from '../tests/web/browser.mjs';

const dist = process.argv[2] || 'build-web/dist';
const LOADS = 10;
const IDLE_SECONDS = 10;

const server = await serve(dist);
const browser = await launch();

const firstFrames = [];
for (let i = 0; i < LOADS; ++i) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => performance.getEntriesByName('quelb-first-frame').length > 0);
  firstFrames.push(
    await page.evaluate(() => performance.getEntriesByName('quelb-first-frame')[0].startTime),
  );
  await context.close();
}
firstFrames.sort((a, b) => a - b);

const context = await browser.newContext();
const page = await context.newPage();
await page.goto(server.url);
await waitForText(page, 'Press a key to continue...', 20000);
await page.waitForTimeout(1000);
const cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');
const taskSeconds = async () =>
  (await cdp.send('Performance.getMetrics')).metrics.find(
    (metric) => metric.name === 'TaskDuration',
  ).value;
const before = await taskSeconds();
await page.waitForTimeout(IDLE_SECONDS * 1000);
const idle = (await taskSeconds()) - before;
await context.close();
await browser.close();
await server.close();

const median = firstFrames[Math.floor(firstFrames.length / 2)];
console.log(
  `first frame after navigation: median ${median.toFixed(0)} ms, ` +
    `max ${firstFrames.at(-1).toFixed(0)} ms over ${LOADS} loads (goal <= 300 ms)`,
);
console.log(
  `main-thread CPU while the title waits: ${((idle / IDLE_SECONDS) * 100).toFixed(2)} % ` +
    `of a core (task duration ${(idle * 1000).toFixed(0)} ms over ${IDLE_SECONDS} s; ` +
    'goal <= 1 %)',
);
let moduleBytes = 0;
let moduleGzip = 0;
let allBytes = 0;
let allGzip = 0;
for (const name of readdirSync(dist)) {
  const bytes = readFileSync(path.join(dist, name));
  const gzip = gzipSync(bytes, { level: 9 }).length;
  allBytes += bytes.length;
  allGzip += gzip;
  if (name === 'quelb.wasm' || name === 'quelb.js') {
    moduleBytes += bytes.length;
    moduleGzip += gzip;
  }
}
const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
console.log(
  `quelb.wasm + quelb.js: ${kib(moduleBytes)} (${kib(moduleGzip)} gzipped; goal <= 1 MB); ` +
    `the whole folder: ${kib(allBytes)} (${kib(allGzip)} gzipped)`,
);

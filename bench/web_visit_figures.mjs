// Figures of a visit to the page in headless Chromium, served from 127.0.0.1:
//   load    navigation to the title's first frame, on a first visit and on a visit served by the
//           service worker's cache (median of 10 fresh profiles each)
//   bytes   what a first visit fetches from the server (the page's load and the service worker's
//           copy of the build), and what a second visit fetches
//   typing  the main thread's CPU while a typed answer is awaited with the text field focused
//           (the median of windows one after another)
// Usage: node bench/web_visit_figures.mjs build-web/dist  (after `make web`)
import { serve, launch, waitForText } from '../tests/web/browser.mjs';

const dist = process.argv[2] || 'build-web/dist';
const VISITS = 10;
const TYPING_SECONDS = 20;
const TYPING_WINDOWS = 5;

let bytes = 0;
const server = await serve(dist, (name, size) => {
  bytes += size;
});
const browser = await launch();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const firstFrameTime = (page) =>
  page
    .waitForFunction(() => performance.getEntriesByName('quelb-first-frame').length > 0, null, {
      timeout: 30000,
    })
    .then(() =>
      page.evaluate(() => performance.getEntriesByName('quelb-first-frame')[0].startTime),
    );
const controlled = (page) =>
  page.waitForFunction(() => navigator.serviceWorker?.controller, null, { timeout: 30000 });

const first = [];
const cached = [];
const firstBytes = [];
const secondBytes = [];
for (let i = 0; i < VISITS; ++i) {
  const context = await browser.newContext();
  const page = await context.newPage();
  bytes = 0;
  await page.goto(server.url);
  first.push(await firstFrameTime(page));
  // A page without a service worker (an earlier build) registers none.
  const installing = await page.evaluate(async () => {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    return (await navigator.serviceWorker.getRegistration()) !== undefined;
  });
  if (installing) await controlled(page);
  await waitForText(page, 'Press a key to continue...', 30000);
  await page.waitForTimeout(500);
  firstBytes.push(bytes);
  bytes = 0;
  await page.goto(server.url);
  cached.push(await firstFrameTime(page));
  await waitForText(page, 'Press a key to continue...', 30000);
  await page.waitForTimeout(500);
  secondBytes.push(bytes);
  await context.close();
}
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
console.log(
  `load: navigation to the title's first frame, median of ${VISITS}: first visit ` +
    `${median(first).toFixed(0)} ms, next visit ${median(cached).toFixed(0)} ms`,
);
console.log(
  `bytes: fetched from the server by a first visit ${kib(median(firstBytes))}, by the next ` +
    `visit ${kib(median(secondBytes))}`,
);

// A typed answer awaited: choices are answered (A) until a question asks for typing.
const context = await browser.newContext();
const page = await context.newPage();
await page.goto(server.url);
await waitForText(page, 'Press a key to continue...', 30000);
await page.keyboard.press('Space');
for (let i = 0; i < 40; ++i) {
  await page.waitForFunction(
    () => {
      const text = document.getElementById('screen-text').textContent;
      return text.includes('\u00AB') || /^\s*C {2}\S/m.test(text);
    },
    null,
    { timeout: 30000 },
  );
  if ((await page.locator('#screen-text').textContent()).includes('\u00AB')) break;
  await page.waitForTimeout(300);
  await page.keyboard.press('KeyA');
  await page.waitForFunction(
    () => !/^\s*C {2}\S/m.test(document.getElementById('screen-text').textContent),
    null,
    { timeout: 30000 },
  );
}
const field = await page.evaluate(
  () => document.activeElement?.id || document.activeElement?.tagName,
);
const cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');
await page.waitForTimeout(2000);
const taskSeconds = async () =>
  (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
// About half a minute after its load the page has one collection of its heap (V8's memory
// reducer, some 15 ms), which falls into one window or two: the figure is the windows' median.
const windows = [];
let before = await taskSeconds();
for (let i = 0; i < TYPING_WINDOWS; ++i) {
  await page.waitForTimeout(TYPING_SECONDS * 1000);
  const after = await taskSeconds();
  windows.push(((after - before) / TYPING_SECONDS) * 100);
  before = after;
}
console.log(
  `typing: main-thread CPU while a typed answer is awaited (focus on ${field}), median of ` +
    `${TYPING_WINDOWS} windows of ${TYPING_SECONDS} s: ${median(windows).toFixed(4)} % of a core ` +
    `(highest ${Math.max(...windows).toFixed(4)} %)`,
);
await context.close();
await browser.close();
await server.close();

// Figures of the page in headless Chromium, served from 127.0.0.1, each beside the same figure of a
// floor page that does the least possible (bench/web_floors/), measured in the same run:
//   load   navigation to the first lit frame (the title's), interleaved with the controls floor
//          (the page's own HTML and style, a one-frame wasm), the module floor (the same, with the
//          game's own module streamed, compiled and instantiated but not run) and the one-canvas floor
//   tasks  the main thread's longest tasks from navigation to the title's prompt at 4x CPU slowdown
//   idle   the main thread's CPU while the title waits for a key (the floor: its canvas, drawn),
//          and how often the page's own code runs meanwhile
//   tune   the main thread's CPU while a question waits with the tune on, focus in the text field
//          and nothing focused (the floor: an oscillator)
//   size   the download: the module, its JavaScript, the page's own files
// Usage: node bench/web_figures.mjs build-web/dist [load tasks idle tune size]  (after `make web`)
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serve, launch, waitForText } from '../tests/web/browser.mjs';

const dist = process.argv[2] || 'build-web/dist';
const chosen = new Set(process.argv.slice(3));
const wanted = (name) => chosen.size === 0 || chosen.has(name);
const LOADS = 30;
const IDLE_SECONDS = Number(process.env.IDLE_SECONDS || 30);
const TUNE_SECONDS = 20;
const WINDOWS = 5; // of the idle and tune figures
const WAKE_SECONDS = 10;
const THROTTLE = 4;

const floors = path.join(path.dirname(fileURLToPath(import.meta.url)), 'web_floors');
const server = await serve(dist);
const floorServer = await serve(floors);
// The controls and module floors, which the web build writes from the built page
// (bench/web_floors/).
const builtFloor = async (name) => {
  const folder = path.join(dist, '..', 'floors', name);
  return existsSync(folder) ? serve(folder) : null;
};
const controlsServer = await builtFloor('controls');
const moduleServer = await builtFloor('module');
const browser = await launch();

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(0)} ms`;
const percent = (value) => `${value.toFixed(4)} %`;

// A fresh page at `url`; `ready` says when it has shown what the figure starts from.
async function open(url, ready, { throttle = 1 } = {}) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (throttle !== 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  return {
    context,
    page,
    cdp,
    go: async () => {
      await page.goto(url);
      await ready(page);
    },
  };
}
const firstFrame = (page) =>
  page.waitForFunction(() => performance.getEntriesByName('quelb-first-frame').length > 0, null, {
    timeout: 30000,
  });
const titlePrompt = (page) => waitForText(page, 'Press a key to continue...', 30000);

// Navigation to the first lit frame, marked after the animation frame that shows it, in `LOADS`
// rounds of one load each of the page and its floors. Nothing of the driver's runs in the page
// while it loads: Playwright's own waits would first put its script into the page, a task of 10 ms
// or more that lands inside a load that is still running (the page's) and after one that is over
// (a floor's). One small expression, sent once the navigation has committed, waits for the mark.
const LIT_FRAME_TIME = `new Promise((resolve) => {
  const name = 'quelb-first-lit-frame';
  const seen = performance.getEntriesByName(name)[0];
  if (seen) {
    resolve(seen.startTime);
    return;
  }
  new PerformanceObserver((list, observer) => {
    const entry = list.getEntriesByName(name)[0];
    if (!entry) return;
    observer.disconnect();
    resolve(entry.startTime);
  }).observe({ type: 'mark' });
})`;

async function litFrameTime(url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(url, { waitUntil: 'commit' });
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', {
    expression: LIT_FRAME_TIME,
    awaitPromise: true,
    returnByValue: true,
  });
  await context.close();
  if (exceptionDetails) throw new Error(`${url}: ${exceptionDetails.text}`);
  return result.value;
}

async function loadFigure() {
  const pages = [
    ['page', server.url],
    ['controls', controlsServer?.url],
    ['module', moduleServer?.url],
    ['canvas', floorServer.url],
  ].filter(([, url]) => url);
  const times = Object.fromEntries(pages.map(([name]) => [name, []]));
  for (let i = 0; i < LOADS; ++i) {
    for (const [name, url] of pages) {
      times[name].push(await litFrameTime(url));
    }
  }
  const page = median(times.page);
  const say = (name) => `${ms(median(times[name]))} (max ${ms(Math.max(...times[name]))})`;
  const ratio = (name, goal) =>
    `${(page / median(times[name])).toFixed(2)}x the ${name} floor` +
    (goal ? ` (goal <= ${goal}x)` : ' (no goal: what the page adds to loading its module)');
  const built = (name) =>
    times[name]
      ? `${name} floor ${say(name)}, `
      : `no ${name} floor (build it with \`make web\`), `;
  console.log(
    `load: navigation to the first lit frame, after its animation frame, median of ${LOADS} ` +
      `interleaved loads: page ${say('page')}, ${built('controls')}${built('module')}` +
      `one-canvas floor ${say('canvas')}: ` +
      [
        times.controls ? ratio('controls', 1.2) : null,
        ratio('canvas', 2),
        times.module ? ratio('module') : null,
      ]
        .filter(Boolean)
        .join(', '),
  );
}

// The renderer main thread's tasks (RunTask) from navigation until `ready`, at `THROTTLE`x.
async function mainThreadTasks(url, ready) {
  const { context, page, go } = await open(url, ready, { throttle: THROTTLE });
  await browser.startTracing(page, {
    categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'],
  });
  await go();
  await page.waitForTimeout(500);
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  await context.close();
  const main = events.filter((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  const threads = new Set(main.map((e) => `${e.pid}:${e.tid}`));
  const durations = events
    .filter((e) => e.name === 'RunTask' && e.ph === 'X' && threads.has(`${e.pid}:${e.tid}`))
    .map((e) => e.dur / 1000);
  return {
    longest: Math.max(...durations),
    over50: durations.filter((d) => d > 50).length,
    blocking: durations.reduce((sum, d) => sum + Math.max(0, d - 50), 0),
  };
}

async function tasksFigure() {
  const runs = { page: [], floor: [] };
  for (let i = 0; i < 3; ++i) {
    runs.page.push(await mainThreadTasks(server.url, titlePrompt));
    runs.floor.push(await mainThreadTasks(floorServer.url, firstFrame));
  }
  const say = (list) =>
    `longest ${ms(median(list.map((r) => r.longest)))}, ` +
    `${median(list.map((r) => r.over50))} over 50 ms, blocking ${ms(median(list.map((r) => r.blocking)))}`;
  console.log(
    `tasks at ${THROTTLE}x CPU slowdown, navigation to the title's prompt (median of 3): ` +
      `page ${say(runs.page)}; floor ${say(runs.floor)} (goal: none over 50 ms)`,
  );
}

// The main thread's task time on each of the pages at once, as % of a core, in `count` windows
// of `seconds` one after another: a list of the windows' figures for each page. About half a
// minute after its load every page has one collection of its heap (V8's memory reducer, some
// 15 ms, the floors' too), which falls into one window or two; the figures are the windows'
// median, the highest beside it.
async function cpuWindows(seconds, count, pages) {
  const taskSeconds = async (cdp) =>
    (await cdp.send('Performance.getMetrics')).metrics.find(
      (metric) => metric.name === 'TaskDuration',
    ).value;
  for (const p of pages) await p.cdp.send('Performance.enable');
  const windows = pages.map(() => []);
  let before = await Promise.all(pages.map((p) => taskSeconds(p.cdp)));
  for (let i = 0; i < count; ++i) {
    await pages[0].page.waitForTimeout(seconds * 1000);
    const after = await Promise.all(pages.map((p) => taskSeconds(p.cdp)));
    after.forEach((value, page) => windows[page].push(((value - before[page]) / seconds) * 100));
    before = after;
  }
  return windows;
}
const windowsFigure = (list) => `${percent(median(list))} (highest ${percent(Math.max(...list))})`;

// The page twice: as it is, focus in its text field (where main.js puts it, and where it stays
// in every wait), and with nothing focused.
async function idleFigure() {
  const page = await open(server.url, titlePrompt);
  const unfocused = await open(server.url, titlePrompt);
  const floor = await open(floorServer.url, firstFrame);
  await Promise.all([page.go(), unfocused.go(), floor.go()]);
  await unfocused.page.evaluate(() => document.activeElement.blur());
  const focus = await page.page.evaluate(() => {
    const element = document.activeElement;
    return element.id ? `#${element.id}` : element.tagName;
  });
  await page.page.waitForTimeout(1000);
  const [pageCpu, unfocusedCpu, floorCpu] = await cpuWindows(IDLE_SECONDS, WINDOWS, [
    page,
    unfocused,
    floor,
  ]);
  console.log(
    `idle: main-thread CPU while the title waits for a key, median of ${WINDOWS} windows of ` +
      `${IDLE_SECONDS} s: page (focus in ${focus}) ${windowsFigure(pageCpu)} of a core (nothing ` +
      `focused: ${windowsFigure(unfocusedCpu)}), floor ${windowsFigure(floorCpu)} (goal <= 0.005 %)`,
  );
  // Tracing sees every page of the browser: one page at a time.
  await unfocused.context.close();
  await floor.context.close();
  const pageWakes = await wakeUps(page.page);
  await page.context.close();
  const floorAgain = await open(floorServer.url, firstFrame);
  await floorAgain.go();
  await floorAgain.page.waitForTimeout(1000);
  const floorWakes = await wakeUps(floorAgain.page);
  await floorAgain.context.close();
  console.log(
    `idle: entries of the page's own code (timers fired, functions called, frames, events) and ` +
      `frames committed while the title waits, ${WAKE_SECONDS} s: page (focus in ${focus}) ` +
      `${pageWakes.own} and ${pageWakes.commits}, floor ${floorWakes.own} and ` +
      `${floorWakes.commits} (goal: 0 and 0)`,
  );
}

// How often the page's main thread runs its own JavaScript (a timer, a message, an animation
// frame, an event) over WAKE_SECONDS, and how many frames it commits (a blinking caret's, too).
async function wakeUps(page) {
  await browser.startTracing(page, {
    categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'],
  });
  await page.waitForTimeout(WAKE_SECONDS * 1000);
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  const main = events.filter((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  const threads = new Set(main.map((e) => `${e.pid}:${e.tid}`));
  const onMain = events.filter((e) => threads.has(`${e.pid}:${e.tid}`));
  const own = ['TimerFire', 'FunctionCall', 'FireAnimationFrame', 'EventDispatch'];
  return {
    own: onMain.filter((e) => own.includes(e.name)).length,
    commits: onMain.filter((e) => e.name === 'Commit').length,
  };
}

// The page twice with the tune on, focus in its text field and nothing focused, beside the floor,
// all three loaded together and measured over the same windows (the heap's collection after the
// load falls into one of them whichever the page's focus).
async function tuneFigure() {
  const focused = await open(server.url, titlePrompt);
  const unfocused = await open(server.url, titlePrompt);
  const floor = await open(`${floorServer.url}tone.html`, () => {});
  await Promise.all([focused.go(), unfocused.go(), floor.go()]);
  for (const { page } of [focused, unfocused]) {
    await page.keyboard.press('Space');
    await page.waitForFunction(
      () => /Number correct/.test(document.getElementById('screen-text').textContent),
      null,
      { timeout: 20000 },
    );
    await page.click('#sound');
    await waitForText(page, 'SOUND ON');
  }
  await unfocused.page.evaluate(() => document.activeElement.blur());
  await floor.page.keyboard.press('Space');
  await floor.page.waitForFunction(() => performance.getEntriesByName('floor-sounding').length);
  await focused.page.waitForTimeout(5000); // the question typed out, the sound notice gone
  const focus = await Promise.all(
    [focused, unfocused].map(({ page }) =>
      page.evaluate(() => {
        const element = document.activeElement;
        return element.id ? `#${element.id}` : element.tagName;
      }),
    ),
  );
  const [focusedCpu, unfocusedCpu, floorCpu] = await cpuWindows(TUNE_SECONDS, WINDOWS, [
    focused,
    unfocused,
    floor,
  ]);
  console.log(
    `tune: main-thread CPU while a question waits with the tune on, median of ${WINDOWS} ` +
      `windows of ${TUNE_SECONDS} s: page (focus in ${focus[0]}) ${windowsFigure(focusedCpu)} of ` +
      `a core, page (focus in ${focus[1]}: nothing focused) ${windowsFigure(unfocusedCpu)}, ` +
      `one-oscillator floor ${windowsFigure(floorCpu)} (goal <= 0.08 %)`,
  );
  for (const { context } of [focused, unfocused, floor]) await context.close();
}

function sizeFigure() {
  const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
  const sizes = {};
  // The files the page loads at start; of packs/ (the shelf) only shelf.json, a few hundred bytes,
  // is fetched then, and a pack when it is chosen.
  for (const entry of readdirSync(dist, { withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const name = entry.name;
    const bytes = readFileSync(path.join(dist, name));
    sizes[name] = { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  }
  const sum = (names, key) => names.reduce((total, name) => total + sizes[name][key], 0);
  const own = Object.keys(sizes).filter((name) => !name.startsWith('quelb.'));
  const floor = readFileSync(path.join(floors, 'index.html'));
  console.log(
    `size: quelb.wasm ${kib(sizes['quelb.wasm'].raw)} (${kib(sizes['quelb.wasm'].gzip)} ` +
      `gzipped), quelb.js ${kib(sizes['quelb.js'].raw)} (${kib(sizes['quelb.js'].gzip)}), ` +
      `the page's own files ${kib(sum(own, 'raw'))} (${kib(sum(own, 'gzip'))}); ` +
      `one-canvas floor ${kib(floor.length)} (goal: module <= 1 MB)`,
  );
}

if (wanted('load')) await loadFigure();
if (wanted('tasks')) await tasksFigure();
if (wanted('idle')) await idleFigure();
if (wanted('tune')) await tuneFigure();
if (wanted('size')) sizeFigure();
await browser.close();
await server.close();
await floorServer.close();
await controlsServer?.close();
await moduleServer?.close();

// Shared by the browser tests and the figures: serves the built page folder on 127.0.0.1 and
// starts the system's Chromium headless through playwright-core (which never downloads a browser).
// playwright-core is imported only when a browser is launched, so a test can first say it is
// skipped when the driver is not installed.
import { after, before } from 'node:test';
import { createServer } from 'node:http';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The page's modules as they stand in the source tree, served under /src/ beside the built page
// (which holds them bundled only), for a test or figure that calls one of them in the page:
// import('./src/programs/web/page/pack_link.js'). A module the build writes (game_facts.js) is
// served from its folder beside the page's, page/.
export const SOURCE_MODULES = '/src/';
const sourceRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// What a static host sends compressed to a browser that takes gzip: the page's text and its module.
const COMPRESSED = new Set(['.html', '.css', '.js', '.wasm', '.json', '.webmanifest', '.txt']);

// A static server of `folder`, bound to 127.0.0.1 on a free port. Resolves to { url, close }.
// As a real host does, it answers from memory (a file is read again once it has changed) and
// sends text and the module gzipped where the request accepts that. `served(name, bytes)` hears
// of every file sent, with its size as a file; `answers(request, response)` may answer a request
// itself (a test's own addresses), returning true when it has. Addresses under SOURCE_MODULES are
// the source tree's scripts.
export function serve(folder, served = () => {}, answers = () => false) {
  const built = path.resolve(folder);
  const files = new Map(); // path -> { modified, size, body, gzipped }
  const load = (file) => {
    const { mtimeMs, size } = statSync(file);
    let entry = files.get(file);
    if (entry?.modified !== mtimeMs || entry.size !== size) {
      entry = { modified: mtimeMs, size, body: readFileSync(file), gzipped: null };
      files.set(file, entry);
    }
    return entry;
  };
  const server = createServer((request, response) => {
    if (answers(request, response)) return;
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const fromSource = name.startsWith(SOURCE_MODULES) && name.endsWith('.js');
    const root = fromSource ? sourceRoot : built;
    let file = path.join(root, name.endsWith('/') ? `${name}index.html` : name);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (fromSource && !existsSync(file)) file = path.join(built, '..', 'page', path.basename(file));
    let entry;
    try {
      entry = load(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    };
    let sent = entry.body;
    if (COMPRESSED.has(path.extname(file))) {
      headers.Vary = 'Accept-Encoding';
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        entry.gzipped ??= gzipSync(entry.body);
        sent = entry.gzipped;
        headers['Content-Encoding'] = 'gzip';
      }
    }
    headers['Content-Length'] = sent.length;
    response.writeHead(200, headers);
    response.end(sent);
    served(name, entry.body.length);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        // Kept-alive connections too: once closed, the page's network to it is gone.
        close: () =>
          new Promise((done) => {
            server.close(done);
            server.closeAllConnections();
          }),
      });
    });
  });
}

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`])
        .toString()
        .trim();
    } catch {
      // try the next name
    }
  }
  return null;
}

// Headless Chromium; playwright gives each launch a fresh temporary profile.
// `profile`: a folder for a lasting profile, as a browser's user has (resolves to its context);
// else a browser whose contexts are fresh and off the record.
export async function launch(profile) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no chromium on PATH');
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const { chromium } = await import('playwright-core');
  if (profile) {
    return chromium.launchPersistentContext(profile, { executablePath, args, headless: true });
  }
  return chromium.launch({ executablePath, args, headless: true });
}

// A copy of the built page in a folder of its own, served (serve), for a test that changes the
// page as a new build would. Resolves to { folder, server, close }; close stops the server and
// removes the copy.
export async function serveCopy(dist) {
  const folder = mkdtempSync(path.join(tmpdir(), 'quelb-build-'));
  cpSync(dist, folder, { recursive: true });
  const server = await serve(folder);
  const close = async () => {
    await server.close();
    rmSync(folder, { recursive: true, force: true });
  };
  return { folder, server, close };
}

// For the figure scripts: `dist` served, a browser started and one page on the title screen.
// Resolves to { server, browser, page, close }.
export async function openTitle(dist) {
  const server = await serve(dist);
  const browser = await launch();
  const page = await browser.newPage();
  await page.goto(server.url);
  await waitForText(page, 'Press a key to continue...', 20000);
  const close = async () => {
    await browser.close();
    await server.close();
  };
  return { server, browser, page, close };
}

// Skips (see skip) unless `dist` holds a built page and the test driver is installed. `load`
// finds whatever else the test needs from the driver's packages; its result is returned.
export async function skipUnlessReady(dist, load = () => undefined) {
  if (!dist || !existsSync(path.join(dist, 'quelb.wasm'))) {
    skip(`no built page in ${dist} (make web)`);
  }
  try {
    await import('playwright-core');
    return await load();
  } catch (error) {
    skip(`no test driver (cd tests/web && npm ci): ${error.message}`);
  }
}

// Exits 77 (skipped), saying why; under CI, where `make test` has installed and built everything
// the browser tests need, a test that cannot run fails instead of passing unseen.
export function skip(why) {
  if (process.env.CI === 'true') {
    console.log(`failed: under CI every browser test must run, but ${why}`);
    process.exit(1);
  }
  console.log(`skipped: ${why}`);
  process.exit(77);
}

// The page served and a browser started before a test file's tests, both stopped after them.
// `setUp` runs first, for what else the tests need; `answers` is serve's. The fields are filled
// in by `before`.
export function servePage(dist, setUp = () => {}, answers = undefined) {
  const session = { server: null, browser: null };
  before(async () => {
    await setUp();
    session.server = await serve(dist, undefined, answers);
    session.browser = await launch();
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  return session;
}

// A fresh page on the game, with its console errors and warnings, its uncaught errors and every
// request it makes collected. `initScript` runs in the page before its own scripts; `prepare`
// runs once the page exists, before it loads, and what it resolves to is returned alongside.
// `device` gives the context's options (a phone's viewport, touch, pixel ratio).
export async function openGame(
  session,
  { initScript, prepare, device = { viewport: { width: 1400, height: 1100 } } } = {},
) {
  const context = await session.browser.newContext(device);
  const page = await context.newPage();
  const problems = [];
  const requests = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') {
      problems.push(`${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('request', (request) => requests.push(request.url()));
  if (initScript) await page.addInitScript(initScript);
  const extra = prepare ? await prepare(context, page) : {};
  await page.goto(session.server.url);
  return { context, page, problems, requests, ...extra };
}

export const screenText = (page) => page.locator('#screen-text').textContent();
// The id of the page's focused element.
export const focusedId = (page) => page.evaluate(() => document.activeElement.id);

// Waits until the screen shows `text` (a string, or a RegExp).
export async function waitForText(page, text, timeout = 15000) {
  const pattern =
    text instanceof RegExp ? text : new RegExp(text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'));
  try {
    await page.waitForFunction(
      ([source, flags]) =>
        new RegExp(source, flags).test(document.getElementById('screen-text').textContent),
      [pattern.source, pattern.flags],
      { timeout },
    );
  } catch {
    throw new Error(`the screen never showed ${pattern}; it shows:\n${await screenText(page)}`);
  }
}

// The score line's "out of" count.
export async function answered(page) {
  const match = (await screenText(page)).match(/Number correct:\s*(\d+)\s*out of\s*(\d+)/);
  return match ? Number(match[2]) : -1;
}

// Waits until the question on screen awaits its answer (its options or its entry line shown, and
// nothing changing for a second); resolves to the letters of the options, or [] for a typed answer.
export async function awaitAnswer(page) {
  try {
    await page.waitForFunction(
      () => {
        const text = document.getElementById('screen-text').textContent;
        const now = performance.now();
        if (text !== window.lastText) {
          window.lastText = text;
          window.lastChange = now;
          return false;
        }
        const ready = /^\s*A {2}\S/m.test(text) || text.includes('\u00AB');
        return ready && now - window.lastChange > 1000; // the options come 0.75 s apart
      },
      null,
      { timeout: 30000, polling: 50 },
    );
  } catch (error) {
    throw new Error(`no answer awaited; the screen shows:\n${await screenText(page)}`);
  }
  const text = await screenText(page);
  if (text.includes('\u00AB')) return [];
  return ['A', 'B', 'C'].filter((letter) => new RegExp(`^\\s*${letter} {2}\\S`, 'm').test(text));
}

// After an answer or the help: waits for the next question's blank answer area, then for its
// answer to be awaited.
export async function awaitNextAnswer(page) {
  await page.waitForFunction(
    () => {
      const text = document.getElementById('screen-text').textContent;
      return !/^\s*A {2}\S/m.test(text) && !text.includes('\u00AB') && !text.includes('Hit a key');
    },
    null,
    { timeout: 20000, polling: 20 },
  );
  return awaitAnswer(page);
}

// Waits until the score line counts `count` answered questions.
export async function waitForAnswered(page, count, timeout = 20000) {
  await waitForText(page, new RegExp(`out of\\s*${count}\\b`), timeout);
}

// Chooses option `letter`. A key pressed while the options still appear is thrown away: on a slow
// machine the last may come late, so the key is pressed again until the unchosen options go.
// `shown` is how many option lines may stay (2 when the right answer is shown after a wrong one).
export async function choose(page, letter, shown = 1) {
  for (let attempt = 0; ; ++attempt) {
    await page.keyboard.press(`Key${letter}`);
    try {
      await page.waitForFunction(
        (shown) =>
          document
            .getElementById('screen-text')
            .textContent.split('\n')
            .filter((line) => /^\s*[ABC] {2}\S/.test(line)).length <= shown,
        shown,
        { timeout: 1500, polling: 20 },
      );
      return;
    } catch (error) {
      if (attempt === 4) throw error;
    }
  }
}

export async function canvasPixels(page) {
  const base64 = await page.evaluate(async () => {
    // Read through a copy, so the page's own canvas is never read back.
    const screen = document.getElementById('screen');
    const copy = document.createElement('canvas');
    copy.width = screen.width;
    copy.height = screen.height;
    const context = copy.getContext('2d', { willReadFrequently: true });
    context.drawImage(await createImageBitmap(screen), 0, 0);
    const data = context.getImageData(0, 0, copy.width, copy.height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  });
  return Buffer.from(base64, 'base64');
}

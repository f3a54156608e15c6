// Lighthouse's mobile performance figures of the page beside the one-canvas floor page's, in one
// run on the system's chromium (its default mobile emulation: a phone's screen, a slow network
// and a 4x slower CPU). Each figure twice: simulated from a load at full speed (Lighthouse's
// default), and measured in a load actually slowed that way. The page is served gzipped, as a host
// sends it. On a local server every file has arrived before the page is first shown, so the
// simulation counts the whole module's download into the largest paint, which a slowed load shows
// before the module has come. The module comes gzipped from any server (quelb.wasm.gz); served
// uncompressed, the page's scripts and style are about three times their gzipped bytes.
// Usage, after `make web`:
//   cd bench/lighthouse && npm ci && node web_lighthouse.mjs ../../build-web/dist
// With PLAIN=1 the page is served by a plain `python3 -m http.server` instead, uncompressed.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import { findChromium, serve } from '../../tests/web/browser.mjs';

const dist = process.argv[2] || '../../build-web/dist';
const RUNS = Number(process.env.RUNS || 3);
const floors = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'web_floors');

// A plain static server on 127.0.0.1: python's, uncompressed, as many hosts are set up at first.
async function servePlain(folder) {
  const port = 20000 + Math.floor(Math.random() * 20000);
  const child = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port)], {
    cwd: folder,
    stdio: 'ignore',
  });
  const url = `http://127.0.0.1:${port}/`;
  for (let tries = 0; tries < 100; ++tries) {
    if (
      await fetch(url).then(
        (response) => response.ok,
        () => false,
      )
    )
      break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return { url, close: async () => child.kill() };
}

const server = process.env.PLAIN === '1' ? await servePlain(dist) : await serve(dist);
const floorServer = await serve(floors);
const flags = ['--headless=new', '--disable-gpu', '--no-first-run'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const chrome = await chromeLauncher.launch({ chromePath: findChromium(), chromeFlags: flags });

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const METHODS = { simulate: 'simulated', devtools: 'slowed' };
const results = {};
for (const method of Object.keys(METHODS)) results[method] = { page: [], floor: [] };
for (let run = 0; run < RUNS; ++run) {
  for (const [method, name, url] of Object.keys(METHODS).flatMap((method) => [
    [method, 'page', server.url],
    [method, 'floor', floorServer.url],
  ])) {
    const { lhr } = await lighthouse(url, {
      port: chrome.port,
      onlyCategories: ['performance'],
      throttlingMethod: method,
      logLevel: 'error',
    });
    results[method][name].push({
      score: lhr.categories.performance.score * 100,
      blocking: lhr.audits['total-blocking-time'].numericValue,
      paint: lhr.audits['first-contentful-paint'].numericValue,
      largest: lhr.audits['largest-contentful-paint'].numericValue,
      index: lhr.audits['speed-index'].numericValue,
      shift: lhr.audits['cumulative-layout-shift'].numericValue,
    });
  }
}
await chrome.kill();
await server.close();
await floorServer.close();

// The median of the runs, and the spread of the score.
const spread = (values) => `${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}`;
const say = (list) =>
  `score ${median(list.map((r) => r.score)).toFixed(0)} (${spread(list.map((r) => r.score))}), ` +
  `total blocking time ` +
  `${median(list.map((r) => r.blocking)).toFixed(0)} ms, first contentful paint ` +
  `${median(list.map((r) => r.paint)).toFixed(0)} ms, largest contentful paint ` +
  `${median(list.map((r) => r.largest)).toFixed(0)} ms, speed index ${median(list.map((r) => r.index)).toFixed(0)} ms, ` +
  `layout shift ${median(list.map((r) => r.shift)).toFixed(3)}`;
for (const [method, how] of Object.entries(METHODS)) {
  console.log(
    `Lighthouse mobile performance, ${how}, median of ${RUNS}: page ${say(results[method].page)}; ` +
      `one-canvas floor ${say(results[method].floor)} (goal: score >= 98, total blocking time <= 150 ms)`,
  );
}

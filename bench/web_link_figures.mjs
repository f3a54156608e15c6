// Figures of packs in links, in headless Chromium served from 127.0.0.1: the "#pack=" link of each
// pack on the page's shelf (as Share makes it), the longest address Chromium keeps whole, and how
// long a page opened on a link takes until the link's pack plays.
// Usage: node bench/web_link_figures.mjs build-web/dist  (after `make web`)
import { openTitle } from '../tests/web/browser.mjs';

const dist = process.argv[2] || 'build-web/dist';
const RUNS = 5;

const { server, page, close } = await openTitle(dist);

const links = await page.evaluate(async () => {
  const { linkFor } = await import('./src/programs/web/page/pack_link.js');
  const shelf = await (await fetch('packs/shelf.json')).json();
  const out = [];
  for (const entry of shelf) {
    const bytes = new Uint8Array(await (await fetch(`packs/${entry.file}`)).arrayBuffer());
    const link = await linkFor(location.href, entry.file, bytes);
    out.push({ file: entry.file, bytes: bytes.length, link });
  }
  return out;
});
for (const { file, bytes, link } of links) {
  console.log(`${file}: ${bytes} bytes of pack, a link of ${link.length} characters`);
}

// The longest fragment Chromium keeps: a binary search between what it surely keeps and what not.
let kept = 8192;
let refused = 64 * 1024 * 1024;
while (refused - kept > 1) {
  const length = Math.floor((kept + refused) / 2);
  const url = `${server.url}#${'A'.repeat(length - server.url.length - 1)}`;
  const ok = await page
    .goto(url)
    .then(() => page.evaluate(() => location.href.length))
    .then((shown) => shown === length)
    .catch(() => false);
  if (ok) kept = length;
  else refused = length;
}
console.log(`the longest address Chromium opens whole: ${kept} characters`);

// From the navigation to the moment the link's pack plays (the page says so), for the first
// shelf pack by "#pack=" and by "?pack=".
const chess = links[0];
for (const [what, url] of [
  ['#pack=', chess.link],
  ['?pack=', `${server.url}?pack=${encodeURIComponent(chess.file)}`],
]) {
  const times = [];
  for (let run = 0; run < RUNS; ++run) {
    await page.goto('about:blank');
    await page.goto(url);
    await page.waitForFunction(() =>
      document.getElementById('questions-in-use').textContent.startsWith('Questions: Chess'),
    );
    times.push(await page.evaluate(() => performance.now()));
  }
  times.sort((a, b) => a - b);
  console.log(
    `a page opened on a ${what} link, until its pack plays: median ${Math.round(times[RUNS >> 1])} ms, ` +
      `max ${Math.round(times.at(-1))} ms over ${RUNS} loads`,
  );
}
await close();

// Packs by link when something goes wrong, in headless Chromium: every one-character change of a
// shared link is refused while links of the earlier form still open, each way a "?pack=" fetch
// fails is named, and a compression bomb costs the page little memory.
// Usage: node links_tests.mjs DIST_DIR
// Exits 77 (skipped) when the page is not built or the test driver is not installed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createDeflateRaw, deflateRawSync, gzipSync } from 'node:zlib';
import { openGame as openPage, servePage, skipUnlessReady, waitForText } from './browser.mjs';

const [dist] = process.argv.slice(2);
await skipUnlessReady(dist);

const QUOKKA_PACK = [
  '# The quokka',
  'Is the QUOKKA a marsupial?',
  '* Yes',
  '- No',
  '- Only on Sundays',
  '',
  'What does a QUOKKA eat?',
  '= LEAVES',
  '',
].join('\n');

// The test's own addresses under /fault/: answers that break in each way a server's can.
const NEVER_ENDING = new Set();
function faults(request, response) {
  const { pathname } = new URL(request.url, 'http://x');
  const body = Buffer.from(QUOKKA_PACK);
  switch (pathname) {
    case '/fault/cut.txt': // announces the whole pack, sends a third of it and hangs up
      response.writeHead(200, { 'Content-Type': 'text/plain', 'Content-Length': body.length });
      response.write(body.subarray(0, 30), () => response.destroy());
      return true;
    case '/fault/gzip.txt': {
      // gzip's header, then bytes that no inflater takes
      const broken = Buffer.concat([gzipSync(body).subarray(0, 10), Buffer.alloc(40, 0xff)]);
      response.writeHead(200, {
        'Content-Type': 'text/plain',
        'Content-Encoding': 'gzip',
        'Content-Length': broken.length,
      });
      response.end(broken);
      return true;
    }
    case '/fault/reset.txt':
      request.socket.resetAndDestroy();
      return true;
    case '/fault/never.txt': // the headers and a little, then nothing, until the test ends
      response.writeHead(200, { 'Content-Type': 'text/plain' });
      response.write(body.subarray(0, 30));
      NEVER_ENDING.add(response);
      return true;
    case '/fault/bad%E0name.txt': // a name whose %-escape is no UTF-8
      response.writeHead(200, { 'Content-Type': 'text/plain' });
      response.end(body);
      return true;
    default:
      return false;
  }
}

const session = servePage(dist, undefined, faults);
const openGame = (options) => openPage(session, options);
const messageText = (page) => page.locator('#pack-message-text').textContent();
const inUse = (page) => page.locator('#questions-in-use').textContent();

// Problems but the network errors that the faults cause on purpose.
const unexpected = (problems) =>
  problems.filter((line) => !/Failed to load resource|net::ERR_/.test(line));

test(
  'every one-character change of a shared link is refused as changed on its way; the link ' +
    'itself and a link of the earlier unchecked form open',
  async () => {
    const { context, page, problems } = await openGame();
    await waitForText(page, 'Press a key to continue...', 20000);
    const outcome = await page.evaluate(async (text) => {
      const { linkFor, packOfFragment, LinkError } =
        await import('./src/programs/web/page/pack_link.js');
      const limit = 4 * 1024 * 1024 + 1;
      const link = await linkFor(location.href, 'quokka.txt', new TextEncoder().encode(text));
      const fragment = new URL(link).hash;
      const opened = await packOfFragment(fragment, limit);
      const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_&=%.~!+#';
      const accepted = [];
      let tried = 0;
      for (let at = 1; at < fragment.length; ++at) {
        for (const character of alphabet) {
          if (character === fragment[at]) continue;
          const changed = fragment.slice(0, at) + character + fragment.slice(at + 1);
          ++tried;
          try {
            const pack = await packOfFragment(changed, limit);
            accepted.push(`${changed}: ${pack ? 'opened' : 'no pack'}`);
          } catch (error) {
            if (!(error instanceof LinkError)) accepted.push(`${changed}: ${error}`);
          }
        }
      }
      return {
        link,
        name: opened.name,
        text: new TextDecoder().decode(opened.bytes),
        tried,
        accepted,
      };
    }, QUOKKA_PACK);
    assert.equal(outcome.name, 'quokka.txt');
    assert.equal(outcome.text, QUOKKA_PACK);
    console.log(
      `${outcome.tried} one-character changes of a ${outcome.link.length}-character link`,
    );
    assert.ok(outcome.tried > 5000, `${outcome.tried} changes tried`);
    assert.deepEqual(outcome.accepted, []);

    // A changed link in the address: the existing message, the built-in game goes on.
    const hash = new URL(outcome.link).hash;
    const middle = Math.floor(hash.length * 0.7);
    const changed =
      hash.slice(0, middle) + (hash[middle] === 'A' ? 'B' : 'A') + hash.slice(middle + 1);
    for (const address of [
      `${session.server.url}${changed}`,
      `${session.server.url}?${hash.slice(1)}`, // its "#" changed into "?"
    ]) {
      await page.goto('about:blank');
      await page.goto(address);
      await page.locator('#pack-message').waitFor({ state: 'visible' });
      assert.match(await messageText(page), /cut short or changed on its way/, address);
      assert.equal(await inUse(page), 'Questions: built-in');
    }

    // The earlier form: raw deflate, no checksum, as links were first made.
    const earlier = deflateRawSync(Buffer.from(QUOKKA_PACK)).toString('base64url');
    await page.goto('about:blank');
    await page.goto(`${session.server.url}#name=quokka.txt&pack=${earlier}`);
    await page.waitForFunction(
      () => document.getElementById('questions-in-use').textContent === 'Questions: The quokka (2)',
    );
    await page.goto('about:blank');
    await page.goto(outcome.link);
    await page.waitForFunction(
      () => document.getElementById('questions-in-use').textContent === 'Questions: The quokka (2)',
    );
    assert.deepEqual(problems, []);
    await context.close();
  },
);

test('each way a "?pack=" address fails is named, nothing is uncaught, and the game goes on', async () => {
  const { context, page, problems } = await openGame();
  const cases = [
    ['fault/cut.txt', new RegExp(`cut short: \\d+ of its ${Buffer.byteLength(QUOKKA_PACK)} bytes`)],
    ['fault/gzip.txt', /gzip compression is damaged|could not be unpacked/],
    ['fault/reset.txt', /the connection was reset/],
    ['', /is not named: the address’s “pack=” is empty/],
    ['%20', /is not named: the address’s “pack=” is empty/],
    ['%00', /“\\x00” is not an address the page can open/],
    ['http://[::1', /is not an address the page can open/],
  ];
  for (const [named, why] of cases) {
    await page.goto(`${session.server.url}?pack=${named}`);
    await page.locator('#pack-message').waitFor({ state: 'visible' });
    assert.match(await messageText(page), why, named);
    assert.match(await messageText(page), /goes on with the questions it had/);
    assert.equal(await inUse(page), 'Questions: built-in');
    assert.ok(await page.locator('#pack-problems').isHidden(), named);
  }

  // A name whose %-escape is no UTF-8 plays, named as it stands.
  await page.goto(`${session.server.url}?pack=fault/bad%25E0name.txt`);
  await page.waitForFunction(
    () => document.getElementById('questions-in-use').textContent === 'Questions: The quokka (2)',
  );

  assert.deepEqual(unexpected(problems), []);
  await context.close();

  // An answer that never ends: given up on after the bound, which the message says.
  const late = await openGame({ prepare: (context, page) => page.clock.install() });
  await late.page.goto(`${session.server.url}?pack=fault/never.txt`);
  for (let waited = 0; NEVER_ENDING.size === 0; waited += 50) {
    assert.ok(waited < 20000, 'the page asks for the address');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  await late.page.clock.fastForward(31000);
  await late.page.locator('#pack-message').waitFor({ state: 'visible' });
  assert.match(await messageText(late.page), /had not arrived whole after 30 seconds/);
  for (const response of NEVER_ENDING) response.destroy();
  assert.deepEqual(unexpected(late.problems), []);
  await late.context.close();
});

// The peak resident memory of each renderer process of the browsers this test started, by id.
function rendererPeaks() {
  const peaks = new Map();
  const children = (pid) => {
    try {
      return readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').split(' ').filter(Boolean);
    } catch {
      return [];
    }
  };
  const pending = [String(process.pid)];
  while (pending.length) {
    const pid = pending.pop();
    pending.push(...children(pid));
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      const peak = /VmHWM:\s*(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (peak) peaks.set(pid, Number(peak[1]) * 1024);
    } catch {
      // gone meanwhile
    }
  }
  return peaks;
}

// Raw deflate of `size` bytes of "#", made a megabyte at a time.
function deflateBomb(size) {
  return new Promise((resolve, reject) => {
    const deflate = createDeflateRaw({ level: 9 });
    const parts = [];
    deflate.on('data', (part) => parts.push(part));
    deflate.on('end', () => resolve(Buffer.concat(parts)));
    deflate.on('error', reject);
    const megabyte = Buffer.alloc(1024 * 1024, '#');
    let left = size / megabyte.length;
    const more = () => {
      while (left > 0) {
        --left;
        if (!deflate.write(megabyte)) {
          deflate.once('drain', more);
          return;
        }
      }
      deflate.end();
    };
    more();
  });
}

test('a link that unpacks to a gigabyte is refused for its size, the page growing by under 64 MB', async () => {
  const bomb = (await deflateBomb(1024 * 1024 * 1024)).toString('base64url');
  const { context, page, problems } = await openGame();
  await waitForText(page, 'Press a key to continue...', 20000);
  const before = rendererPeaks();
  assert.ok(before.size > 0, 'the renderer processes are found');
  await page.evaluate((data) => {
    window.location.hash = `name=bomb.txt&pack=${data}`;
  }, bomb);
  await page.locator('#pack-problems').waitFor({ state: 'visible', timeout: 60000 });
  assert.match(
    await page.locator('#pack-problems-list li').first().textContent(),
    /the file holds more than 4194304 bytes/,
  );
  const after = rendererPeaks();
  const growth = Math.max(...[...before].map(([pid, peak]) => (after.get(pid) ?? peak) - peak));
  console.log(`a link of ${bomb.length} characters; the renderer's peak grew by ${growth} bytes`);
  assert.ok(growth < 64 * 1024 * 1024, `the renderer's peak memory grew by ${growth} bytes`);
  assert.deepEqual(problems, []);
  await context.close();
});

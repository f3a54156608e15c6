// Makes the built page installable and playable offline, as the last step of the web build: the
// icons of the manifest from the game's own icon (data/quelb.png, 128 x 128) at whole scales, and
// build.js, which names every file of the page and a version made from their contents, for the
// service worker (src/programs/web/page/service-worker.js) to keep in a cache of that build's own.
// Every file of the folder is one the page loads: the build stops on one it never does.
// Usage: node page_offline.mjs DIST_DIR ICON_PNG
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import { deflateSync, inflateSync } from 'node:zlib';

const [dist, iconPath] = process.argv.slice(2);
if (!dist || !iconPath) {
  console.error('usage: node page_offline.mjs DIST_DIR ICON_PNG');
  process.exit(2);
}

// The icon sizes the manifest names (style: whole scales of the 128-pixel icon, which stay crisp).
const SCALES = [1, 2, 4];
// Files of the folder the service worker does not keep: itself and its list.
const NOT_CACHED = new Set(['service-worker.js', 'build.js']);

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// An 8-bit RGB or RGBA PNG without interlacing, as { width, height, channels, pixels }.
function decodePng(file) {
  const bytes = readFileSync(file);
  let at = 8;
  let header = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') header = body;
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const width = header.readUInt32BE(0);
  const height = header.readUInt32BE(4);
  const [depth, colourType, , , interlace] = header.subarray(8);
  const channels = { 2: 3, 6: 4 }[colourType];
  if (depth !== 8 || !channels || interlace !== 0) throw new Error(`${file}: not 8-bit RGB(A)`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      const paeth = () => {
        const p = left + up - upLeft;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        return a <= b && a <= c ? left : b <= c ? up : upLeft;
      };
      const predicted = [0, left, up, (left + up) >> 1, filter === 4 ? paeth() : 0][filter];
      pixels[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

// The image `scale` times as large, each pixel a square of pixels, as a PNG file's bytes.
function encodeScaledPng({ width, height, channels, pixels }, scale) {
  const outWidth = width * scale;
  const stride = outWidth * channels + 1;
  const raw = Buffer.alloc(stride * height * scale);
  for (let y = 0; y < height * scale; ++y) {
    for (let x = 0; x < outWidth; ++x) {
      const from = (Math.floor(y / scale) * width + Math.floor(x / scale)) * channels;
      pixels.copy(raw, y * stride + 1 + x * channels, from, from + channels);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(outWidth, 0);
  header.writeUInt32BE(height * scale, 4);
  header.set([8, channels === 4 ? 6 : 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// Writes `bytes` unless the file holds them already, so an unchanged build stays unchanged.
function writeIfChanged(file, bytes) {
  if (existsSync(file) && readFileSync(file).equals(Buffer.from(bytes))) return;
  writeFileSync(file, bytes);
}

const icon = decodePng(iconPath);
for (const scale of SCALES) {
  writeIfChanged(path.join(dist, `icon-${icon.width * scale}.png`), encodeScaledPng(icon, scale));
}

// Every file of the folder, by its address relative to the page.
const present = readdirSync(dist, { recursive: true, withFileTypes: true })
  .filter((entry) => entry.isFile())
  .map((entry) => path.relative(dist, path.join(entry.parentPath ?? entry.path, entry.name)))
  .map((name) => name.split(path.sep).join('/'))
  .filter((name) => name !== 'build.js');
const presentSet = new Set(present);

// The files the page loads: index.html and what it names, and on through what those name, their
// comments aside: a quoted address of a file of the folder ("style.css", './quelb.js',
// importScripts('build.js'), url(x.png)), relative to the file that names it; a template that
// builds an address in a folder (`glyphs/${...}`, `packs/${...}`) reaches every file there.
const TEXT = /\.(html|js|mjs|css|json|webmanifest)$/;
const COMMENTS = /<!--[\s\S]*?-->|\/\*[\s\S]*?\*\/|(?<![:'"`\\])\/\/.*$/gm;
const QUOTED = /(?:["'`]|url\()\s*(?:\.\/)?([\w\-./]+\.\w+)(?=["'`)?#])/g;
const FOLDER = /["'`]([\w\-./]+)\/\$\{/g;
const reached = new Set();
const toRead = ['index.html'];
const reach = (name) => {
  if (!presentSet.has(name) || reached.has(name)) return;
  reached.add(name);
  if (TEXT.test(name)) toRead.push(name);
};
reached.add('index.html');
while (toRead.length > 0) {
  const name = toRead.pop();
  const text = readFileSync(path.join(dist, name), 'utf8').replace(COMMENTS, '');
  const folder = path.posix.dirname(name);
  for (const [, address] of text.matchAll(QUOTED)) reach(path.posix.join(folder, address));
  for (const [, under] of text.matchAll(FOLDER)) {
    const prefix = `${path.posix.join(folder, under)}/`;
    for (const file of present) if (file.startsWith(prefix)) reach(file);
  }
}
// A file the page never loads is not shipped: the build stops, naming it.
const unloaded = present.filter((name) => !reached.has(name));
if (unloaded.length > 0) {
  console.error(
    `page_offline: ${dist} holds files the page never loads: ${unloaded.join(', ')}; if an ` +
      `earlier build left them, delete them: (cd ${dist} && rm ${unloaded.join(' ')})`,
  );
  process.exit(1);
}

// Every file of the page, in a fixed order.
const files = present.filter((name) => !NOT_CACHED.has(name)).sort();
const hash = createHash('sha256');
for (const name of files)
  hash
    .update(name)
    .update('\0')
    .update(readFileSync(path.join(dist, name)));
// The glyph blocks are part of the version but not fetched with the page: the service worker
// keeps each block the game asks for. index.html is kept once, as './' (the address the page is
// visited and installed by), and the worker answers index.html from it.
const build = {
  version: hash.digest('hex').slice(0, 16),
  files: ['./', ...files.filter((name) => !name.startsWith('glyphs/') && name !== 'index.html')],
};
writeIfChanged(
  path.join(dist, 'build.js'),
  `// Written by tools/page_offline.mjs: this build's version and files.\n` +
    `self.QUELB_BUILD = ${JSON.stringify(build, null, 1)};\n`,
);

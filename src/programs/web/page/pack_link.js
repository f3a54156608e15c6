// A pack inside a link: "#name=NAME&packz=DATA", where DATA is base64url of the raw deflate of the
// name, a NUL and the pack's text, followed by the CRC-32 of those compressed bytes (4 bytes, most
// significant first). A link alone carries a whole round, no server sees it (a fragment is never
// sent), and a link cut short or changed anywhere is refused as a whole: a CRC-32 catches every
// change within 32 bits, so every mistyped character. Links of the earlier form,
// "#name=NAME&pack=DATA" (raw deflate of the text, no checksum), still open. A link of more than
// LINK_LIMIT characters is not made: some mail and chat programs cut longer ones.
export const LINK_LIMIT = 8192;
const FIELD = 'packz';
const UNCHECKED_FIELD = 'pack'; // raw deflate, as links were first made
const NAME_FIELD = 'name';
const FIELDS = new Set([FIELD, UNCHECKED_FIELD, NAME_FIELD]);
// Compressed bytes handed to the inflater at a time: deflate makes at most about 1032 bytes of
// each, so unpacking never holds much more than the limit, however the link was made.
const PIECE_BYTES = 1024;

export const LINK_DAMAGED = 'it was cut short or changed on its way';

export class LinkError extends Error {}

// CRC-32 as zlib and gzip compute it (the reflected polynomial 0xEDB88320).
const CRC_TABLE = Uint32Array.from({ length: 256 }, (_, byte) => {
  let value = byte;
  for (let bit = 0; bit < 8; ++bit) value = value & 1 ? 0xedb88320 ^ (value >>> 1) : value >>> 1;
  return value;
});
function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

// The first `limit` bytes of `stream` (all of it when shorter); the rest is not read.
export async function readAtMost(stream, limit) {
  const reader = stream.getReader();
  const chunks = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    size += value.length;
    if (size >= limit) {
      reader.cancel().catch(() => {});
      break;
    }
  }
  return joined(chunks, Math.min(size, limit));
}

function joined(chunks, length) {
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    const part = chunk.subarray(0, bytes.length - at);
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

// The first `limit` bytes that the raw deflate `bytes` unpack to, fed to the inflater a piece at
// a time, so no more is unpacked than is read. Throws what the inflater throws for data that is
// not deflate.
async function inflateAtMost(bytes, limit) {
  const inflater = new DecompressionStream('deflate-raw');
  const writer = inflater.writable.getWriter();
  const feeding = (async () => {
    for (let at = 0; at < bytes.length; at += PIECE_BYTES) {
      await writer.ready;
      await writer.write(bytes.subarray(at, at + PIECE_BYTES));
    }
    await writer.close();
  })();
  feeding.catch(() => {}); // its failure is the reader's too
  const reader = inflater.readable.getReader();
  const chunks = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) {
      await feeding;
      return joined(chunks, size);
    }
    chunks.push(value);
    size += value.length;
    if (size >= limit) {
      reader.cancel().catch(() => {});
      return joined(chunks, limit);
    }
  }
}

function toBase64Url(bytes) {
  let binary = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

const BASE64URL = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
const SEXTETS = new Int8Array(128).fill(-1);
for (let at = 0; at < BASE64URL.length; ++at) SEXTETS[BASE64URL.charCodeAt(at)] = at;

// Base64url as toBase64Url writes it, decoded straight into bytes (a long link makes no copies of
// itself): any other spelling of the same bytes (a last character whose unused bits are set) is
// damage.
function fromBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text))
    throw new LinkError('it holds characters a pack link never has');
  if (text.length % 4 === 1) throw new LinkError(LINK_DAMAGED);
  const bytes = new Uint8Array(Math.floor((text.length * 3) / 4));
  let bits = 0;
  let held = 0;
  let at = 0;
  for (let index = 0; index < text.length; ++index) {
    bits = ((bits << 6) | SEXTETS[text.charCodeAt(index)]) & 0xffffff;
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes[at++] = (bits >> held) & 0xff;
    }
  }
  if ((bits & ((1 << held) - 1)) !== 0) throw new LinkError(LINK_DAMAGED);
  return bytes;
}

// The link to this page that carries `bytes` (a pack's text) named `name`.
export async function linkFor(pageUrl, name, bytes) {
  const named = new TextEncoder().encode(name.replace(/\0/g, ''));
  const payload = new Uint8Array(named.length + 1 + bytes.length);
  payload.set(named);
  payload.set(bytes, named.length + 1);
  const compressed = await readAtMost(
    new Blob([payload]).stream().pipeThrough(new CompressionStream('deflate-raw')),
    Infinity,
  );
  const checked = new Uint8Array(compressed.length + 4);
  checked.set(compressed);
  new DataView(checked.buffer).setUint32(compressed.length, crc32(compressed));
  const data = toBase64Url(checked);
  const url = new URL(pageUrl);
  url.search = '';
  const fields = new URLSearchParams();
  fields.set(NAME_FIELD, name.replace(/\0/g, ''));
  url.hash = `${fields.toString()}&${FIELD}=${data}`;
  return url.href;
}

// Fields that only a pack link has, in an address's query or fragment.
export function namesAPack(fields) {
  return fields.has(FIELD) || fields.has(NAME_FIELD);
}

// The pack a link's fragment carries ("#name=…&packz=…"), or null when it carries none (no field
// at all, as an anchor of the page). Reads at most `limit` bytes of the unpacked text, so a link
// cannot unpack to more than a pack may hold. Throws LinkError when the link is damaged.
export async function packOfFragment(hash, limit) {
  const fragment = hash.replace(/^#/, '');
  if (!fragment.includes('=')) return null;
  const fields = new URLSearchParams(fragment);
  for (const key of fields.keys()) if (!FIELDS.has(key)) throw new LinkError(LINK_DAMAGED);
  if (fields.getAll(FIELD).length + fields.getAll(UNCHECKED_FIELD).length !== 1)
    throw new LinkError(LINK_DAMAGED);
  if (fields.getAll(NAME_FIELD).length > 1) throw new LinkError(LINK_DAMAGED);
  const name = fields.get(NAME_FIELD) ?? '';
  if (fields.has(UNCHECKED_FIELD)) {
    const compressed = fromBase64Url(fields.get(UNCHECKED_FIELD));
    try {
      return { name, bytes: await inflateAtMost(compressed, limit) };
    } catch {
      throw new LinkError(LINK_DAMAGED);
    }
  }
  const checked = fromBase64Url(fields.get(FIELD));
  if (checked.length < 5) throw new LinkError(LINK_DAMAGED);
  const compressed = checked.subarray(0, checked.length - 4);
  if (new DataView(checked.buffer).getUint32(compressed.length) !== crc32(compressed))
    throw new LinkError(LINK_DAMAGED);
  const named = new TextEncoder().encode(name);
  let bytes;
  try {
    bytes = await inflateAtMost(compressed, named.length + 1 + limit);
  } catch {
    throw new LinkError(LINK_DAMAGED);
  }
  // The name inside must be the one the link shows.
  const end = bytes.indexOf(0);
  if (end !== named.length || named.some((byte, at) => bytes[at] !== byte))
    throw new LinkError(LINK_DAMAGED);
  return { name, bytes: bytes.subarray(end + 1) };
}

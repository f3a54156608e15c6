// A pack inside a link: the pack's text compressed (raw deflate) and written in base64url after
// "#pack=", so a link alone carries a whole round and no server sees it (a fragment is never sent).
// A link of more than LINK_LIMIT characters is not made: some mail and chat programs cut longer
// ones. A damaged link (cut short, mistyped) is refused as a whole.
export const LINK_LIMIT = 8192;
const FIELD = 'pack';
const NAME_FIELD = 'name';

const DAMAGED = 'it was cut short or changed on its way';

export class LinkError extends Error {}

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
  const bytes = new Uint8Array(Math.min(size, limit));
  let at = 0;
  for (const chunk of chunks) {
    const part = chunk.subarray(0, bytes.length - at);
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

function toBase64Url(bytes) {
  let binary = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text))
    throw new LinkError('it holds characters a pack link never has');
  if (text.length % 4 === 1) throw new LinkError(DAMAGED);
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (character) => character.charCodeAt(0));
}

// The link to this page that carries `bytes` (a pack's text) named `name`.
export async function linkFor(pageUrl, name, bytes) {
  const compressed = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  const data = toBase64Url(await readAtMost(compressed, Infinity));
  const url = new URL(pageUrl);
  url.search = '';
  const fields = new URLSearchParams();
  if (name) fields.set(NAME_FIELD, name);
  url.hash = `${fields.toString()}${name ? '&' : ''}${FIELD}=${data}`;
  return url.href;
}

// The pack a link's fragment carries ("#name=…&pack=…"), or null when it carries none. Reads at
// most `limit` bytes of the unpacked text, so a link cannot unpack to more than a pack may hold.
// Throws LinkError when the link is damaged.
export async function packOfFragment(hash, limit) {
  const fields = new URLSearchParams(hash.replace(/^#/, ''));
  const data = fields.get(FIELD);
  if (data === null) return null;
  const compressed = fromBase64Url(data);
  try {
    const unpacked = new Blob([compressed])
      .stream()
      .pipeThrough(new DecompressionStream('deflate-raw'));
    return { name: fields.get(NAME_FIELD) || '', bytes: await readAtMost(unpacked, limit) };
  } catch {
    throw new LinkError(DAMAGED);
  }
}

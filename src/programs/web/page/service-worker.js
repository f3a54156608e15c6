// The page's service worker: keeps every file of one build (build.js, written by the web build)
// in a cache of that build's own, and each glyph block once the game has asked for it, so the page
// loads and plays with no network after the first visit. A new build is fetched whole into a new
// cache while the old one goes on serving the pages that use it; it takes over only when the page
// asks (offline.js), which then loads afresh, and the old cache goes: a page never mixes the files
// of two builds.
importScripts('build.js');

const { version, files } = self.QUELB_BUILD;
const CACHE = `quelb-${version}`;
// The module is kept in the one form the page loads in this browser (index.html): quelb.wasm.gz
// where the browser can unpack it and compile it as it streams in, quelb.wasm elsewhere.
const unpacks =
  typeof DecompressionStream === 'function' && typeof WebAssembly?.compileStreaming === 'function';
const cachedFiles = files.filter((file) => file !== (unpacks ? 'quelb.wasm' : 'quelb.wasm.gz'));

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      // Each file asked of the server anew (a copy the browser holds is used only if the server
      // says it is still current), so no file of an earlier build slips into this one.
      .then((cache) =>
        cache.addAll(cachedFiles.map((file) => new Request(file, { cache: 'no-cache' }))),
      ),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => name.startsWith('quelb-') && name !== CACHE)
            .map((name) => caches.delete(name)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// A glyph block (glyphs/XX.bin) is fetched only when the game draws one of its characters.
const isGlyphBlock = (url) => new URL(url).pathname.includes('/glyphs/');

// The page itself is kept as './': its address by name (index.html) is answered from that.
const keptAs = (request) => {
  const url = new URL(request.url);
  return url.pathname.endsWith('/index.html') ? new URL('./', url).href : request;
};

// The page's own files from this build's cache (a link's query or fragment names the same file);
// anything else, such as a pack fetched from another site, from the network. A glyph block joins
// the cache the first time it is fetched, so it is there for offline play after that.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(keptAs(request), { ignoreSearch: true }).then((kept) => {
        if (kept) return kept;
        return fetch(request).then((response) => {
          if (response.ok && isGlyphBlock(request.url)) cache.put(request, response.clone());
          return response;
        });
      }),
    ),
  );
});

// Writes the controls floor of the page's load figure: the built page's own index.html and
// style.css, so that the browser styles and lays out every control the page must show, with its
// scripts replaced by one module that fetches a one-frame wasm and shows that lit frame.
// Usage: node bench/web_floors/controls_floor.mjs DIST OUT  (the web build runs it)
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [dist, out] = process.argv.slice(2);
if (!dist || !out) {
  console.error('usage: node controls_floor.mjs DIST OUT');
  process.exit(2);
}

// Marked after the animation frame that follows the put, as the page marks its first lit frame.
const FLOOR_SCRIPT = `<script type="module">
  const { instance } = await WebAssembly.instantiateStreaming(fetch('one_frame.wasm'));
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const pixels = new Uint8ClampedArray(instance.exports.memory.buffer, instance.exports.Frame(), 640 * 480 * 4);
  context.putImageData(new ImageData(pixels, 640, 480), 0, 0);
  performance.mark('quelb-first-frame');
  requestAnimationFrame(() => performance.mark('quelb-first-lit-frame'));
</script>
`;

let html = readFileSync(path.join(dist, 'index.html'), 'utf8');
const before = html.length;
html = html
  .replace(/<!--[\s\S]*?-->\s*/g, '')
  .replace(/<meta http-equiv="Content-Security-Policy"[^>]*>\s*/, '')
  .replace(/<script\b[^>]*>[\s\S]*?<\/script>\s*/g, '')
  .replace(/<link rel="(?:modulepreload|manifest)"[^>]*>\s*/g, '')
  .replace('<title>THE QUELB TRIVIA</title>', '<title>Controls floor</title>')
  .replace('</head>', `${FLOOR_SCRIPT}</head>`);
if (html.length >= before || !html.includes('id="screen"') || !html.includes('one_frame.wasm')) {
  console.error('controls_floor: the page no longer looks as this floor expects');
  process.exit(1);
}
// Writes `bytes` unless the file holds them already, so a build with nothing new changes nothing.
function writeIfChanged(file, bytes) {
  if (existsSync(file) && readFileSync(file).equals(Buffer.from(bytes))) return;
  writeFileSync(file, bytes);
}

mkdirSync(out, { recursive: true });
writeIfChanged(path.join(out, 'index.html'), html);
for (const file of ['style.css', 'icon-128.png', 'icon-256.png']) {
  writeIfChanged(path.join(out, file), readFileSync(path.join(dist, file)));
}

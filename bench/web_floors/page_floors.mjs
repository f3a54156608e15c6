// Writes the two floors of the page's load figure made from the built page's own index.html and
// style.css, so that the browser styles and lays out every control the page must show:
//   controls  its scripts replaced by one module that fetches a one-frame wasm and shows that frame
//   module    the page's own fetch of the game's module kept, streamed and compiled as the page
//             does it, then instantiated with imports that do nothing; the game is not run, and
//             one lit frame is put from the module's memory
// Usage: node bench/web_floors/page_floors.mjs DIST OUT  (the web build runs it; OUT/controls,
// OUT/module)
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { importTypes, standIns } from './stand_ins.mjs';

const [dist, out] = process.argv.slice(2);
if (!dist || !out) {
  console.error('usage: node page_floors.mjs DIST OUT');
  process.exit(2);
}

// Marked after the animation frame that follows the put, as the page marks its first lit frame.
const SHOW_FRAME = `const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  context.putImageData(new ImageData(pixels, 640, 480), 0, 0);
  performance.mark('quelb-first-frame');
  requestAnimationFrame(() => performance.mark('quelb-first-lit-frame'));`;

const CONTROLS_SCRIPT = `<script type="module">
  const { instance } = await WebAssembly.instantiateStreaming(fetch('one_frame.wasm'));
  const pixels = new Uint8ClampedArray(instance.exports.memory.buffer, instance.exports.Frame(), 640 * 480 * 4);
  ${SHOW_FRAME}
</script>
`;

// The module floor's script: it takes the module that the page's own inline script has begun to
// stream and compile (window.quelbCode), instantiates it with stand-ins for its imports of the types
// in `described` and fills one frame in its memory with the controls floor's yellow.
function moduleScript(described) {
  return `<script type="module">
  ${standIns}
  const described = ${JSON.stringify(described)};
  if (!window.quelbCode) throw new Error('module floor: this browser does not stream the module');
  const code = await window.quelbCode;
  if (!code) throw new Error('module floor: quelb.wasm.gz did not compile');
  const imports = standIns(code, described);
  const instance = await WebAssembly.instantiate(code, imports);
  const memory = Object.values(instance.exports).find((value) => value instanceof WebAssembly.Memory) ??
    Object.values(imports).flatMap(Object.values).find((value) => value instanceof WebAssembly.Memory);
  new Uint32Array(memory.buffer, 0, 640 * 480).fill(0xff00ffff);
  const pixels = new Uint8ClampedArray(memory.buffer, 0, 640 * 480 * 4);
  ${SHOW_FRAME}
</script>
`;
}

// The built page without its scripts, or with only those that open with `kept`, and `script`
// before </head>.
function floorHtml(title, script, kept = null) {
  const page = readFileSync(path.join(dist, 'index.html'), 'utf8');
  const stripped = page
    .replace(/<!--[\s\S]*?-->\s*/g, '')
    .replace(/<meta http-equiv="Content-Security-Policy"[^>]*>\s*/, '')
    .replace(/<script\b[^>]*>[\s\S]*?<\/script>\s*/g, (tag) =>
      kept && tag.startsWith(kept) ? tag : '',
    )
    .replace(/<link rel="(?:modulepreload|manifest)"[^>]*>\s*/g, '')
    .replace('<title>THE QUELB TRIVIA</title>', `<title>${title}</title>`);
  if (stripped.length >= page.length || !stripped.includes('id="screen"')) {
    console.error('page_floors: the page no longer looks as these floors expect');
    process.exit(1);
  }
  return stripped.replace('</head>', `${script}</head>`);
}

// Writes `bytes` unless the file holds them already, so a build with nothing new changes nothing.
function writeIfChanged(file, bytes) {
  if (existsSync(file) && readFileSync(file).equals(Buffer.from(bytes))) return;
  writeFileSync(file, bytes);
}

function writeFloor(folder, html, files) {
  mkdirSync(folder, { recursive: true });
  writeIfChanged(path.join(folder, 'index.html'), html);
  for (const file of ['style.css', 'icon-128.png', 'icon-256.png', ...files]) {
    writeIfChanged(path.join(folder, file), readFileSync(path.join(dist, file)));
  }
}

writeFloor(path.join(out, 'controls'), floorHtml('Controls floor', CONTROLS_SCRIPT), []);
// The page's inline script that fetches quelb.wasm.gz is kept as it stands: it is the only
// classic script, without src.
const moduleHtml = floorHtml(
  'Module floor',
  moduleScript(importTypes(readFileSync(path.join(dist, 'quelb.wasm')))),
  '<script>',
);
if (!moduleHtml.includes("fetch('quelb.wasm.gz'")) {
  console.error(
    'page_floors: the page no longer fetches quelb.wasm.gz as the module floor expects',
  );
  process.exit(1);
}
writeFloor(path.join(out, 'module'), moduleHtml, ['quelb.wasm.gz']);

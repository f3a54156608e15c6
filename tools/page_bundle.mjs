// The page's script as one file, a step of the web build: main.js and the modules it imports, as
// they stand in the built page folder (where game_facts.js is written), bundled by esbuild (from
// tests/web/'s packages) into DIST_DIR/main.js, so the page fetches one script rather than a
// module graph one level behind another. quelb.js, the module's loader, stays a file of its own.
// Usage: node page_bundle.mjs MAIN_JS DIST_DIR
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [mainPath, dist] = process.argv.slice(2);
if (!mainPath || !dist) {
  console.error('usage: node page_bundle.mjs MAIN_JS DIST_DIR');
  process.exit(2);
}

const root = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
let esbuild;
try {
  esbuild = createRequire(path.join(root, 'tests/web/package.json'))('esbuild');
} catch {
  console.error('page_bundle: esbuild is not installed: run `make web-deps` (npm ci in tests/web)');
  process.exit(1);
}

const result = await esbuild.build({
  stdin: {
    contents: readFileSync(mainPath, 'utf8'),
    resolveDir: path.resolve(dist),
    sourcefile: 'main.js',
  },
  absWorkingDir: path.resolve(dist), // the bundle's comments name each module by its file
  bundle: true,
  format: 'esm',
  target: 'es2022',
  external: ['./quelb.js'],
  write: false,
  logLevel: 'warning',
});
const bytes = result.outputFiles[0].contents;
const out = path.join(dist, 'main.js');
// Written only when it changes, so an unchanged build stays unchanged.
if (!existsSync(out) || !readFileSync(out).equals(Buffer.from(bytes))) writeFileSync(out, bytes);

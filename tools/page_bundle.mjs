// The page's script as one file, a step of the web build: main.js and the modules it imports from
// the source tree, with the files the build writes (game_facts.js) taken from GENERATED_DIR,
// bundled by esbuild (from tests/web/'s packages) into DIST_DIR/main.js, so the page fetches one
// script rather than a module graph one level behind another, and the modules are not shipped one
// by one, minified (from a host that sends files as they are, 42 KB rather than 77). quelb.js, the
// module's loader, stays a file of its own in DIST_DIR.
// Usage: node page_bundle.mjs MAIN_JS DIST_DIR GENERATED_DIR
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [mainPath, dist, generated] = process.argv.slice(2);
if (!mainPath || !dist || !generated) {
  console.error('usage: node page_bundle.mjs MAIN_JS DIST_DIR GENERATED_DIR');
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

// A module the source tree does not hold beside its importer is one the build writes.
const writtenByTheBuild = {
  name: 'written-by-the-build',
  setup(build) {
    build.onResolve({ filter: /^\.\// }, (args) => {
      if (args.path === './quelb.js' || existsSync(path.join(args.resolveDir, args.path))) return;
      const written = path.join(path.resolve(generated), path.basename(args.path));
      return existsSync(written) ? { path: written } : undefined;
    });
  },
};

const result = await esbuild.build({
  entryPoints: [path.resolve(mainPath)],
  absWorkingDir: root,
  plugins: [writtenByTheBuild],
  bundle: true,
  minify: true,
  format: 'esm',
  target: 'es2022',
  external: ['./quelb.js'],
  // Nearly every function of the page runs as it starts: V8 then compiles them all with the
  // script, on the thread that streams it in, rather than each on the page's thread at its first
  // call (about 5 ms of a fresh visit's start, with the same for quelb.js).
  banner: { js: '//# allFunctionsCalledOnLoad' },
  write: false,
  logLevel: 'warning',
});
const bytes = result.outputFiles[0].contents;
const out = path.join(dist, 'main.js');
// Written only when it changes, so an unchanged build stays unchanged.
if (!existsSync(out) || !readFileSync(out).equals(Buffer.from(bytes))) writeFileSync(out, bytes);

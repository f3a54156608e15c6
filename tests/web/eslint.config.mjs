// ESLint's rules for the page's scripts, the browser tests and the figures (`make lint-js`, run
// from the top of the tree). Layout is Prettier's job (.prettierrc.json); these catch faults.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    rules: {
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
      eqeqeq: ['error', 'always'],
      'no-var': 'error',
      'prefer-const': 'error',
      // The page matches control characters on purpose, to keep them out of what it shows.
      'no-control-regex': 'off',
    },
  },
  // The page's modules, in the browser.
  {
    files: ['src/runtime/web/**/*.js', 'src/programs/web/**/*.js'],
    ignores: [
      'src/runtime/web/speaker-worklet.js',
      'src/runtime/web/library_quelb.js',
      'src/programs/web/library_page.js',
      'src/programs/web/page/service-worker.js',
    ],
    languageOptions: { sourceType: 'module', globals: globals.browser },
  },
  // The audio worklet runs in the audio rendering thread, with its own globals.
  {
    files: ['src/runtime/web/speaker-worklet.js'],
    languageOptions: {
      sourceType: 'module',
      globals: {
        AudioWorkletProcessor: 'readonly',
        registerProcessor: 'readonly',
        sampleRate: 'readonly',
        currentFrame: 'readonly',
        currentTime: 'readonly',
      },
    },
  },
  // The service worker: a classic worker script with the service worker's globals.
  {
    files: ['src/programs/web/page/service-worker.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  // The emscripten libraries: scripts that the linker merges into its own output, where these
  // names are defined.
  {
    files: ['src/runtime/web/library_quelb.js', 'src/programs/web/library_page.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        Asyncify: 'readonly',
        Module: 'readonly',
        HEAPU8: 'readonly',
        UTF8ToString: 'readonly',
        stringToUTF8: 'readonly',
        lengthBytesUTF8: 'readonly',
      },
    },
    rules: { 'no-var': 'off' },
  },
  // Node scripts that also hand functions to the page (page.evaluate), which run there.
  {
    files: ['tests/web/**/*.mjs', 'bench/**/*.mjs', 'tools/**/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];

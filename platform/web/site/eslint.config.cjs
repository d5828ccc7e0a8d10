// The linter's settings for the page's scripts (this folder) and the
// programs' page library (../page/page_library.js), the paths taken from
// the top of the tree. tools/setup installs the pinned linter from
// package-lock.json; the web_scripts_lint test runs it.
const js = require('@eslint/js');
const globals = require('globals');

// The programs' modules: emscripten's factories, from their own scripts.
const PROGRAM_FACTORIES = { createDisplay: 'readonly', createKobalt: 'readonly', createKview: 'readonly', createVorpa: 'readonly',
                            createKobaltMake: 'readonly' };
// What an emscripten library's functions reach inside a program's module.
const EMSCRIPTEN_LIBRARY = {
  mergeInto: 'readonly', LibraryManager: 'readonly', Asyncify: 'readonly', Module: 'readonly', FS: 'readonly',
  HEAPU8: 'readonly', HEAP16: 'readonly', UTF8ToString: 'readonly', setTimeout: 'readonly',
  runtimeKeepalivePush: 'readonly', runtimeKeepalivePop: 'readonly', ExitStatus: 'readonly',
  kobaltWake: 'readonly',  // the library's own helper ($kobaltWake), in the module's scope
  kobaltHost: 'readonly',  // the page's own object (page.js)
};

const RULES = {
  eqeqeq: 'error',
  'no-shadow': 'error',
  'no-unused-vars': ['error', { caughtErrors: 'none' }],
};
// The page's own scripts are modern JavaScript; the library keeps the
// plain functions emscripten copies into each module.
const PAGE_RULES = { ...RULES, 'no-var': 'error', 'prefer-const': 'error' };

module.exports = [
  js.configs.recommended,
  {
    files: ['platform/web/site/*.js'],
    ignores: ['platform/web/site/worklet.js', 'platform/web/site/player_choice.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.browser, ...PROGRAM_FACTORIES } },
    rules: PAGE_RULES,
  },
  {
    files: ['platform/web/site/worklet.js'],
    languageOptions: { sourceType: 'script', globals: globals.audioWorklet },
    rules: PAGE_RULES,
  },
  {
    // Read by the page and by its service worker alike.
    files: ['platform/web/site/player_choice.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser, ...globals.serviceworker } },
    rules: PAGE_RULES,
  },
  {
    // The service worker's template: JavaScript with the build's words in strings.
    files: ['platform/web/site/sw.js.in'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
    rules: PAGE_RULES,
  },
  {
    files: ['platform/web/page/page_library.js'],
    languageOptions: { sourceType: 'script', globals: EMSCRIPTEN_LIBRARY },
    rules: RULES,
  },
  {
    files: ['platform/web/site/eslint.config.cjs'],
    languageOptions: { sourceType: 'commonjs', globals: globals.node },
  },
];

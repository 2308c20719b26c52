// SPDX-License-Identifier: MIT
// The JavaScript's lint (make format-check): ESLint's recommended rules on
// the page's modules, the site's service worker, the tests and the node
// scripts, each with the globals of where it runs.
import js from '@eslint/js';
import globals from 'globals';

// The node programs that have no .js in their names.
const nodePrograms = ['bench/web-*', 'scripts/web-*', 'tests/support/web/run-suite'];

export default [
  {ignores: ['build*/**', 'node_modules/**']},
  js.configs.recommended,
  {
    files: ['src/platform/web/*.js', 'data/web/*.js', 'tests/support/web/suite.js'],
    languageOptions: {sourceType: 'module', globals: globals.browser},
  },
  // The tests hand functions to the page, which run there.
  {
    files: ['tests/web/*.mjs'],
    languageOptions: {sourceType: 'module', globals: {...globals.node, ...globals.browser}},
  },
  {
    files: ['tests/support/web/browser.js', 'tests/support/web/engines.js', ...nodePrograms],
    languageOptions: {sourceType: 'commonjs', globals: {...globals.node, ...globals.browser}},
  },
  {linterOptions: {reportUnusedDisableDirectives: 'error'}},
];

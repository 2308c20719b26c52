// SPDX-License-Identifier: MIT
// The JavaScript's lint (make format-check): ESLint's recommended rules on
// the files that the Makefile's JS_FILES finds, each with the globals of
// where it runs, told by where it is and how it is named.
import js from '@eslint/js';
import path from 'node:path';
import globals from 'globals';

export default [
  {ignores: ['build*/**', 'node_modules/**']},
  js.configs.recommended,
  // The node programs that have no .js in their names (bench/, scripts/),
  // CommonJS; the tests hand functions to the page, which run there.
  {
    files: ['**/*', (file) => !path.basename(file).includes('.')],
    languageOptions: {sourceType: 'commonjs', globals: {...globals.node, ...globals.browser}},
  },
  {
    files: ['**/*.mjs'],
    languageOptions: {sourceType: 'module'},
  },
  // The page's modules, and the tests' modules in the page.
  {
    files: ['src/platform/web/*.js', 'tests/support/web/*-page.js'],
    languageOptions: {sourceType: 'module', globals: globals.browser},
  },
  // The site's service worker, a classic script, from its template.
  {
    files: ['src/platform/web/service-worker.js.in'],
    languageOptions: {sourceType: 'script', globals: globals.serviceworker},
  },
  {linterOptions: {reportUnusedDisableDirectives: 'error'}},
];

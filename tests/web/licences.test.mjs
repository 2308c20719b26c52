// SPDX-License-Identifier: MIT
// The site and the single file carry the licence of each thing they are
// made of, and nothing of CanvasKit is left in either or in the lock file.
import assert from 'node:assert/strict';
import {readFileSync, readdirSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {siteFolder, singleFile} from './fixture.mjs';

// Each part, its licence file in the site and a line of that licence.
const LICENCES = [
  {part: 'morvane', file: 'LICENSE.txt', line: 'MIT License'},
  {part: 'the DejaVu Sans label font', file: 'DejaVuSans-LICENSE.txt', line: 'Copyright (c) 2003 by Bitstream, Inc.'},
  {part: 'FreeType', file: 'FreeType-LICENSE.txt', line: 'The FreeType Project LICENSE'},
];

const page = readFileSync(singleFile, 'utf8');
const unescaped = (text) => text.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');

for (const {part, file, line} of LICENCES) {
  test(`the licence of ${part} is the site's ${file}, and the single file holds it whole`, () => {
    const licence = readFileSync(path.join(siteFolder, file), 'utf8');
    assert.ok(licence.includes(line), `${file} does not read "${line}"`);
    const template = page.match(
      new RegExp(`<template id="${file.replace(/\./g, '\\.')}"><pre>([^<]*)</pre></template>`),
    );
    assert.ok(template, `the single file has no template "${file}"`);
    assert.equal(unescaped(template[1]), licence);
  });
}

test('no CanvasKit in the site, the single file or package-lock.json', () => {
  const repository = fileURLToPath(new URL('../..', import.meta.url));
  assert.deepEqual(
    readdirSync(siteFolder).filter((name) => /canvaskit/i.test(name)),
    [],
  );
  assert.doesNotMatch(page, /canvaskit/i);
  assert.doesNotMatch(readFileSync(path.join(repository, 'package-lock.json'), 'utf8'), /canvaskit/i);
});

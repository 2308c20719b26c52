// SPDX-License-Identifier: MIT
// What make web delivers, read as files: the site's precompressed copies,
// and the layout and policy of its page and of the single file.
import assert from 'node:assert/strict';
import {createHash} from 'node:crypto';
import {readdirSync, readFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {brotliDecompressSync, gunzipSync} from 'node:zlib';
import {singleFile, siteFolder} from './fixture.mjs';

// The most characters one script element of the single file may hold:
// WebKit's parser takes over a minute on one of megabytes.
const MAX_SCRIPT = 256 * 1024;
// The most bytes the single file may have: the program is small, and a
// class downloads it once a student.
const MAX_SINGLE_FILE = 1_000_000;

test('each file of the site has a .gz and a .br beside it with the same contents', () => {
  const files = readdirSync(siteFolder).filter((name) => !/\.(gz|br|png)$/.test(name));
  assert.ok(files.includes('index.html') && files.includes('service-worker.js'), `the site: ${files}`);
  const wrong = files.flatMap((name) => {
    const contents = readFileSync(path.join(siteFolder, name));
    return [
      ['gz', gunzipSync],
      ['br', brotliDecompressSync],
    ].flatMap(([suffix, decompress]) => {
      try {
        return decompress(readFileSync(path.join(siteFolder, `${name}.${suffix}`))).equals(contents)
          ? []
          : [`${name}.${suffix} holds other contents`];
      } catch (error) {
        return [`${name}.${suffix}: ${error.message}`];
      }
    });
  });
  assert.deepEqual(wrong, []);
});

// Both hold the whole program: the site's page, so that it starts in one
// request.
const PAGES = [
  {page: "the site's page", file: path.join(siteFolder, 'index.html')},
  {page: 'the single file', file: singleFile},
];

for (const {page: name, file} of PAGES)
  test(`${name} is under 1 MB, holds no script over 256 KiB, and its policy allows exactly the scripts that run`, () => {
    const page = readFileSync(file, 'utf8');
    assert.ok(Buffer.byteLength(page) < MAX_SINGLE_FILE, `${name} has ${Buffer.byteLength(page)} bytes`);
    const scripts = [...page.matchAll(/<script([^>]*)>([\s\S]*?)<\/script>/g)].map(([, attributes, text]) => ({
      data: /type="application\/octet-stream"/.test(attributes),
      text,
    }));
    assert.deepEqual(
      scripts.filter(({text}) => text.length > MAX_SCRIPT).map(({text}) => text.length),
      [],
      'scripts over the bound, in characters',
    );
    assert.ok(
      scripts.some(({data}) => data),
      'no data block',
    );

    const policy = page.match(/http-equiv="Content-Security-Policy" content="([^"]+)"/)[1];
    const scriptSources = policy
      .split(';')
      .map((directive) => directive.trim().split(/\s+/))
      .find(([name]) => name === 'script-src')
      .slice(1);
    const hash = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
    assert.deepEqual(
      scriptSources.filter((source) => source.startsWith("'sha256-")).sort(),
      scripts
        .filter(({data}) => !data)
        .map(({text}) => hash(text))
        .sort(),
    );
  });

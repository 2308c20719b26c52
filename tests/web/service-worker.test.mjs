// SPDX-License-Identifier: MIT
// The service worker on a first visit and after an update, counted at the
// server: each file of the site comes over the network once, whatever the
// server says about caching, and an update never leaves an old file in use.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {appendFile, cp, mkdtemp, readdir, readFile, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {Desktop, ROW, serve, siteFolder, until, webSuite} from './fixture.mjs';

const web = await webSuite();
const repository = fileURLToPath(new URL('../..', import.meta.url));

// The site's files as make web built them, less their compressed copies.
const siteFiles = async (folder) => (await readdir(folder)).filter((name) => !/\.(gz|br)$/.test(name)).sort();
const controlled = () => navigator.serviceWorker.controller !== null;
// The browser loads the page's icon for its tab by itself, apart from the
// page's own images of it, and with no validators it cannot reuse either's
// copy: the one file that a page cannot keep to one request there.
const ICON = 'morvane.svg';

for (const validators of [false, true]) {
  test(
    `a first visit fetches each file of the site once, from a server ${validators ? 'with' : 'without'} ` +
      'Last-Modified and ETag',
    ROW,
    async (t) => {
      const site = await serve(siteFolder, {validators});
      t.after(() => site.close());
      const desktop = await Desktop.open(await web.newContext(t, {from: site}), site.url);
      // In control once installed, its cache filled.
      assert.ok(await until(() => desktop.inPage(controlled)), 'no service worker in control');

      const times = new Map();
      for (const request of site.requests) {
        const name = request.path === '/' ? 'index.html' : request.path.slice(1);
        times.set(name, (times.get(name) ?? 0) + 1);
      }
      const allowed = (name) => (name === ICON && !validators ? 2 : 1);
      assert.deepEqual(
        [...times].filter(([name, count]) => count > allowed(name)).map(([name, count]) => `${name}: ${count} times`),
        [],
        'fetched more than once',
      );
      assert.deepEqual([...times.keys()].sort(), await siteFiles(siteFolder), 'the files fetched');
    },
  );
}

test('after an update the service worker keeps the new files, not those the browser cached before', ROW, async (t) => {
  const folder = await mkdtemp(path.join(tmpdir(), 'morvane-update-'));
  t.after(() => rm(folder, {recursive: true}));
  await cp(siteFolder, folder, {recursive: true});
  // The simplest server, where the browser can tell no version from another.
  const site = await serve(folder);
  t.after(() => site.close());
  const desktop = await Desktop.open(await web.newContext(t, {from: site}), site.url);
  assert.ok(await until(() => desktop.inPage(controlled)), 'no service worker in control');

  // Another build: the page and its style of other contents, and their worker.
  const marks = {'./': '<!-- another build -->', 'morvane.css': '/* another build */'};
  await appendFile(path.join(folder, 'index.html'), `${marks['./']}\n`);
  await appendFile(path.join(folder, 'morvane.css'), `${marks['morvane.css']}\n`);
  const worker = path.join(folder, 'service-worker.js');
  execFileSync(process.execPath, [
    path.join(repository, 'scripts/web-service-worker'),
    path.join(repository, 'src/platform/web/service-worker.js.in'),
    worker,
    ...(await siteFiles(folder)).filter((name) => name !== 'service-worker.js').map((name) => path.join(folder, name)),
  ]);
  const cacheName = (await readFile(worker, 'utf8')).match(/'(morvane-[0-9a-f]+)'/)[1];

  // The browser looks for a new worker on a navigation, at a time of its
  // choosing; the page asks at once. The new one takes over and drops the
  // old cache.
  await desktop.reload();
  await desktop.inPage(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
  const cacheNames = () => desktop.inPage(() => caches.keys().then((names) => names.join()));
  assert.equal(
    (await until(async () => (await cacheNames()) === cacheName && cacheName)) || (await cacheNames()),
    cacheName,
    'the caches once the new worker is in control',
  );
  await desktop.reload();
  for (const [name, mark] of Object.entries(marks)) {
    const served = await desktop.inPage((file) => fetch(file).then((response) => response.text()), name);
    assert.ok(served.includes(mark), `${name} is the old one`);
  }
});

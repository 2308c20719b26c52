// SPDX-License-Identifier: MIT
// build-web/morvane.html alone in a folder, opened from disk with the
// network cut, as from a USB stick on a school laptop.
import assert from 'node:assert/strict';
import {copyFile, mkdtemp, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {pathToFileURL} from 'node:url';
import {Desktop, ROW, expectedPicture, singleFile, webSuite} from './fixture.mjs';

const web = await webSuite();

test('the single file from disk with no network: both windows come up and Draw draws', ROW, async (t) => {
  const folder = await mkdtemp(path.join(tmpdir(), 'morvane-single-file-'));
  t.after(() => rm(folder, {recursive: true}));
  const file = path.join(folder, 'morvane.html');
  await copyFile(singleFile, file);

  const context = await web.newContext(t);
  await context.setOffline(true);
  // Whatever is asked of anything but a file fails; the desktop reports it.
  await context.route((url) => url.protocol !== 'file:', (route) => route.abort());
  const desktop = await Desktop.open(t, context, pathToFileURL(file).href);
  await desktop.draw.click();
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), []);
});

// SPDX-License-Identifier: MIT
// build-web/morvane.html alone in a folder, opened from disk with the
// network cut, as from a USB stick on a school laptop. WebKit's driver
// cuts no network: there nothing serves the page anyway.
import assert from 'node:assert/strict';
import {copyFile, mkdtemp, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {pathToFileURL} from 'node:url';
import {ROW, expectedPicture, singleFile, webSuite} from './fixture.mjs';

const web = await webSuite();

test('the single file from disk with no network: both windows come up and Draw draws', ROW, async (t) => {
  const folder = await mkdtemp(path.join(tmpdir(), 'morvane-single-file-'));
  t.after(() => rm(folder, {recursive: true}));
  const file = path.join(folder, 'morvane.html');
  await copyFile(singleFile, file);

  const desktop = await (await web.newContext(t)).newDesktop();
  if (desktop.tab.setOffline) await desktop.tab.setOffline(true);
  // Whatever is asked of anything but a file fails; the desktop reports it.
  if (desktop.tab.onlyFiles) await desktop.tab.onlyFiles();
  await desktop.goto(pathToFileURL(file).href);
  await desktop.click(desktop.draw);
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), []);
});

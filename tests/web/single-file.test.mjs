// SPDX-License-Identifier: MIT
// build-web/morvane.html opened from disk with the network cut, as on a
// school laptop from a USB stick.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {pathToFileURL} from 'node:url';
import {Desktop, ROW, expectedPicture, singleFile, webSuite} from './fixture.mjs';

const web = await webSuite();

test('the single file from disk with no network: both windows come up and Draw draws', ROW, async (t) => {
  const context = await web.newContext(t);
  await context.setOffline(true);
  // Whatever is asked of anything but a file fails; the desktop reports it.
  await context.route((url) => url.protocol !== 'file:', (route) => route.abort());
  const desktop = await Desktop.open(t, context, pathToFileURL(singleFile).href);
  await desktop.draw.click();
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), []);
});

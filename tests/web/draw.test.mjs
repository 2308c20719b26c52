// SPDX-License-Identifier: MIT
// Draw's pictures as the screen shows them: the reference pictures with the
// backend's kept differences, and only those.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, expectedPicture, webSuite} from './fixture.mjs';

const web = await webSuite();

test('one Draw shows the reference picture, a second the one with wider axes', ROW, async (t) => {
  const desktop = await web.open(t);
  await desktop.click(desktop.draw);
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), [], 'after one Draw');
  await desktop.click(desktop.draw);
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('two-clicks')), [], 'after two Draws');
});

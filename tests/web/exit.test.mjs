// SPDX-License-Identifier: MIT
// "Exit": the drawing window goes, then the program; the page offers to
// start it again, and that works.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {PANEL_BOX, ROW, expectedPicture, webSuite, whitePicture} from './fixture.mjs';

const web = await webSuite();

test('Exit hides the drawing window first, then ends with code 0; Start again starts afresh', ROW, async (t) => {
  const desktop = await web.open(t);
  await desktop.click(desktop.draw);
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), []);

  const going = await desktop.watchWindowsGoing();
  await desktop.click(desktop.exit);
  await desktop.expectEnded();
  assert.deepEqual(await going.steps(), [['Morvane'], ['Control Panel']], 'the windows in the order they went');

  await desktop.click(desktop.startAgain);
  await desktop.awaitWindows();
  assert.deepEqual(await desktop.box(desktop.panel), PANEL_BOX);
  assert.deepEqual(await desktop.awaitPicture(whitePicture()), [], 'the new picture');
  await desktop.click(desktop.draw);
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), [], 'after Draw in the new program');
});

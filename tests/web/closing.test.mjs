// SPDX-License-Identifier: MIT
// The windows' own Close buttons: the drawing window's ends the program,
// the panel's only hides the panel.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, expectedPicture, webSuite} from './fixture.mjs';

const web = await webSuite();

test("the drawing window's Close ends the program with code 0", ROW, async (t) => {
  const desktop = await web.open(t);
  await desktop.click(desktop.button('Close', desktop.drawing));
  await desktop.expectEnded();
});

test("the panel's Close only hides the panel; the drawing window's then ends the program", ROW, async (t) => {
  const desktop = await web.open(t);
  await desktop.click(desktop.draw);
  const drawn = expectedPicture('one-click');
  assert.deepEqual(await desktop.awaitPicture(drawn), []);

  await desktop.click(desktop.button('Close', desktop.panel));
  await desktop.waitFor(desktop.panel, {hidden: true});
  // A wrong ending would have shown by the time the page has painted.
  await desktop.settled();
  assert.equal(await desktop.exitCodeNow(), null, 'ended');
  assert.equal(await desktop.isVisible(desktop.drawing), true, 'the drawing window is shown');
  assert.deepEqual(await desktop.awaitPicture(drawn), [], 'the picture stayed');

  await desktop.click(desktop.button('Close', desktop.drawing));
  await desktop.expectEnded();
});

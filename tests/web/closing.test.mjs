// SPDX-License-Identifier: MIT
// The windows' own Close buttons: the drawing window's ends the program,
// the panel's only hides the panel.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, expectedPicture, webSuite} from './fixture.mjs';

const web = await webSuite();

test("the drawing window's Close ends the program with code 0", ROW, async (t) => {
  const desktop = await web.open(t);
  await desktop.button('Close', desktop.drawing).click();
  await desktop.expectEnded();
});

test("the panel's Close only hides the panel; the drawing window's then ends the program", ROW, async (t) => {
  const desktop = await web.open(t);
  await desktop.draw.click();
  const drawn = expectedPicture('one-click');
  assert.deepEqual(await desktop.awaitPicture(drawn), []);

  await desktop.button('Close', desktop.panel).click();
  await desktop.panel.waitFor({state: 'hidden'});
  // Time for a wrong ending to show.
  await desktop.page.waitForTimeout(500);
  assert.equal(await desktop.page.evaluate(() => document.documentElement.dataset.exitCode), undefined, 'ended');
  assert.equal(await desktop.drawing.isVisible(), true, 'the drawing window is shown');
  assert.deepEqual(await desktop.awaitPicture(drawn), [], 'the picture stayed');

  await desktop.button('Close', desktop.drawing).click();
  await desktop.expectEnded();
});

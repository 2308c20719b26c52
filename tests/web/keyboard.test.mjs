// SPDX-License-Identifier: MIT
// The Control Panel from the keyboard.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, expectedPicture, webSuite, whitePicture} from './fixture.mjs';

const web = await webSuite();

test('Tab and Shift+Tab go round Draw and Exit, Escape does nothing, Enter and Space click', ROW, async (t) => {
  const desktop = await web.open(t);
  const {keyboard} = desktop.page;
  const focused = () => desktop.page.evaluate(() => document.activeElement.textContent);
  assert.equal(await focused(), 'Draw');
  for (const [key, then] of [['Tab', 'Exit'], ['Tab', 'Draw'], ['Shift+Tab', 'Exit'], ['Shift+Tab', 'Draw']]) {
    await keyboard.press(key);
    assert.equal(await focused(), then, `the focus after ${key}`);
  }

  await keyboard.press('Escape');
  // Time for a wrong answer to show.
  await desktop.page.waitForTimeout(500);
  assert.equal(await focused(), 'Draw', 'the focus after Escape');
  assert.equal(await desktop.drawing.isVisible(), true, 'the drawing window after Escape');
  assert.equal(await desktop.panel.isVisible(), true, 'the panel after Escape');
  assert.deepEqual(await desktop.awaitPicture(whitePicture()), [], 'the picture after Escape');

  await keyboard.press('Enter');
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), [], 'after Enter');
  await keyboard.press('Space');
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('two-clicks')), [], 'after Space');

  await keyboard.press('Tab');
  await keyboard.press('Space');
  await desktop.expectEnded();
});

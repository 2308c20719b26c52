// SPDX-License-Identifier: MIT
// The Control Panel from the keyboard.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, expectedPicture, webSuite, whitePicture} from './fixture.mjs';

const web = await webSuite();

const focused = (desktop) => desktop.inPage(() => document.activeElement.textContent);

test('Tab and Shift+Tab go round Draw and Exit, Escape does nothing, Enter and Space click', ROW, async (t) => {
  const desktop = await web.open(t);
  assert.equal(await focused(desktop), 'Draw');
  for (const [key, then] of [
    ['Tab', 'Exit'],
    ['Tab', 'Draw'],
    ['Shift+Tab', 'Exit'],
    ['Shift+Tab', 'Draw'],
  ]) {
    await desktop.press(key);
    assert.equal(await focused(desktop), then, `the focus after ${key}`);
  }

  await desktop.press('Escape');
  // A wrong answer would have shown by the time the page has painted.
  await desktop.settled();
  assert.equal(await focused(desktop), 'Draw', 'the focus after Escape');
  assert.equal(await desktop.isVisible(desktop.drawing), true, 'the drawing window after Escape');
  assert.equal(await desktop.isVisible(desktop.panel), true, 'the panel after Escape');
  assert.deepEqual(await desktop.awaitPicture(whitePicture()), [], 'the picture after Escape');

  await desktop.press('Enter');
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), [], 'after Enter');
  await desktop.press('Space');
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('two-clicks')), [], 'after Space');

  await desktop.press('Tab');
  await desktop.press('Space');
  await desktop.expectEnded();
});

// A button of the platform clicks when Space is released: held down, it
// has not clicked yet. Key down and key up are sent apart here.
test('Space clicks when released, not when pressed', ROW, async (t) => {
  const desktop = await web.open(t);
  assert.equal(await focused(desktop), 'Draw');
  await desktop.keyDown('Space');
  await desktop.settled();
  assert.deepEqual(await desktop.awaitPicture(whitePicture()), [], 'the picture with Space held down');
  await desktop.keyUp('Space');
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), [], 'once Space is released');

  // On Exit too: held, the program runs on; released, it ends.
  await desktop.press('Tab');
  await desktop.keyDown('Space');
  await desktop.settled();
  assert.equal(await desktop.exitCodeNow(), null, 'ended with Space held down');
  assert.equal(await desktop.isVisible(desktop.drawing), true, 'the drawing window with Space held down');
  await desktop.keyUp('Space');
  await desktop.expectEnded();
});

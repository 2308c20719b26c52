// SPDX-License-Identifier: MIT
// The program as it comes up in the page.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, until, webSuite, whitePicture} from './fixture.mjs';

const web = await webSuite();

test('both windows where designed, the picture white, the Control Panel active with the focus on Draw', ROW, async (t) => {
  const desktop = await web.open(t);
  assert.deepEqual(await desktop.panel.boundingBox(), {x: 9, y: 43, width: 210, height: 119});
  const {x, y} = await desktop.drawing.boundingBox();
  assert.deepEqual({x, y}, {x: 220, y: 40});
  const client = await desktop.drawing.locator('.client').boundingBox();
  assert.deepEqual({width: client.width, height: client.height}, {width: 500, height: 500});
  // The picture fills the client area from its top left.
  assert.deepEqual(await desktop.pictureCanvas.boundingBox(), client);
  // Nothing to scroll at the designed sizes (headless Chromium would hide
  // the scroll bars themselves).
  for (const window of [desktop.panel, desktop.drawing])
    assert.equal(await window.locator('.client').evaluate((area) =>
      area.scrollWidth > area.clientWidth || area.scrollHeight > area.clientHeight), false, 'a client area scrolls');
  assert.deepEqual(await desktop.awaitPicture(whitePicture()), []);

  const active = (window) => window.evaluate((section) => section.classList.contains('active'));
  await until(() => active(desktop.panel));
  const activeTitles = await desktop.page.locator('section.window.active .title').allTextContents();
  assert.deepEqual(activeTitles, ['Control Panel'], 'the active windows');
  assert.equal(await desktop.draw.evaluate((button) => button === document.activeElement), true, 'focus on Draw');
});

// SPDX-License-Identifier: MIT
// A screen of twice the density: the picture scaled up sharply. In WebKit
// the screen's density is GTK's scale (GDK_SCALE), which the engine's
// module gives MiniBrowser.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {PANEL_BOX, ROW, expectedPicture, inBlocks, webSuite} from './fixture.mjs';

const web = await webSuite();

test('at two device pixels a CSS pixel, each picture pixel is a 2x2 block of its own colour', ROW, async (t) => {
  const desktop = await web.open(t, {deviceScaleFactor: 2});
  assert.equal(await desktop.inPage(() => window.devicePixelRatio), 2);
  assert.deepEqual(await desktop.box(desktop.panel), PANEL_BOX);
  await desktop.click(desktop.draw);
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click'), inBlocks(2)), []);
});

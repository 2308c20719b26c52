// SPDX-License-Identifier: MIT
// A screen of twice the density: the picture scaled up sharply.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, expectedPicture, inBlocks, webSuite} from './fixture.mjs';

const web = await webSuite();

test('at two device pixels a CSS pixel, each picture pixel is a 2x2 block of its own colour', ROW, async (t) => {
  const desktop = await web.open(t, {deviceScaleFactor: 2});
  assert.deepEqual(await desktop.panel.boundingBox(), {x: 9, y: 43, width: 210, height: 119});
  await desktop.draw.click();
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click'), inBlocks(2)), []);
});

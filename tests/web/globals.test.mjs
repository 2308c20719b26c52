// SPDX-License-Identifier: MIT
// The page's scripts are modules that leave the window alone: once both
// windows are up, and again once the program has ended and started again,
// the window has no property of its own beyond those of a bare page in the
// same engine (an empty frame of the same origin).
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, webSuite} from './fixture.mjs';

const web = await webSuite();

// The window's own names that a bare frame's window lacks, less the tests'
// own recorders (fixture.mjs), which the driver puts in every page.
const added = () => {
  const frame = document.createElement('iframe');
  document.body.append(frame);
  const bare = new Set(Object.getOwnPropertyNames(frame.contentWindow));
  frame.remove();
  return Object.getOwnPropertyNames(window).filter((name) => !bare.has(name) && !name.startsWith('morvaneTest'));
};

test('the page adds no global of its own to the window', ROW, async (t) => {
  const desktop = await web.open(t);
  assert.deepEqual(await desktop.inPage(added), [], 'with both windows up');
  await desktop.click(desktop.draw);
  await desktop.click(desktop.exit);
  await desktop.expectEnded();
  await desktop.click(desktop.startAgain);
  await desktop.awaitWindows();
  assert.deepEqual(await desktop.inPage(added), [], 'started again');
});

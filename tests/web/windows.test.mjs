// SPDX-License-Identifier: MIT
// The page's window manager: a window moves by its title bar and resizes
// at its edges and corners, with the mouse and with a finger. WebKit's
// driver sends touch as mouse events: there the mouse alone.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, webSuite} from './fixture.mjs';

const web = await webSuite();

// Where each drag starts, from the window's box, and how the box changes
// by a drag of (dx, dy). The frame is 4 pixels; its corners take 8.
const drags = [
  {
    what: 'the title bar',
    window: 'panel',
    at: (box) => ({x: box.x + 60, y: box.y + 12}),
    dx: 40,
    dy: 30,
    change: {x: 40, y: 30, width: 0, height: 0},
  },
  {
    what: 'the bottom right corner',
    window: 'panel',
    at: (box) => ({x: box.x + box.width - 2, y: box.y + box.height - 2}),
    dx: 30,
    dy: 20,
    change: {x: 0, y: 0, width: 30, height: 20},
  },
  {
    what: 'the left edge',
    window: 'drawing',
    at: (box) => ({x: box.x + 2, y: box.y + 200}),
    dx: -20,
    dy: 15,
    change: {x: -20, y: 0, width: 20, height: 0},
  },
  {
    what: 'the top edge',
    window: 'drawing',
    at: (box) => ({x: box.x + 200, y: box.y + 1}),
    dx: 25,
    dy: -10,
    change: {x: 0, y: -10, width: 0, height: 10},
  },
  {
    what: 'the top left corner',
    window: 'panel',
    at: (box) => ({x: box.x + 1, y: box.y + 1}),
    dx: -5,
    dy: -6,
    change: {x: -5, y: -6, width: 5, height: 6},
  },
];

for (const pointer of ['mouse', 'touch']) {
  const skip = pointer === 'touch' && web.engine === 'webkit' && 'WebKitWebDriver sends touch as mouse events';
  test(
    `with the ${pointer}, a window moves by its title bar and resizes at its edges and corners`,
    {...ROW, skip},
    async (t) => {
      const desktop = await web.open(t);
      for (const {what, window, at, dx, dy, change} of drags) {
        const before = await desktop.box(desktop[window]);
        const from = at(before);
        await desktop.drag(from, {x: from.x + dx, y: from.y + dy}, pointer);
        const expected = Object.fromEntries(Object.entries(before).map(([key, value]) => [key, value + change[key]]));
        assert.deepEqual(await desktop.box(desktop[window]), expected, `the ${window} dragged by ${what}`);
      }
    },
  );
}

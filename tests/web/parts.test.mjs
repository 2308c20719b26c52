// SPDX-License-Identifier: MIT
// Exploring the picture part by part from the keyboard: the tree beside the
// picture, the keys, each part's box where its pixels are on screen, and its
// mark, which never reaches the picture's pixels.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, expectedPicture, inBlocks, webSuite, whitePicture} from './fixture.mjs';

const web = await webSuite();

const TEAL = 0x00a0a0;
const PURPLE = 0xa000a0;
const BLACK = 0x000000;

// What has the focus: a part by its name, its depth in the tree and its box
// on screen; the picture by its role.
const focused = (desktop) =>
  desktop.inPage(() => {
    const element = document.activeElement;
    const role = element.getAttribute('role');
    if (role !== 'treeitem') return {role, name: element.getAttribute('aria-label')};
    let level = 0;
    for (let at = element; at; at = at.parentElement?.closest('[role="treeitem"]')) ++level;
    const {x, y, width, height} = element.getBoundingClientRect();
    return {role, name: element.getAttribute('aria-label'), level, box: {x, y, width, height}};
  });

// The top-level parts' names, in order.
const topLevel = (desktop) =>
  desktop.inPage(() =>
    [...document.querySelectorAll('[role="tree"] > [role="treeitem"]')].map((item) => item.getAttribute('aria-label')),
  );

// A part's box on screen, in device pixels from the picture's corner:
// `scale` of them a CSS pixel.
const onScreen = (box, canvas, scale) => ({
  left: Math.round((box.x - canvas.x) * scale),
  top: Math.round((box.y - canvas.y) * scale),
  right: Math.round((box.x + box.width - canvas.x) * scale),
  bottom: Math.round((box.y + box.height - canvas.y) * scale),
});

// A part's box holds all its pixels, and is at most two picture pixels (k
// device pixels each) wider on a side: the backends' rasterisers differ by
// a pixel beside a slanted edge and at its far end.
function assertHolds(box, pixels, what, k = 1) {
  const holds =
    box.left <= pixels.left && box.top <= pixels.top && box.right >= pixels.right && box.bottom >= pixels.bottom;
  const tight = ['left', 'top', 'right', 'bottom'].every((side) => Math.abs(box[side] - pixels[side]) <= 2 * k);
  assert.ok(holds && tight, `${what}: the box ${JSON.stringify(box)}, its pixels ${JSON.stringify(pixels)}`);
}

// The box of the pixels of one colour, in the picture's pixels.
function colourBox(picture, colour) {
  let box = null;
  for (let y = 0; y < picture.height; ++y)
    for (let x = 0; x < picture.width; ++x)
      if (picture.at(x, y) === colour)
        box = box
          ? {
              left: Math.min(box.left, x),
              top: Math.min(box.top, y),
              right: Math.max(box.right, x + 1),
              bottom: Math.max(box.bottom, y + 1),
            }
          : {left: x, top: y, right: x + 1, bottom: y + 1};
  return box;
}

async function drawAndFocusPicture(desktop) {
  await desktop.click(desktop.draw);
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), [], 'after Draw');
  await desktop.click(desktop.pictureCanvas);
  assert.equal((await focused(desktop)).role, 'img', 'the focus on the picture');
}

// Presses keys until a part whose name matches is current.
async function downTo(desktop, pattern) {
  for (let step = 0; step < 20; ++step) {
    await desktop.press('ArrowDown');
    const now = await focused(desktop);
    if (pattern.test(now.name)) return now;
  }
  assert.fail(`no part named ${pattern}`);
}

test('before the first Draw the picture has no parts, and its keys do nothing', ROW, async (t) => {
  const desktop = await web.open(t);
  await desktop.click(desktop.pictureCanvas);
  for (const key of ['ArrowDown', 'ArrowRight', 'End', 'm']) {
    await desktop.press(key);
    assert.equal((await focused(desktop)).role, 'img', `the focus after ${key}`);
  }
  assert.deepEqual(await topLevel(desktop), [], 'the parts before Draw');
  assert.deepEqual(await desktop.awaitPicture(whitePicture()), [], 'the picture');
});

test('the keys walk the tree, and Escape goes back to the whole picture as it was', ROW, async (t) => {
  const desktop = await web.open(t);
  await drawAndFocusPicture(desktop);
  const names = await topLevel(desktop);
  assert.ok(names.length >= 4, `the top-level parts: ${names}`);

  const walk = [
    ['ArrowDown', 1, names[0]],
    ['ArrowDown', 1, names[1]],
    ['ArrowUp', 1, names[0]],
    ['End', 1, names.at(-1)],
    ['Home', 1, names[0]],
    ['ArrowDown', 1, names[1]],
  ];
  for (const [key, level, name] of walk) {
    await desktop.press(key);
    assert.deepEqual(
      [(await focused(desktop)).level, (await focused(desktop)).name],
      [level, name],
      `the part after ${key}`,
    );
  }
  await desktop.press('ArrowRight');
  const child = await focused(desktop);
  assert.equal(child.level, 2, `the part after Right: ${child.name}`);
  assert.equal(
    await desktop.inPage(() =>
      document.activeElement.closest('[role="group"]').parentElement.getAttribute('aria-expanded'),
    ),
    'true',
    'its parent, open',
  );
  await desktop.press('ArrowLeft');
  assert.deepEqual((await focused(desktop)).name, names[1], 'the part after Left');
  await desktop.press('ArrowLeft');
  assert.equal((await focused(desktop)).role, 'img', 'Left from a top-level part');

  // As a screen reader's caret moves the focus to a part: the keys go on
  // from there.
  await desktop.inPage(() => document.querySelectorAll('[role="tree"] > [role="treeitem"]')[2].focus());
  await desktop.press('ArrowDown');
  assert.equal((await focused(desktop)).name, names[3], 'Down from a part the focus was moved to');
  await desktop.press('Escape');
  await desktop.press('ArrowDown');
  assert.equal((await focused(desktop)).name, names[0], 'Down from the whole picture');
  await desktop.press('Escape');
  assert.equal((await focused(desktop)).role, 'img', 'the focus after Escape');
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), [], 'the screen after Escape');
});

test(
  "each triangle's box is where its pixels are, M goes to the other, and the mark stays off the picture",
  ROW,
  async (t) => {
    const desktop = await web.open(t);
    await drawAndFocusPicture(desktop);
    const shown = await desktop.picture();
    const canvas = await desktop.box(desktop.pictureCanvas);
    const scale = shown.width / canvas.width;

    const teal = await downTo(desktop, /^teal triangle/);
    assertHolds(onScreen(teal.box, canvas, scale), colourBox(shown, TEAL), 'the teal triangle');
    await desktop.press('m');
    const purple = await focused(desktop);
    assert.match(purple.name, /^purple triangle/, 'the part after M');
    assertHolds(onScreen(purple.box, canvas, scale), colourBox(shown, PURPLE), 'the purple triangle');

    // The mark: black just around the part's box on screen, in the page's
    // pixels, never in the picture's.
    await desktop.settled();
    const marked = await desktop.picture();
    const box = onScreen(purple.box, canvas, scale);
    for (const [x, y] of [
      [box.left - 1, box.top + 5],
      [box.right, box.bottom - 5],
      [box.left + 5, box.top - 1],
      [box.right - 5, box.bottom],
    ])
      assert.equal(marked.at(x, y), BLACK, `the mark at (${x}, ${y})`);
    const picture = await desktop.inPage(() => {
      const canvas = document.querySelector('[role="img"][aria-label="Picture"]');
      const {data} = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let black = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] === 0) ++black;
      return black;
    });
    assert.equal(picture, 0, "black pixels in the picture's own pixels");
    await desktop.press('Escape');
    assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), [], 'the screen after Escape');
  },
);

// Where the picture is shown in blocks of k by k device pixels at a
// fractional ratio, the parts follow it.
test(
  "on a phone, 412x915 at 2.625, the teal triangle's box is where its pixels are",
  {...ROW, skip: web.engine === 'webkit' && "WebKitWebDriver's screen has GTK's whole scale alone"},
  async (t) => {
    const [ratio, k] = [2.625, 2];
    const desktop = await web.open(t, {viewport: {width: 412, height: 915}, deviceScaleFactor: ratio, asScreen: true});
    await desktop.click(desktop.draw);
    const onDevice = () => desktop.pictureOnDevice(ratio, k);
    assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click'), inBlocks(k), onDevice), [], 'after Draw');
    await desktop.click(desktop.pictureCanvas);
    const teal = await downTo(desktop, /^teal triangle/);
    const box = onScreen(teal.box, await desktop.box(desktop.pictureCanvas), ratio);
    assertHolds(box, colourBox(await onDevice(), TEAL), 'the teal triangle', k);
  },
);

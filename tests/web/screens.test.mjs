// SPDX-License-Identifier: MIT
// The page on the screens students have: phones upright and on their side,
// tablets, laptops scaled to 125 % and 150 %, a narrowed browser window. On
// each, both windows are wholly on the screen with nothing to scroll, the
// buttons are big enough for a finger, and each picture pixel is one
// uniform block of k by k device pixels, k a whole number. In Chromium a
// ratio is the screen's own (a browser of its own); in Firefox the driver's
// (WebDriver BiDi's), which lays out on device pixels as a screen does.
// WebKit's screen is GTK's, of a whole scale and no other: its rows are
// skipped.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {PANEL_BOX, ROW, expectedPicture, inBlocks, webSuite} from './fixture.mjs';

const web = await webSuite();
const skip = web.engine === 'webkit' && "WebKitWebDriver's screen has GTK's whole scale alone";

// How the windows stand: where the program put them, side by side along
// the top, or the Control Panel above the drawing window.
const AS_PLACED = 'as placed';
const SIDE_BY_SIDE = 'side by side';
const STACKED = 'stacked';

// Each screen: its CSS size, its device pixels a CSS pixel, whether it is
// touched, and the layout that the page gives it, k device pixels a
// picture pixel.
const screens = [
  {screen: 'a small phone', width: 360, height: 640, ratio: 3, touch: true, k: 2, layout: STACKED},
  {screen: 'a phone', width: 390, height: 844, ratio: 3, touch: true, k: 2, layout: STACKED},
  {screen: 'a large phone', width: 412, height: 915, ratio: 2.625, touch: true, k: 2, layout: STACKED},
  {screen: 'a phone on its side', width: 844, height: 390, ratio: 3, touch: true, k: 2, layout: SIDE_BY_SIDE},
  {screen: 'a laptop at 150 %', width: 1280, height: 720, ratio: 1.5, k: 1, layout: AS_PLACED},
  {screen: 'a laptop at 125 %', width: 1536, height: 864, ratio: 1.25, k: 1, layout: AS_PLACED},
  {screen: 'a desktop', width: 1280, height: 800, ratio: 1, k: 1, layout: AS_PLACED},
  {screen: 'a narrowed window', width: 600, height: 700, ratio: 2, k: 2, layout: STACKED},
  {screen: 'a 1920x1080 screen zoomed to 200 %', width: 960, height: 540, ratio: 2, k: 2, layout: SIDE_BY_SIDE},
];

// What the screen holds: the viewport, how far the desktop scrolls, and
// each window's box.
const screenNow = (desktop) =>
  desktop.inPage(() => {
    const root = document.getElementById('desktop');
    return {
      ratio: window.devicePixelRatio,
      width: document.documentElement.clientWidth,
      height: document.documentElement.clientHeight,
      scrolls: [root, document.scrollingElement].some(
        (element) => element.scrollWidth > element.clientWidth || element.scrollHeight > element.clientHeight,
      ),
    };
  });

const right = (box) => box.x + box.width;
const bottom = (box) => box.y + box.height;

// Within a device pixel, where the page moved a window to put its picture
// on a whole device pixel.
function near(actual, expected, ratio, what) {
  for (const key of Object.keys(expected))
    assert.ok(Math.abs(actual[key] - expected[key]) < 1 / ratio + 1e-6, `${what} at ${JSON.stringify(actual)}`);
}

// Both windows wholly on the screen, nothing to scroll, and the windows
// standing as the layout says, where it says.
async function expectLayout(desktop, {width, height, ratio, layout}) {
  const now = await screenNow(desktop);
  assert.deepEqual({width: now.width, height: now.height}, {width, height});
  assert.ok(Math.abs(now.ratio - ratio) < 1e-3, `devicePixelRatio ${now.ratio}`);
  assert.equal(now.scrolls, false, 'the desktop scrolls');
  const panel = await desktop.box(desktop.panel);
  const drawing = await desktop.box(desktop.drawing);
  for (const [what, box] of Object.entries({panel, drawing}))
    assert.ok(
      box.x >= 0 && box.y >= 0 && right(box) <= width && bottom(box) <= height,
      `the ${what} window at ${JSON.stringify(box)} is not wholly on a screen of ${width}x${height}`,
    );
  if (layout === AS_PLACED) {
    near(panel, PANEL_BOX, ratio, 'the Control Panel');
    near(drawing, {x: 220, y: 40}, ratio, 'the drawing window');
  } else if (layout === SIDE_BY_SIDE) {
    assert.ok(right(panel) <= drawing.x && Math.abs(panel.y - drawing.y) < 1, 'not side by side');
  } else if (layout === STACKED) {
    assert.ok(bottom(panel) <= drawing.y && Math.abs(panel.x - drawing.x) < 1, 'not one above the other');
  }
}

// Draw and Exit, and what a finger hits of each Close: at least 24 by 24,
// the square from 4 pixels left of the button and 7 above it (the title
// bar is shorter than 24).
async function expectTouchSized(desktop) {
  for (const button of [desktop.draw, desktop.exit]) {
    const {width, height} = await desktop.box(button);
    assert.ok(width >= 24 && height >= 24, `${button.button} is ${width}x${height}`);
  }
  for (const window of [desktop.panel, desktop.drawing]) {
    const missed = await desktop.on(desktop.within(window, '.close'), (close) => {
      const {x, y} = close.getBoundingClientRect();
      const corners = [0.5, 23.5].flatMap((dx) => [0.5, 23.5].map((dy) => [x - 4 + dx, y - 7 + dy]));
      return corners.filter(([cx, cy]) => document.elementFromPoint(cx, cy)?.closest('.close') !== close);
    });
    assert.deepEqual(missed, [], `points of the ${window.window} window's Close's 24 by 24 that miss it`);
  }
}

// The picture as the screen shows it: k by k blocks, the bitmap's pixels.
async function expectPicture(desktop, ratio, k) {
  const box = await desktop.box(desktop.pictureCanvas);
  assert.deepEqual(
    [box.width, box.height].map((side) => Math.round(side * ratio)),
    [500 * k, 500 * k],
    'the picture in device pixels',
  );
  assert.deepEqual(
    await desktop.awaitPicture(expectedPicture('one-click'), inBlocks(k), () => desktop.pictureOnDevice(ratio, k)),
    [],
  );
}

for (const row of screens) {
  const {screen, width, height, ratio, touch = false, k} = row;
  test(
    `on ${screen}, ${width}x${height} at ${ratio}, both windows are whole and the picture is in ${k}x${k} blocks`,
    {...ROW, skip},
    async (t) => {
      const desktop = await web.open(t, {viewport: {width, height}, deviceScaleFactor: ratio, touch, asScreen: true});
      await expectLayout(desktop, row);
      await expectTouchSized(desktop);
      if (touch && desktop.tab.touch) await desktop.tap(desktop.draw);
      else await desktop.click(desktop.draw);
      await expectPicture(desktop, ratio, k);
    },
  );
}

// Drags a window by its title bar to the place given.
async function moveWindow(desktop, window, to) {
  const box = await desktop.box(window);
  const from = {x: box.x + 60, y: box.y + 10};
  await desktop.drag(from, {x: from.x + to.x - box.x, y: from.y + to.y - box.y});
  near(await desktop.box(window), to, 1, `the ${window.window} window dragged`);
}

// The screen changes while the program runs: the page lays the windows out
// anew and the picture stays as drawn; a window that the user moved stays
// where it was put while it is wholly on the screen.
const changes = [
  {
    change: 'a phone turned on its side',
    before: {width: 390, height: 844, ratio: 3, k: 2, layout: STACKED},
    after: {width: 844, height: 390, ratio: 3, k: 2, drawingAt: {x: 226, y: 8}},
    kept: {window: 'panel', to: {x: 8, y: 250}},
  },
  {
    change: 'a phone whose ratio goes from 2 to 3, the size staying',
    before: {width: 390, height: 844, ratio: 2, k: 1, layout: STACKED},
    after: {width: 390, height: 844, ratio: 3, k: 2, drawingAt: {x: 8, y: 135}},
    kept: {window: 'panel', to: {x: 100, y: 600}},
    // Real Chromium tells the page; its emulation does not.
    skipIn: {chromium: "Chromium's emulation changes devicePixelRatio without a change of matchMedia's match"},
  },
  {
    change: 'a 1920x1080 screen zoomed to 200 %',
    before: {width: 1920, height: 1080, ratio: 1, k: 1, layout: AS_PLACED},
    after: {width: 960, height: 540, ratio: 2, k: 2, drawingAt: {x: 226, y: 8}},
    kept: {window: 'panel', to: {x: 700, y: 300}},
    returned: {window: 'drawing', to: {x: 1200, y: 500}},
  },
];

for (const {change, before, after, kept, returned, skipIn = {}} of changes) {
  const rowSkip = skip || skipIn[web.engine];
  test(`on ${change}, the page lays the windows out anew and keeps the picture`, {...ROW, skip: rowSkip}, async (t) => {
    // The ratio the row starts at is the screen's own, a change the
    // driver's (Chromium's lays a changed ratio out on CSS pixels, which
    // are device pixels at a whole ratio).
    const desktop = await web.open(t, {
      viewport: {width: before.width, height: before.height},
      deviceScaleFactor: before.ratio,
      asScreen: true,
    });
    await expectLayout(desktop, before);
    await desktop.click(desktop.draw);
    await expectPicture(desktop, before.ratio, before.k);
    await moveWindow(desktop, desktop[kept.window], kept.to);
    if (returned) await moveWindow(desktop, desktop[returned.window], returned.to);
    await desktop.tab.setScreen({viewport: {width: after.width, height: after.height}, deviceScaleFactor: after.ratio});
    await desktop.settled();
    near(await desktop.box(desktop[kept.window]), kept.to, after.ratio, `the moved ${kept.window} window`);
    // Not moved, or moved where it is no longer whole: in the new layout.
    near(await desktop.box(desktop.drawing), after.drawingAt, after.ratio, 'the drawing window');
    await expectLayout(desktop, {...after, layout: null});
    await expectPicture(desktop, after.ratio, after.k);
  });
}

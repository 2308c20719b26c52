// SPDX-License-Identifier: MIT
// What a screen reader finds in the page, read from Chromium's accessibility
// tree and the page's focus: the picture as its window's one tab stop, Tab
// kept inside the windows, Draw's status message, and the description as
// text of the page. Faster than the Orca rows (orca.test.mjs), and they say
// why a spoken row fails.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, expectedPicture, pictureTexts, until, webSuite, whitePicture} from './fixture.mjs';

const web = await webSuite();

// What has the focus: a button by its caption, the picture by its name.
const focused = (desktop) =>
  desktop.inPage(() => {
    const element = document.activeElement;
    if (!element || element === document.body) return 'the page';
    return element.getAttribute('aria-label') || element.textContent;
  });

// The tree's nodes under the dialog of the given name, in reading order,
// without those the tree ignores.
async function dialogNodes(desktop, name) {
  const {nodes} = await desktop.tab.session.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const found = [];
  const visit = (node, inside) => {
    const here = inside || (node.role?.value === 'dialog' && node.name?.value === name);
    if (here && !node.ignored) found.push(node);
    for (const id of node.childIds ?? []) visit(byId.get(id), here);
  };
  visit(
    nodes.find((node) => !node.parentId),
    false,
  );
  return found;
}

// The text a reading of the page (say all) meets in the window: its text
// runs, and each named control as "role name".
async function readingOf(desktop, name) {
  return (await dialogNodes(desktop, name)).flatMap((node) => {
    const role = node.role?.value;
    if (role === 'StaticText') return [node.name.value];
    if (['button', 'image'].includes(role)) return [`${role} ${node.name.value}`];
    return [];
  });
}

// A click on a window's title bar, near its start: away from its Close
// button.
const clickTitleBar = (desktop, window) => desktop.click(desktop.within(window, '.title-bar'), {x: 60, y: 8});

test('the picture takes the focus when its window becomes active, and its pixels stay as drawn', ROW, async (t) => {
  const desktop = await web.open(t);
  assert.equal(await focused(desktop), 'Draw', 'the focus at start');
  await clickTitleBar(desktop, desktop.drawing);
  assert.equal(await focused(desktop), 'Picture', "after a click on the drawing window's title bar");
  const picture = (await dialogNodes(desktop, 'Morvane')).find((node) => node.role?.value === 'image');
  assert.ok(
    picture.properties.some((property) => property.name === 'focusable'),
    'the picture is focusable',
  );
  assert.deepEqual(await desktop.awaitPicture(whitePicture()), [], 'the white picture with the focus on it');

  await clickTitleBar(desktop, desktop.panel);
  assert.equal(await focused(desktop), 'Draw', "after a click on the Control Panel's title bar");
  await desktop.press('Space');
  await desktop.click(desktop.pictureCanvas);
  assert.equal(await focused(desktop), 'Picture', 'after a click on the picture');
  assert.deepEqual(
    await desktop.awaitPicture(expectedPicture('one-click')),
    [],
    'the drawn picture with the focus on it',
  );
});

// From each element of a window that is not in its tab order, and from the
// page itself with a window active, Tab and Shift+Tab go into that window's
// tab order. `from` puts the focus there, as a click or a screen reader's
// reading position does.
const outside = [
  {window: 'Control Panel', from: 'its Close button', tab: 'Draw', shiftTab: 'Exit'},
  {window: 'Morvane', from: 'its Close button', tab: 'Picture', shiftTab: 'Picture'},
  {window: 'Control Panel', from: 'the page, reading at its Close button', tab: 'Draw', shiftTab: 'Exit'},
  {window: 'Morvane', from: 'the page, reading at its Close button', tab: 'Picture', shiftTab: 'Picture'},
  {window: 'Morvane', from: 'the picture', tab: 'Picture', shiftTab: 'Picture'},
];

test("Tab and Shift+Tab from a Close button or the page go round the active window's tab order", ROW, async (t) => {
  const desktop = await web.open(t);
  for (const {window, from, tab, shiftTab} of outside) {
    for (const [key, expected] of [
      ['Tab', tab],
      ['Shift+Tab', shiftTab],
    ]) {
      const dialog = window === 'Morvane' ? desktop.drawing : desktop.panel;
      await clickTitleBar(desktop, dialog);
      await desktop.on(
        desktop.within(dialog, '.close'),
        (close, where) => {
          if (where === 'its Close button') {
            close.focus();
          } else if (where.startsWith('the page')) {
            // Orca's browse mode leaves the focus on the page and the caret
            // in the button's text: the browser's own Tab starts from there.
            document.activeElement.blur();
            window.getSelection().collapse(close.firstChild, 0);
          }
        },
        from,
      );
      await desktop.press(key);
      assert.equal(await focused(desktop), expected, `${key} in ${window} from ${from}`);
    }
  }
});

// The status region's messages: each text it was given, as a mutation
// observer sees them from the moment this is called.
async function watchStatus(desktop) {
  await desktop.inPage(() => {
    const region = document.querySelector('[role="status"][aria-live="polite"]');
    const said = [];
    window.morvaneTestStatus = {said, changed: performance.now()};
    new MutationObserver(() => {
      window.morvaneTestStatus.changed = performance.now();
      if (region.textContent) said.push(region.textContent);
    }).observe(region, {subtree: true, childList: true, characterData: true});
  });
  return () => desktop.inPage(() => window.morvaneTestStatus.said.map((text) => text.trim()));
}

// The region has been left empty: not only cleared before a message, which
// is set a tenth of a second later.
const statusEmptied = (desktop) =>
  desktop.inPage(
    () =>
      document.querySelector('.status').textContent === '' &&
      performance.now() - window.morvaneTestStatus.changed > 500,
  );

test('each Draw says its description once in a polite status region, and the focus stays on Draw', ROW, async (t) => {
  const desktop = await web.open(t);
  const regions = await desktop.inPage(() =>
    [...document.querySelectorAll('[role="status"]')]
      .filter((node) => !node.closest('#ended'))
      .map((node) => node.getAttribute('aria-live')),
  );
  assert.deepEqual(regions, ['polite'], "the page's status regions besides the end's");
  const said = await watchStatus(desktop);
  for (const [key, count] of [
    ['Space', 1],
    ['Enter', 2],
  ]) {
    await desktop.press(key);
    await until(async () => (await said()).length >= count);
    assert.deepEqual(await said(), Array(count).fill(pictureTexts.scene), `the status messages after ${key}`);
    assert.equal(await focused(desktop), 'Draw', `the focus after ${key}`);
  }
  // Emptied a while after its last message, so that a reading of the page
  // does not meet it again; a message said twice shows by then.
  assert.ok(await until(() => statusEmptied(desktop)), 'the status region is emptied');
  assert.deepEqual(await said(), Array(2).fill(pictureTexts.scene), 'the status messages after both Draws');
});

test('the picture is described by text of the page, which a reading of its window meets once', ROW, async (t) => {
  const desktop = await web.open(t);
  for (const [press, text] of [
    [null, pictureTexts.empty],
    ['Space', pictureTexts.scene],
  ]) {
    if (press) await desktop.press(press);
    let reading;
    await until(async () => {
      reading = await readingOf(desktop, 'Morvane');
      return reading.includes(text);
    });
    assert.deepEqual(
      reading,
      ['Morvane', 'button Close', '\u00d7', 'image Picture', text],
      'the drawing window read in order',
    );
    const picture = (await dialogNodes(desktop, 'Morvane')).find((node) => node.role?.value === 'image');
    assert.equal(picture.description?.value, text, "the picture's description");
    assert.equal(
      await desktop.on(desktop.pictureCanvas, (canvas) => {
        const by = document.getElementById(canvas.getAttribute('aria-describedby'));
        return by && by.closest('section') === canvas.closest('section') ? by.textContent : null;
      }),
      text,
      'the text of its window that describes the picture',
    );
  }
});

// SPDX-License-Identifier: MIT
// The program as it comes up in the page.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {PANEL_BOX, ROW, until, webSuite, whitePicture} from './fixture.mjs';

const web = await webSuite();

test(
  'both windows where designed, the picture white, the Control Panel active with the focus on Draw',
  ROW,
  async (t) => {
    const desktop = await web.open(t);
    assert.deepEqual(await desktop.box(desktop.panel), PANEL_BOX);
    const {x, y} = await desktop.box(desktop.drawing);
    assert.deepEqual({x, y}, {x: 220, y: 40});
    const client = await desktop.box(desktop.within(desktop.drawing, '.client'));
    assert.deepEqual({width: client.width, height: client.height}, {width: 500, height: 500});
    // The picture fills the client area from its top left.
    assert.deepEqual(await desktop.box(desktop.pictureCanvas), client);
    // Nothing to scroll at the designed sizes (headless Chromium would hide
    // the scroll bars themselves).
    for (const window of [desktop.panel, desktop.drawing])
      assert.equal(
        await desktop.on(
          desktop.within(window, '.client'),
          (area) => area.scrollWidth > area.clientWidth || area.scrollHeight > area.clientHeight,
        ),
        false,
        'a client area scrolls',
      );
    assert.deepEqual(await desktop.awaitPicture(whitePicture()), []);

    const active = (window) => desktop.on(window, (section) => section.classList.contains('active'));
    await until(() => active(desktop.panel));
    const activeTitles = await desktop.inPage(() =>
      [...document.querySelectorAll('section.window.active .title')].map((title) => title.textContent),
    );
    assert.deepEqual(activeTitles, ['Control Panel'], 'the active windows');
    assert.equal(await desktop.on(desktop.draw, (button) => button === document.activeElement), true, 'focus on Draw');
  },
);

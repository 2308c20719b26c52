// SPDX-License-Identifier: MIT
// The buttons are the page's own in every engine, not the system theme's:
// the classic face and bevel and black text of DejaVu Sans, read from the
// style and from the screen.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, decodePng, webSuite} from './fixture.mjs';

const web = await webSuite();

const hex = (colour) => colour.toString(16).padStart(6, '0');

test('Draw, Exit and Close look alike in every engine: face, bevel, text colour and font', ROW, async (t) => {
  const desktop = await web.open(t);
  for (const button of [desktop.draw, desktop.exit, desktop.button('Close', desktop.panel)]) {
    const style = await desktop.on(button, (element) => {
      const computed = getComputedStyle(element);
      return {
        appearance: computed.appearance,
        color: computed.color,
        background: computed.backgroundColor,
        border: ['Top', 'Right', 'Bottom', 'Left'].map((side) => computed[`border${side}Color`]).join(' '),
        // The form's font or the title bar's, with the page's DejaVu Sans
        // behind it, never the theme's.
        font: computed.fontFamily
          .split(',')
          .map((family) => family.replaceAll('"', '').trim())
          .includes('DejaVu Sans'),
      };
    });
    assert.deepEqual(
      style,
      {
        appearance: 'none',
        color: 'rgb(0, 0, 0)',
        background: 'rgb(192, 192, 192)',
        border: 'rgb(255, 255, 255) rgb(0, 0, 0) rgb(0, 0, 0) rgb(255, 255, 255)',
        font: true,
      },
      `the style of ${button.button}`,
    );
  }

  // Exit, which has no focus ring: its bevel, its face, and text of full black.
  const box = await desktop.box(desktop.exit);
  const {png, area} = await desktop.tab.screenshot(box);
  const shown = area ? decodePng(png).crop(area) : decodePng(png);
  const scale = shown.width / box.width;
  const at = (x, y) => hex(shown.at(Math.floor(x * scale), Math.floor(y * scale)));
  const [right, bottom] = [box.width - 1, box.height - 1];
  assert.deepEqual(
    {topLeft: at(0, 0), bottomRight: at(right, bottom), innerBottomRight: at(right - 1, bottom - 1), face: at(3, 3)},
    {topLeft: 'ffffff', bottomRight: '000000', innerBottomRight: '808080', face: 'c0c0c0'},
    "Exit's bevel and face",
  );
  let darkest = 0xffffff;
  for (const colour of shown.rgb) if ((colour & 0xff) < (darkest & 0xff)) darkest = colour;
  assert.equal(hex(darkest), '000000', "the darkest pixel of Exit's text");
});

// SPDX-License-Identifier: MIT
// The suite's own eyes, before they judge the program: the reference
// pictures read as the engine reads them, and a canvas's pixels read back
// from a screenshot as they were put, at one and two device pixels a pixel.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {after, test} from 'node:test';
import {launchEngine} from '../support/web/engines.mjs';
import {ENGINE, PICTURE_SIZE, Pixels, ROW, decodePng, differences, expectedPicture, inBlocks} from './fixture.mjs';

const engine = await launchEngine(ENGINE);
after(() => engine.close());

// A blank tab of a context of its own, closed at the test's end.
async function newTab(t, options) {
  const context = await engine.newContext(options);
  t.after(() => context.close());
  const tab = await context.newTab();
  await tab.goto('data:text/html,<!DOCTYPE html><title>eyes</title>');
  return tab;
}
const call = (tab, fn, ...args) => tab.evaluate(`(${fn})(...${JSON.stringify(args)})`);

// A picture's pixels as RGBA bytes in base64, and back: fast to carry to and
// from the page.
const toRgba = (picture) =>
  Buffer.from(
    new Uint32Array(
      picture.rgb.map((colour) => ((colour >> 16) | (colour & 0xff00) | ((colour & 0xff) << 16) | 0xff000000) >>> 0),
    ).buffer,
  ).toString('base64');
function fromRgba(width, height, base64) {
  const bytes = Buffer.from(base64, 'base64');
  const picture = new Pixels(width, height);
  for (let i = 0; i < width * height; ++i)
    picture.rgb[i] = (bytes[4 * i] << 16) | (bytes[4 * i + 1] << 8) | bytes[4 * i + 2];
  return picture;
}

for (const name of ['one-click', 'two-clicks']) {
  test(`${name}.png decodes as the engine decodes it`, ROW, async (t) => {
    const tab = await newTab(t);
    const png = readFileSync(new URL(`../data/reference/${name}.png`, import.meta.url));
    const fromEngine = await call(
      tab,
      async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes]), {colorSpaceConversion: 'none'});
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        canvas.getContext('2d').drawImage(bitmap, 0, 0);
        const {data} = canvas.getContext('2d').getImageData(0, 0, bitmap.width, bitmap.height);
        let binary = '';
        for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
        return [bitmap.width, bitmap.height, btoa(binary)];
      },
      png.toString('base64'),
    );
    assert.deepEqual(differences(decodePng(png), fromRgba(...fromEngine)), []);
  });
}

for (const factor of [1, 2]) {
  test(`a screenshot at ${factor} device pixels a pixel reads back a canvas's pixels`, ROW, async (t) => {
    const tab = await newTab(t, {deviceScaleFactor: factor});
    const picture = expectedPicture('two-clicks');
    const box = await call(
      tab,
      (size, base64) => {
        const canvas = document.createElement('canvas');
        canvas.width = canvas.height = size;
        canvas.style = 'position: absolute; left: 13px; top: 7px; image-rendering: pixelated';
        document.body.append(canvas);
        const bytes = Uint8ClampedArray.from(atob(base64), (character) => character.charCodeAt(0));
        canvas.getContext('2d').putImageData(new ImageData(bytes, canvas.width), 0, 0);
        const {x, y, width, height} = canvas.getBoundingClientRect();
        return new Promise((resolve) =>
          requestAnimationFrame(() => requestAnimationFrame(() => resolve({x, y, width, height}))),
        );
      },
      PICTURE_SIZE,
      toRgba(picture),
    );
    const {png, area} = await tab.screenshot(box);
    const shown = area ? decodePng(png).crop(area) : decodePng(png);
    const {picture: read, problems} = inBlocks(factor)(shown);
    assert.deepEqual(problems, []);
    assert.deepEqual(differences(read, picture), []);
  });
}

// SPDX-License-Identifier: MIT
// Two pages of the site at once, as people compare two: each runs a program
// of its own.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {Desktop, ROW, expectedPicture, webSuite, whitePicture} from './fixture.mjs';

const web = await webSuite();

test("two pages: each draws its own picture, and Exit in one leaves the other's program", ROW, async (t) => {
  const context = await web.newContext(t);
  const first = await Desktop.open(t, context, web.site.url);
  const second = await Desktop.open(t, context, web.site.url);
  // Each page is brought to the front before it is clicked or read.
  const picture = async (desktop, name) => {
    await desktop.page.bringToFront();
    return desktop.awaitPicture(name ? expectedPicture(name) : whitePicture());
  };

  await first.page.bringToFront();
  await first.draw.click();
  assert.deepEqual(await picture(first, 'one-click'), [], "the first page's picture");
  assert.deepEqual(await picture(second), [], "the second page's picture after the first's Draw");

  await second.page.bringToFront();
  await second.draw.click();
  await second.draw.click();
  assert.deepEqual(await picture(second, 'two-clicks'), [], "the second page's picture");
  assert.deepEqual(await picture(first, 'one-click'), [], "the first page's picture after the second's Draws");

  await first.exit.click();
  await first.expectEnded();
  assert.deepEqual(await picture(second, 'two-clicks'), [], "the second page's picture once the first ended");
  assert.equal(await second.page.evaluate(() => document.documentElement.dataset.exitCode), undefined);
  await second.exit.click();
  await second.expectEnded();
});

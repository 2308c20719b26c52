// SPDX-License-Identifier: MIT
// Two pages of the site at once, as people compare two: each runs a program
// of its own.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {Desktop, ROW, expectedPicture, webSuite, whitePicture} from './fixture.mjs';

const web = await webSuite();

test("two pages: each draws its own picture, and Exit in one leaves the other's program", ROW, async (t) => {
  const context = await web.newContext(t);
  const first = await Desktop.open(context, web.site.url);
  const second = await Desktop.open(context, web.site.url);
  // Each page is brought to the front before it is clicked or read.
  const picture = async (desktop, name) => {
    await desktop.tab.front();
    return desktop.awaitPicture(name ? expectedPicture(name) : whitePicture());
  };

  await first.tab.front();
  await first.click(first.draw);
  assert.deepEqual(await picture(first, 'one-click'), [], "the first page's picture");
  assert.deepEqual(await picture(second), [], "the second page's picture after the first's Draw");

  await second.tab.front();
  await second.click(second.draw);
  await second.click(second.draw);
  assert.deepEqual(await picture(second, 'two-clicks'), [], "the second page's picture");
  assert.deepEqual(await picture(first, 'one-click'), [], "the first page's picture after the second's Draws");

  await first.tab.front();
  await first.click(first.exit);
  await first.expectEnded();
  assert.deepEqual(await picture(second, 'two-clicks'), [], "the second page's picture once the first ended");
  assert.equal(await second.exitCodeNow(), null);
  await second.click(second.exit);
  await second.expectEnded();
});

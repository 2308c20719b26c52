// SPDX-License-Identifier: MIT
// The site once visited works with no network: its service worker answers.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {Desktop, ROW, expectedPicture, webSuite} from './fixture.mjs';

const web = await webSuite();

test('visited once, the site comes up again offline from its service worker, and Draw draws', ROW, async (t) => {
  const context = await web.newContext(t);
  const desktop = await Desktop.open(t, context, web.site.url);
  const controlled = () => navigator.serviceWorker.controller !== null;
  await desktop.page.waitForFunction(controlled);

  // Nothing to answer any more, and no network either.
  await web.site.close();
  await context.setOffline(true);
  await desktop.page.reload();
  await desktop.awaitWindows();
  assert.equal(await desktop.page.evaluate(controlled), true, 'the page is the service worker\'s');
  await desktop.draw.click();
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), []);
});

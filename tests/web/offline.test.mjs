// SPDX-License-Identifier: MIT
// The site once visited works with no network: its service worker answers.
// The server is closed; where the engine's driver can also cut the network
// (Chromium, Firefox), it is cut too.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, expectedPicture, until, webSuite} from './fixture.mjs';

const web = await webSuite();

test('visited once, the site comes up again offline from its service worker, and Draw draws', ROW, async (t) => {
  const desktop = await web.open(t);
  const controlled = () => navigator.serviceWorker.controller !== null;
  assert.ok(await until(() => desktop.inPage(controlled)), "the page is not the service worker's");

  // Nothing to answer any more, and no network either.
  await web.site.close();
  if (desktop.tab.setOffline) await desktop.tab.setOffline(true);
  await desktop.reload();
  assert.equal(await desktop.inPage(controlled), true, "the page is the service worker's");
  await desktop.click(desktop.draw);
  assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), []);
});

// SPDX-License-Identifier: MIT
// The site once visited works with no network: its service worker answers.
// The server is closed; where the engine's driver can also cut the network
// (Chromium, Firefox), it is cut too. The site is served as its files are,
// and as their precompressed copies (nginx's gzip_static), since the worker
// checks each file's contents as the browser has decoded them.
import assert from 'node:assert/strict';
import {statSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {Desktop, ROW, expectedPicture, serve, siteFolder, until, webSuite} from './fixture.mjs';

const web = await webSuite();

for (const precompressed of [false, true]) {
  test(
    `visited once, the site ${precompressed ? 'sent as its precompressed copies ' : ''}comes up again offline ` +
      'from its service worker, and Draw draws',
    ROW,
    async (t) => {
      const site = precompressed ? await serve(siteFolder, {precompressed}) : web.site;
      if (precompressed) t.after(() => site.close());
      const desktop = await Desktop.open(await web.newContext(t, {from: site}), site.url);
      const controlled = () => navigator.serviceWorker.controller !== null;
      assert.ok(await until(() => desktop.inPage(controlled)), "the page is not the service worker's");
      if (precompressed) {
        const sizes = ['.br', '.gz'].map((suffix) => statSync(path.join(siteFolder, `index.html${suffix}`)).size);
        const page = site.requests.filter((request) => request.path === '/' && request.status === 200);
        assert.ok(
          page.length > 0 && page.every((request) => sizes.includes(request.bytes)),
          'the page was not sent compressed',
        );
      }

      // Nothing to answer any more, and no network either.
      await site.close();
      if (desktop.tab.setOffline) await desktop.tab.setOffline(true);
      await desktop.reload();
      assert.equal(await desktop.inPage(controlled), true, "the page is the service worker's");
      await desktop.click(desktop.draw);
      assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), []);
    },
  );
}

// SPDX-License-Identifier: MIT
// WebKit's console from the page's first byte, for the site and the single
// file: WebKitWebDriver's pages write their console nowhere, so MiniBrowser
// runs by itself here, writing it out. Each page loads in a
// frame of a page of the test's, which logs once it has both windows up.
// (Chromium's and Firefox's drivers report the console in every row.)
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {after, before, test} from 'node:test';
import {serveFolder} from '../support/web/file-server.mjs';
import {ROW, singleFile, siteFolder, until} from './fixture.mjs';

const READY = 'morvane-test-ready';
// The page named by the address's query in a frame, and word once it has
// both windows up.
const framePage = `<!DOCTYPE html><title>frame</title>
<iframe width="760" height="600"></iframe>
<script>
const frame = document.querySelector('iframe');
frame.src = location.search.slice(1);
const poll = () => {
  const shown = [...frame.contentDocument?.querySelectorAll('section[role="dialog"]') ?? []]
    .filter((section) => section.checkVisibility());
  if (shown.length === 2) console.log('${READY}');
  else setTimeout(poll, 100);
};
poll();
</script>`;

let server;
before(async () => {
  server = await serveFolder(siteFolder, {
    'test-frame.html': {content: framePage},
    'single/morvane.html': {file: singleFile},
  });
});
after(() => {
  server.closeAllConnections();
  server.close();
});

// One MiniBrowser a page, as both in one would share the single file's parse.
for (const [name, address] of [
  ['the site', 'index.html'],
  ['the single file', 'single/morvane.html'],
]) {
  test(`no error or warning on WebKit's console while ${name} comes up`, {...ROW, timeout: 280_000}, async (t) => {
    const browser = spawn(
      process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
      ['--enable-write-console-messages-to-stdout=true', `${server.url}test-frame.html?${address}`],
      {stdio: ['ignore', 'pipe', 'pipe']},
    );
    const exited = new Promise((resolve) => browser.on('exit', resolve));
    t.after(async () => {
      browser.kill();
      await exited;
    });
    let output = '';
    for (const stream of [browser.stdout, browser.stderr])
      stream.setEncoding('utf8').on('data', (chunk) => {
        output += chunk;
      });
    // The single file's one long script takes WebKit's parser longest.
    assert.ok(await until(() => output.includes(READY), 240_000), `not up:\n${output}`);
    const problems = output.split('\n').filter((line) => /CONSOLE (\S+ )?(ERROR|WARN)/.test(line));
    assert.deepEqual(problems, []);
  });
}

// SPDX-License-Identifier: MIT
// A thousand Draws: the picture of the second Draw throughout, and no leak
// in the page's WebAssembly memory or (in Chromium, whose driver collects
// the garbage) its JS heap. WebKit's driver cannot watch the memories
// from the page's start: there the picture alone is checked.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {expectedPicture, webSuite} from './fixture.mjs';

const web = await webSuite();

// What may come and go between two readings: a leak of a kilobyte a click
// is 900 KiB from the 100th click to the 1000th.
const MARGIN_BYTES = 512 * 1024;

test(
  'a thousand Draws keep the picture of the second and grow no memory from the 100th on',
  {timeout: 600_000},
  async (t) => {
    const desktop = await web.open(t);
    const picture = expectedPicture('two-clicks');
    let clicks = 0;
    // Clicked from inside the page, each painted before the next.
    const clickUntil = async (total) => {
      await desktop.on(
        desktop.draw,
        async (button, times) => {
          for (let i = 0; i < times; ++i) {
            button.click();
            await new Promise(requestAnimationFrame);
          }
        },
        total - clicks,
      );
      clicks = total;
      assert.deepEqual(await desktop.awaitPicture(picture), [], `after ${clicks} Draws`);
    };

    await clickUntil(2);
    await clickUntil(100);
    const before = await desktop.memory();
    for (let total = 200; total <= 1000; total += 100) await clickUntil(total);
    const after = await desktop.memory();
    if (!before) return;
    t.diagnostic(`from the 100th Draw to the 1000th: ${JSON.stringify(before)} to ${JSON.stringify(after)} bytes`);
    assert.ok(before.webAssembly > 0, 'no WebAssembly memory found');
    assert.ok(
      after.webAssembly - before.webAssembly <= MARGIN_BYTES,
      `the WebAssembly memory grew from ${before.webAssembly} to ${after.webAssembly} bytes`,
    );
    assert.ok(
      after.webAssemblyReached - before.webAssemblyReached <= MARGIN_BYTES,
      `the WebAssembly heaps reached from ${before.webAssemblyReached} to ${after.webAssemblyReached} bytes`,
    );
    if (before.jsHeap === undefined) return;
    assert.ok(
      after.jsHeap - before.jsHeap <= MARGIN_BYTES,
      `the JS heap grew from ${before.jsHeap} to ${after.jsHeap} bytes`,
    );
  },
);

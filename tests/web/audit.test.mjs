// SPDX-License-Identifier: MIT
// axe-core's audit of the page at start and after Draw: no violation of
// any rule, the contrast of the frames' and title bars' text (WCAG AA,
// 4.5:1) among them, nor of the rule that a control's name contains the
// text it shows (experimental in axe, so asked for here).
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {test} from 'node:test';
import {ROW, expectedPicture, webSuite} from './fixture.mjs';

const web = await webSuite();
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The violations, and the rule's doubtful cases, each as its rule and the
// elements it found.
async function audit(desktop) {
  const loaded = await desktop.tab.evaluate(`(() => { ${axeSource}; return typeof window.axe; })()`);
  assert.equal(loaded, 'object', 'axe-core in the page');
  return desktop.inPage(async () => {
    const results = await window.axe.run(document, {rules: {'label-content-name-mismatch': {enabled: true}}});
    const found = (items) =>
      items.map(
        (item) =>
          `${item.id}: ${item.nodes.map((node) => `${node.target.join(' ')} (${node.failureSummary ?? ''})`).join('; ')}`,
      );
    return {
      violations: found(results.violations),
      nameMismatch: found(results.incomplete.filter((item) => item.id === 'label-content-name-mismatch')),
    };
  });
}

test('axe finds nothing to fault at start and after Draw', ROW, async (t) => {
  const desktop = await web.open(t);
  for (const when of ['at start', 'after Draw']) {
    if (when === 'after Draw') {
      await desktop.click(desktop.draw);
      assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), []);
    }
    assert.deepEqual(await audit(desktop), {violations: [], nameMismatch: []}, when);
  }
});

// SPDX-License-Identifier: MIT
// What the page's polite status region says, and when: nothing while the
// windows are built, and each Draw's message as a new insertion into an
// emptied region, which a screen reader speaks whole, never as the change
// of a character from the message before. Read from the page in every
// engine, and from Chromium's accessibility tree, which its driver alone
// gives.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {ROW, pictureTexts, until, webSuite} from './fixture.mjs';

const web = await webSuite();

// Each text the polite status region holds, once each time it changes,
// empty ones too: from the page's start where the engine's driver runs
// this before the page's scripts, else from the moment it is called. With
// pause, the page stops at each change in the debugger, for Chromium's
// accessibility tree to be read there before the page goes on.
function recordStatus(pause = false) {
  if (window.morvaneTestStatus) return;
  const texts = [];
  Object.defineProperty(window, 'morvaneTestStatus', {value: texts});
  const record = () => {
    const region = document.querySelector('[role="status"][aria-live="polite"]');
    if (!region || region.textContent === texts.at(-1)) return;
    texts.push(region.textContent);
    // eslint-disable-next-line no-debugger
    if (pause) debugger;
  };
  new MutationObserver(record).observe(document, {subtree: true, childList: true, characterData: true});
  record();
}

// The region's texts so far; the no-break space that tells a message from
// the same one before it is no text of its own.
const statusTexts = (desktop) => desktop.inPage(() => window.morvaneTestStatus.map((text) => text.trim()));

// The region's text as Chromium's accessibility tree has it: its text runs.
async function treeStatusText(session, region) {
  const {nodes} = await session.send('Accessibility.queryAXTree', {objectId: region, role: 'StaticText'});
  return nodes
    .filter((node) => !node.ignored)
    .map((node) => node.name?.value ?? '')
    .join('')
    .trim();
}

// The region in Chromium's DevTools protocol, for its accessibility tree.
async function treeRegion(desktop) {
  const {result} = await desktop.tab.session.send('Runtime.evaluate', {
    expression: 'document.querySelector(\'[role="status"][aria-live="polite"]\')',
  });
  return result.objectId;
}

const withTree = web.engine === 'chromium';

// A message would be in the region a tenth of a second after it is said.
const SETTLE_MS = 1000;

test('nothing is said while the windows are built: the first message is the first Draw', ROW, async (t) => {
  const desktop = await web.open(t, {beforePage: recordStatus});
  await desktop.inPage(recordStatus);
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  assert.deepEqual(
    (await statusTexts(desktop)).filter(Boolean),
    [],
    "the status region's messages with both windows up, before any Draw",
  );
  if (withTree) assert.equal(await treeStatusText(desktop.tab.session, await treeRegion(desktop)), '', 'in the tree');
  await desktop.press('Space');
  await until(async () => (await statusTexts(desktop)).some(Boolean));
  assert.deepEqual((await statusTexts(desktop)).filter(Boolean), [pictureTexts.scene], 'after the first Draw');
});

// Consecutive texts the same once.
const changes = (texts) => texts.filter((text, at) => at === 0 || text !== texts[at - 1]);

// The texts up to the second message: once the region has held two.
const upToSecondMessage = (texts) => {
  const second = texts.findIndex((text, at) => text && texts.slice(0, at).some(Boolean));
  return second < 0 ? null : texts.slice(0, second + 1);
};

const twoMessages = ['', pictureTexts.scene, '', pictureTexts.scene];

test("a second Draw's message is inserted into an emptied region, not written over the first", ROW, async (t) => {
  const desktop = await web.open(t);
  // In Chromium the tree is read at each of the region's changes, with the
  // page stopped there, so that no step goes by unread however slow the
  // machine.
  const treeTexts = [];
  if (withTree) {
    const {session} = desktop.tab;
    const region = await treeRegion(desktop);
    treeTexts.push(await treeStatusText(session, region));
    await session.send('Debugger.enable');
    session.on('Debugger.paused', async () => {
      treeTexts.push(await treeStatusText(session, region));
      await session.send('Debugger.resume');
    });
  }
  await desktop.inPage(recordStatus, withTree);
  // The second Draw while the first message is still in the region.
  await desktop.press('Space');
  await until(async () => (await statusTexts(desktop)).some(Boolean));
  await desktop.press('Enter');
  const texts = await until(async () => upToSecondMessage(await statusTexts(desktop)));
  assert.deepEqual(texts, twoMessages, "the region's texts in the page");
  if (withTree) {
    await until(() => upToSecondMessage(changes(treeTexts)));
    assert.deepEqual(
      upToSecondMessage(changes(treeTexts)),
      twoMessages,
      "the region's texts in the accessibility tree",
    );
  }
});

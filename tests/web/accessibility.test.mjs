// SPDX-License-Identifier: MIT
// The program as a screen reader meets it: Chromium's own accessibility
// tree, read and pressed through the DevTools protocol. A row of Chromium
// alone: the other engines' drivers give no accessibility tree (axe's
// audit, audit.test.mjs, runs in all three).
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {isDeepStrictEqual} from 'node:util';
import {ROW, expectedPicture, pictureTexts, until, webSuite} from './fixture.mjs';

const web = await webSuite();

// What a screen reader speaks of the tree: the page's name, and in each
// window (a dialog) its named controls with their focus and description.
// Text runs, unnamed containers and what the tree ignores are passed over,
// and so is a description that only says the name again (a tooltip).
function spoken(nodes) {
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const tree = {page: null, dialogs: {}, others: []};
  const visit = (node, dialog) => {
    const role = node.role?.value;
    const name = node.name?.value ?? '';
    if (!node.ignored && name && !['StaticText', 'InlineTextBox'].includes(role)) {
      if (role === 'RootWebArea') tree.page = name;
      else if (role === 'dialog') dialog = tree.dialogs[name] = [];
      else {
        const focused = node.properties?.some((property) => property.name === 'focused' && property.value.value);
        const description = node.description?.value !== name && node.description?.value;
        (dialog ?? tree.others).push(
          `${role} "${name}"${focused ? ' focused' : ''}` + (description ? ` description "${description}"` : ''),
        );
      }
    }
    for (const id of node.childIds ?? []) visit(byId.get(id), dialog);
  };
  visit(nodes.find((node) => !node.parentId));
  return tree;
}

// After a Draw the picture's parts follow it: the tree, then each part as
// the page holds it.
const expectedTree = (pictureText, parts = []) => ({
  page: 'Morvane',
  dialogs: {
    'Control Panel': ['button "Close"', 'button "Draw" focused', 'button "Exit"'],
    Morvane: [
      'button "Close"',
      `image "Picture" description "${pictureText}"`,
      ...(parts.length ? ['tree "Parts of the picture"', ...parts] : []),
    ],
  },
  others: [],
});

const partsOf = (desktop) =>
  desktop.inPage(() =>
    [...document.querySelectorAll('[role="treeitem"]')].map(
      (item) => `treeitem "${item.getAttribute('aria-label')}" description "${item.getAttribute('aria-description')}"`,
    ),
  );

test(
  'two dialogs named by their titles, their buttons, and the picture described; Draw pressed through it',
  ROW,
  async (t) => {
    const desktop = await web.open(t);
    const {session} = desktop.tab;
    const fullTree = async () => (await session.send('Accessibility.getFullAXTree')).nodes;
    const read = async () => spoken(await fullTree());
    const awaitTree = async (expected) => {
      let tree;
      await until(async () => {
        tree = await read();
        return isDeepStrictEqual(tree, expected);
      });
      assert.deepEqual(tree, expected);
    };
    // Pressed as an assistive technology presses: on the node the tree names.
    const press = async (name) => {
      const buttons = (await fullTree()).filter(
        (node) => !node.ignored && node.role?.value === 'button' && node.name?.value === name,
      );
      assert.equal(buttons.length, 1, `buttons "${name}"`);
      const {object} = await session.send('DOM.resolveNode', {backendNodeId: buttons[0].backendDOMNodeId});
      await session.send('Runtime.callFunctionOn', {
        objectId: object.objectId,
        functionDeclaration: 'function () { this.click(); }',
      });
    };

    assert.equal(await desktop.inPage(() => document.documentElement.lang), 'en');
    await awaitTree(expectedTree(pictureTexts.empty));
    await press('Draw');
    assert.deepEqual(await desktop.awaitPicture(expectedPicture('one-click')), []);
    const parts = await partsOf(desktop);
    assert.ok(parts.length > 6, `the parts: ${parts}`);
    await awaitTree(expectedTree(pictureTexts.scene, parts));

    await press('Exit');
    await desktop.expectEnded();
    const ended = await read();
    assert.deepEqual(ended.dialogs, {});
    assert.ok(
      ended.others.some((line) => /^button "Start\b.*\bagain"( focused)?$/i.test(line)),
      ended.others.join('\n'),
    );
  },
);

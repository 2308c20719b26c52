// SPDX-License-Identifier: MIT
// A picture's parts as a tree of the page beside its canvas (a role="img"
// hides what is inside it): each part an element over its box, in the
// picture's pixels, and shown at the picture's scale with it, so that a
// screen reader finds it where it is drawn, a magnifier follows it and its
// outline marks it. The program keeps which part is current: the keys go to it, and
// it says which part to show.

// The keys of exploring, in the order of the program's TPartKey.
const KEYS = ['ArrowDown', 'ArrowUp', 'ArrowRight', 'ArrowLeft', 'Home', 'End', 'm', 'Escape'];

// The tree comes after `before`, the picture's description beside the
// canvas, so that a reading of the page meets the picture, then its
// description, then its parts. explore(key) hands a key to the program, and says whether it was
// one of exploring's; choose(index) tells it of a part that a screen reader
// moved the focus to.
export function createPartsTree(picture, before, explore, choose) {
  const tree = document.createElement('div');
  tree.className = 'parts';
  tree.setAttribute('role', 'tree');
  tree.setAttribute('aria-label', 'Parts of the picture');
  tree.hidden = true;
  before.after(tree);
  // In the order of the tree, each after its parent: {item, box, parent, group}.
  let parts = [];
  let current = -1;
  let hadFocus = false;

  const hasFocus = () => document.activeElement === picture || tree.contains(document.activeElement);

  const onKey = (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const key = KEYS.indexOf(event.key.length === 1 ? event.key.toLowerCase() : event.key);
    if (key >= 0 && explore(key)) event.preventDefault();
  };
  picture.addEventListener('keydown', onKey);
  tree.addEventListener('keydown', onKey);
  tree.addEventListener('focusin', (event) => {
    const index = parts.findIndex(({item}) => item === event.target);
    if (index >= 0 && index !== current) choose(index);
  });

  // Over the canvas, at the size it is laid out at in its panel.
  const follow = () => {
    Object.assign(tree.style, {left: `${picture.offsetLeft}px`, top: `${picture.offsetTop}px`});
    tree.style.setProperty('--scale', String(picture.width > 0 ? picture.clientWidth / picture.width : 1));
  };
  new ResizeObserver(follow).observe(picture);

  // A part and the parts it lies inside.
  function lineage(index) {
    const chain = new Set();
    for (let at = index; at >= 0; at = parts[at].parent) chain.add(at);
    return chain;
  }

  return {
    clear() {
      hadFocus = hadFocus || hasFocus();
      tree.replaceChildren();
      tree.hidden = true;
      parts = [];
      current = -1;
    },
    add(parent, name, facts, box) {
      const item = document.createElement('div');
      item.setAttribute('role', 'treeitem');
      item.setAttribute('aria-label', name);
      if (facts) item.setAttribute('aria-description', facts);
      item.tabIndex = -1;
      // An item lies inside its parent's, so it is placed from there.
      const origin = parent >= 0 ? parts[parent].box : {left: 0, top: 0};
      for (const [property, value] of [
        ['--left', box.left - origin.left],
        ['--top', box.top - origin.top],
        ['--width', box.right - box.left],
        ['--height', box.bottom - box.top],
      ])
        item.style.setProperty(property, String(value));
      if (parent >= 0) {
        const up = parts[parent];
        if (!up.group) {
          up.group = document.createElement('div');
          up.group.setAttribute('role', 'group');
          up.item.append(up.group);
          up.item.setAttribute('aria-expanded', 'false');
        }
        up.group.append(item);
      } else {
        tree.append(item);
      }
      parts.push({item, box, parent, group: null});
      tree.hidden = false;
      follow();
    },
    // The part at index (-1: the whole picture) becomes the current one,
    // with the focus if the picture or its parts had it.
    show(index) {
      const previous = current;
      current = index;
      const inside = lineage(index);
      const cameFrom = lineage(previous);
      for (const [at, {item, group}] of parts.entries()) {
        item.tabIndex = at === index ? 0 : -1;
        // A part stays open when the focus comes back to it from inside:
        // closed in the same step, Orca says only "collapsed", not its name.
        if (group) item.setAttribute('aria-expanded', String(inside.has(at) && (at !== index || cameFrom.has(at))));
      }
      if (hadFocus || hasFocus()) (index >= 0 ? parts[index].item : picture).focus();
      hadFocus = false;
    },
  };
}

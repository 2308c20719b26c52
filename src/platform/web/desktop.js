// SPDX-License-Identifier: MIT
// The page as the program's desktop: the calls that the backend's C++ side
// (Application.cpp, Forms.cpp) makes through the program module, each by
// name, over the modules of one concern each. Each window and control is
// kept under a number; the page calls back into the module.
import {createControl, placeControl, setAccessibleText} from './controls.js';
import {createFocus} from './focus.js';
import {createFrames} from './frames.js';
import {showMessage} from './message.js';
import {createPainter} from './picture.js';
import {createStatus} from './status.js';

// A handler that ends the program ends its module with ExitStatus, which
// has done its work once it reaches the page.
function call(entry, argument) {
  try {
    entry(argument);
  } catch (error) {
    if (!(error && error.name === 'ExitStatus')) throw error;
  }
}

export function createDesktop(root, page) {
  // Each window and control under its number: its element and its state.
  const items = new Map();
  let nextId = 1;
  let program = null;
  const get = (id) => items.get(id);
  const elementOf = (id) => get(id).element;
  function add(item) {
    items.set(nextId, item);
    return nextId++;
  }
  const frames = createFrames(root, () => [...items.values()].filter((item) => item.element.matches('.window')));
  const formOf = (element) => [...items.values()].find((item) => item.element === element);
  const focus = createFocus(root, formOf, frames.activate);
  const painter = createPainter(() => program);
  const status = createStatus();
  root.append(status.region);

  return {
    attach: (programModule) => (program = programModule),
    // The element under a number, for the tests' driver.
    element: elementOf,
    frameWidth: () => frames.frame.width,
    frameHeight: () => frames.frame.height,
    createForm(owner) {
      const titleId = `morvane-title-${page.instance}-${nextId}`;
      const form = frames.createFrame(titleId, () => call(program._morvane_form_close, owner));
      focus.watch(form);
      // Before the status region, which a reading of the page meets last.
      root.insertBefore(form.element, status.region.parentNode === root ? status.region : null);
      return add(form);
    },
    // The element goes, and with it the numbers of those inside it.
    destroy(id) {
      const item = get(id);
      if (!item) return;
      for (const [number, inside] of items) {
        if (!item.element.contains(inside.element)) continue;
        painter.forget(inside.element);
        if (inside.description) inside.description.remove();
        items.delete(number);
      }
      item.element.remove();
    },
    placeForm(id, left, top, width, height) {
      frames.placeFrame(get(id), left, top, width, height);
      frames.layout.placed(get(id));
    },
    // The box of a window or a control, as numbers.
    box: (id) => get(id).box,
    // A window's caption or a control's text.
    setText: (id, text) => (get(id).text.textContent = text),
    text: (id) => get(id).text.textContent,
    setFormColor: (id, color) => (get(id).client.style.backgroundColor = color),
    setFormFont: (id, family, height) =>
      (get(id).client.style.font = `${height}px ${family}, "DejaVu Sans", sans-serif`),
    // A window already shown stays as it is.
    showForm(id) {
      if (frames.show(get(id))) focus.enter(get(id));
    },
    hideForm: (id) => frames.hide(get(id)),
    formShown: (id) => !get(id).element.hidden,
    setTabOrder: (id, controls) => focus.setTabOrder(get(id), controls.map(elementOf)),
    createControl(formId, parentId, kind, owner) {
      const on = {
        click: () => call(program._morvane_button_click, owner),
        explore: (key) => Boolean(program._morvane_explore_key(owner, key)),
        choose: (index) => program._morvane_choose_part(owner, index),
      };
      const descriptionId = `morvane-description-${page.instance}-${nextId}`;
      return add(createControl(get(formId), parentId ? get(parentId).element : null, kind, on, descriptionId));
    },
    placeControl: (id, left, top, width, height) => placeControl(get(id), left, top, width, height),
    setAccessibleText: (id, name, description) => setAccessibleText(get(id), name, description),
    // A picture's tree of parts (parts.js).
    parts: (id) => get(id).parts,
    // A status message: a screen reader speaks it once, politely, and the
    // focus stays where it is.
    announce: (text) => status.say(text),
    // The picture's canvas shows its bitmap from the next frame on.
    invalidateImage: (id, picture) => painter.invalidate(get(id).element, picture),
    // What the next frame does, now: the pictures, the focus, then the
    // windows' corners on device pixels, so that the page is laid out once
    // before its first paint.
    paintNow() {
      painter.paintNow();
      focus.now();
      frames.layout.align();
    },
    // The standard report of an error, in the page.
    showMessage: (text) => showMessage(root, text),
    // The program has ended: its windows go, and the page says so.
    end(exitCode) {
      for (const id of [...items.keys()]) this.destroy(id);
      focus.stop();
      frames.layout.stop();
      root.replaceChildren();
      page.ended(exitCode);
    },
  };
}

// SPDX-License-Identifier: MIT
// The page as the program's desktop: each form a window drawn by the page
// (frame, title bar with a Close button, client area), the controls as the
// page's own elements, and the modal message of an error. The backend's C++
// side calls it through the program module; it calls back into the module.
import {createPartsTree} from './parts.js';
import {createPainter} from './picture.js';

// The least client area a window can be resized to.
const LEAST_CLIENT = 40;
// How long a status message stays in its live region once the screen
// readers have it, so that reading the page later does not find it again.
const STATUS_KEPT_MS = 3000;

// An element of the page, of the given class when there is one.
function make(tag, className) {
  const element = document.createElement(tag);
  if (className) element.className = className;
  return element;
}

// The frame around a client area, as morvane.css sizes it: its sides and
// bottom (--frame), and its title bar (--title-bar) above the top side.
function frameSizes(root) {
  const style = getComputedStyle(root);
  const side = parseFloat(style.getPropertyValue('--frame'));
  const titleBar = parseFloat(style.getPropertyValue('--title-bar'));
  if (!(side >= 0 && titleBar >= 0)) throw new Error('morvane: the page has no style for its windows');
  return {width: 2 * side, height: 2 * side + titleBar};
}

function place(element, box) {
  Object.assign(element.style, {
    left: `${box.left}px`,
    top: `${box.top}px`,
    width: `${box.width}px`,
    height: `${box.height}px`,
  });
}

// A polite live region, out of sight, for what a click has drawn. A screen
// reader speaks text inserted there; Orca passes over an insertion of the
// same text as the one before, so the same message alternates with a copy
// that ends in a no-break space, which no one hears. The region is emptied
// first, in a task of its own, so that the browsers send the whole text as
// inserted rather than what changed.
function createStatus() {
  const region = make('div', 'status');
  region.setAttribute('role', 'status');
  region.setAttribute('aria-live', 'polite');
  // Each message is whole in its insertion: nothing is read from the
  // region after it has been emptied.
  region.setAttribute('aria-atomic', 'false');
  let timer = 0;
  let variant = false;
  return {
    region,
    say(text) {
      clearTimeout(timer);
      region.textContent = '';
      variant = !variant;
      timer = setTimeout(() => {
        region.textContent = variant ? text : `${text}\u00a0`;
        timer = setTimeout(() => {
          region.textContent = '';
        }, STATUS_KEPT_MS);
      }, 100);
    },
  };
}

export function createDesktop(root, page) {
  // Each window and control under its number: its element and its state.
  const items = new Map();
  let nextId = 1;
  let topmost = 1;
  let program = null;
  const frame = frameSizes(root);
  const painter = createPainter(() => program);
  const status = createStatus();
  root.append(status.region);

  // A handler that ends the program ends its module with ExitStatus, which
  // has done its work once it reaches the page.
  function call(entry, argument) {
    try {
      entry(argument);
    } catch (error) {
      if (!(error && error.name === 'ExitStatus')) throw error;
    }
  }

  function add(item) {
    const id = nextId++;
    items.set(id, item);
    return id;
  }
  const get = (id) => items.get(id);

  function activate(form) {
    for (const other of root.querySelectorAll('.window.active'))
      if (other !== form.element) other.classList.remove('active');
    form.element.classList.add('active');
    form.element.style.zIndex = String(++topmost);
  }

  // Moves or resizes the window while the pointer drags, with the mouse,
  // a finger or a pen.
  function dragWith(handle, form, onMove) {
    handle.addEventListener('pointerdown', (event) => {
      if (event.button !== 0 || event.target.closest('button')) return;
      event.preventDefault();
      handle.setPointerCapture(event.pointerId);
      const start = {x: event.clientX, y: event.clientY, ...form.box};
      const move = (moved) => onMove(start, moved.clientX - start.x, moved.clientY - start.y);
      const end = () => {
        handle.removeEventListener('pointermove', move);
        handle.removeEventListener('pointerup', end);
        handle.removeEventListener('pointercancel', end);
      };
      handle.addEventListener('pointermove', move);
      handle.addEventListener('pointerup', end);
      handle.addEventListener('pointercancel', end);
    });
  }

  // The box is kept as numbers, since a hidden window has no layout to read.
  function placeFrame(form, left, top, width, height) {
    form.box = {
      left,
      top,
      width: Math.max(width, frame.width + LEAST_CLIENT),
      height: Math.max(height, frame.height + LEAST_CLIENT),
    };
    place(form.element, form.box);
  }

  function addResizeEdges(form) {
    for (const edge of ['n', 's', 'e', 'w', 'ne', 'nw', 'se', 'sw']) {
      const handle = make('div', `edge edge-${edge}`);
      form.element.append(handle);
      dragWith(handle, form, (start, dx, dy) => {
        let {left, top, width, height} = start;
        if (edge.includes('e')) width += dx;
        if (edge.includes('s')) height += dy;
        if (edge.includes('w')) {
          left += dx;
          width -= dx;
        }
        if (edge.includes('n')) {
          top += dy;
          height -= dy;
        }
        placeFrame(form, left, top, width, height);
      });
    }
  }

  // The next control of the window's tab order, or the one before, from
  // `from`; from an element outside the order (the Close button, the title
  // bar, the page itself) the first or the last.
  function tabFrom(form, from, backwards) {
    const order = form.tabOrder;
    if (order.length === 0) return;
    const at = order.indexOf(from);
    const next =
      at < 0 ? (backwards ? order.length - 1 : 0) : (at + (backwards ? -1 : 1) + order.length) % order.length;
    order[next].focus();
  }

  const formOf = (element) => [...items.values()].find((item) => item.element === element);

  // The Tab key, with or without Shift: WebKitGTK names Shift+Tab (GTK's
  // ISO_Left_Tab) "Unidentified" and gives only its code.
  const isTab = (event) => event.key === 'Tab' || event.code === 'Tab';

  // A Tab that reaches the page itself, with the focus on no window (a
  // screen reader's reading position moved it there, or a click on the
  // page), goes into the active window, never out of the windows.
  const tabOnPage = (event) => {
    if (!isTab(event) || event.defaultPrevented) return;
    if (event.target.closest && event.target.closest('.window, dialog')) return;
    const active = root.querySelector('.window.active:not([hidden])');
    if (!active) return;
    event.preventDefault();
    tabFrom(formOf(active), null, event.shiftKey);
  };
  root.ownerDocument.addEventListener('keydown', tabOnPage);

  // Tab and Shift+Tab go round the form's controls in their tab order;
  // Enter and Space click a button, Escape does nothing. Handled here, not
  // left to the browser, so that focus stays in the window and synthetic
  // keys act as real ones.
  function handleKeys(form) {
    form.element.addEventListener('keydown', (event) => {
      if (isTab(event)) {
        event.preventDefault();
        tabFrom(form, document.activeElement, event.shiftKey);
      } else if (event.key === 'Enter' && event.target.matches('.button')) {
        event.preventDefault();
        event.target.click();
      } else if ((event.key === ' ' && event.target.matches('.button')) || event.key === 'Escape') {
        event.preventDefault();
      }
    });
    form.element.addEventListener('keyup', (event) => {
      if (event.key === ' ' && event.target.matches('.button')) {
        event.preventDefault();
        event.target.click();
      }
    });
  }

  // The client area scrolls when the window is smaller than its controls.
  function fitControls(form) {
    let width = 0;
    let height = 0;
    for (const {box} of form.children) {
      width = Math.max(width, box.left + box.width);
      height = Math.max(height, box.top + box.height);
    }
    form.controls.style.width = `${width}px`;
    form.controls.style.height = `${height}px`;
  }

  return {
    attach(programModule) {
      program = programModule;
    },
    // The element under a number, for the tests' driver.
    element: (id) => get(id).element,
    // What the frame adds to a client area.
    frameWidth: () => frame.width,
    frameHeight: () => frame.height,

    createForm(owner) {
      const element = make('section', 'window');
      element.hidden = true;
      element.setAttribute('role', 'dialog');
      element.setAttribute('aria-modal', 'false');
      const titleBar = make('div', 'title-bar');
      const title = make('span', 'title');
      title.id = `morvane-title-${page.instance}-${nextId}`;
      element.setAttribute('aria-labelledby', title.id);
      const close = make('button', 'close');
      close.type = 'button';
      close.tabIndex = -1;
      close.setAttribute('aria-label', 'Close');
      close.addEventListener('click', () => call(program._morvane_form_close, owner));
      // The program's icon is the page's.
      const icon = make('img', 'icon');
      icon.alt = '';
      const favicon = document.querySelector('link[rel="icon"]');
      if (favicon) icon.src = favicon.href;
      titleBar.append(icon, title, close);
      const client = make('div', 'client');
      const controls = make('div', 'controls');
      client.append(controls);
      element.append(titleBar, client);
      // What the page keeps of the window: its text is its caption.
      const form = {element, text: title, client, controls, children: [], tabOrder: [], lastFocused: null};
      addResizeEdges(form);
      dragWith(titleBar, form, (start, dx, dy) =>
        placeFrame(form, start.left + dx, start.top + dy, start.width, start.height),
      );
      // A press on the window beside its controls (the title bar, the
      // frame, the client area) gives the focus to the control that had it,
      // as a window that becomes active does, rather than to the page. No
      // mouse listener: Firefox would call every element inside clickable.
      element.addEventListener(
        'pointerdown',
        (event) => {
          activate(form);
          if (event.target.closest('button, [tabindex]')) return;
          event.preventDefault();
          if (form.lastFocused) form.lastFocused.focus();
        },
        {capture: true},
      );
      element.addEventListener('focusin', () => activate(form));
      handleKeys(form);
      placeFrame(form, 0, 0, 0, 0);
      // Before the status region, which a reading of the page meets last.
      root.insertBefore(element, status.region.parentNode === root ? status.region : null);
      return add(form);
    },

    // The element goes, and with it the numbers of those inside it.
    destroy(id) {
      const item = get(id);
      if (!item) return;
      for (const [number, inside] of items) {
        if (item.element.contains(inside.element)) {
          painter.forget(inside.element);
          if (inside.description) inside.description.remove();
          if (inside.parts) inside.parts.tree.remove();
          items.delete(number);
        }
      }
      item.element.remove();
    },

    placeForm(id, left, top, width, height) {
      placeFrame(get(id), left, top, width, height);
    },
    // The box of a window or a control, as numbers.
    box: (id) => get(id).box,
    // A window's caption or a control's text.
    setText(id, text) {
      get(id).text.textContent = text;
    },
    text: (id) => get(id).text.textContent,
    setFormColor(id, color) {
      get(id).client.style.backgroundColor = color;
    },
    setFormFont(id, family, characterHeight) {
      get(id).client.style.font = `${characterHeight}px ${family}, "DejaVu Sans", sans-serif`;
    },
    // Showing a window makes it the active one; a window already shown
    // stays as it is.
    showForm(id) {
      const form = get(id);
      if (!form.element.hidden) return;
      form.element.hidden = false;
      activate(form);
      const focused = form.tabOrder.includes(form.lastFocused) ? form.lastFocused : form.tabOrder[0];
      if (focused) focused.focus();
    },
    hideForm(id) {
      const {element} = get(id);
      element.hidden = true;
      element.classList.remove('active');
    },
    formShown: (id) => !get(id).element.hidden,
    setTabOrder(id, controlIds) {
      const form = get(id);
      form.tabOrder = controlIds.map((control) => get(control).element);
      for (const control of form.tabOrder)
        control.addEventListener('focus', () => {
          form.lastFocused = control;
        });
      if (form.tabOrder.length > 0 && !form.element.hidden) form.tabOrder[0].focus();
      form.lastFocused = form.tabOrder[0];
    },

    // A control inside a panel, or on the form's client area.
    createControl(formId, parentId, kind, owner) {
      const form = get(formId);
      let element;
      const control = {box: {left: 0, top: 0, width: 0, height: 0}, form};
      if (kind === 'button') {
        element = make('button', 'button');
        element.type = 'button';
        element.addEventListener('click', () => call(program._morvane_button_click, owner));
      } else if (kind === 'image') {
        element = make('canvas', 'picture');
        element.width = 0;
        element.height = 0;
        element.setAttribute('role', 'img');
        element.tabIndex = 0;
        // The description is text of the page, out of sight after the
        // picture, so that reading the page (say all) reads it too; the
        // picture names it as its description.
        control.description = make('p', 'description');
        control.description.id = `morvane-description-${page.instance}-${nextId}`;
        form.client.append(control.description);
      } else {
        element = make('div', 'panel');
      }
      Object.assign(control, {element, text: element});
      place(element, control.box);
      if (parentId) {
        get(parentId).element.append(element);
      } else {
        form.controls.append(element);
        form.children.push(control);
      }
      if (kind === 'image')
        control.parts = createPartsTree(
          element,
          control.description,
          (key) => Boolean(program._morvane_explore_key(owner, key)),
          (index) => program._morvane_choose_part(owner, index),
        );
      return add(control);
    },
    placeControl(id, left, top, width, height) {
      const control = get(id);
      control.box = {left, top, width, height};
      place(control.element, control.box);
      fitControls(control.form);
    },
    setAccessibleText(id, name, description) {
      const {element, description: text} = get(id);
      if (name) element.setAttribute('aria-label', name);
      else element.removeAttribute('aria-label');
      if (text) {
        // Busy while its description changes. Firefox tells of a new
        // description only once a screen reader reads it, and the reader
        // then speaks it as news; the end of the busy state has it read at
        // once, while the focus is elsewhere, not when the user reaches the
        // picture.
        element.setAttribute('aria-busy', 'true');
        text.textContent = description;
        if (description) element.setAttribute('aria-describedby', text.id);
        else element.removeAttribute('aria-describedby');
        setTimeout(() => element.removeAttribute('aria-busy'), 50);
      } else if (description) element.setAttribute('aria-description', description);
      else element.removeAttribute('aria-description');
    },
    // The picture's parts, each after its parent (-1: none), and the
    // current one (-1: the whole picture).
    clearParts: (id) => get(id).parts.clear(),
    addPart: (id, parent, name, facts, box) => get(id).parts.add(parent, name, facts, box),
    showPart: (id, index) => get(id).parts.show(index),
    // A status message: a screen reader speaks it once, politely, and the
    // focus stays where it is.
    announce(text) {
      status.say(text);
    },

    // The picture's canvas shows its bitmap from the next frame on.
    invalidateImage(id, picture) {
      painter.invalidate(get(id).element, picture);
    },
    paintNow: () => painter.paintNow(),

    // The standard report of an error: a modal message in the page, which
    // OK closes; the program goes on meanwhile.
    showMessage(text) {
      const dialog = make('dialog', 'message');
      dialog.setAttribute('aria-label', 'morvane');
      const message = make('p');
      message.textContent = text;
      const form = make('form');
      form.method = 'dialog';
      const ok = make('button');
      ok.textContent = 'OK';
      form.append(ok);
      dialog.append(message, form);
      dialog.addEventListener('close', () => dialog.remove());
      root.append(dialog);
      dialog.showModal();
      ok.focus();
    },

    // The program has ended: its windows go, and the page says so.
    end(exitCode) {
      for (const id of [...items.keys()]) this.destroy(id);
      root.ownerDocument.removeEventListener('keydown', tabOnPage);
      root.replaceChildren();
      page.ended(exitCode);
    },
  };
}

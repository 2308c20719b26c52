// SPDX-License-Identifier: MIT
// The page as the program's desktop: each form a window drawn by the page
// (frame, title bar with a Close button, client area), the controls as the
// page's own elements, and the modal message of an error. The backend's C++
// side calls it through the program module; it calls back into the module.
'use strict';

// The frame around a client area: the sides and the bottom, and the top
// with its title bar.
const FRAME_SIDE = 4;
const FRAME_TOP = 23;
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

function createDesktop(root, page) {
  const elements = new Map();
  let nextId = 1;
  let topmost = 1;
  let program = null;
  // A pixel canvas for each image, painted from its bitmap on the next frame.
  const paintsPending = new Map();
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

  // A polite live region, out of sight, for what a click has drawn. A screen
  // reader speaks text inserted there; Orca passes over an insertion of the
  // same text as the one before, so the same message alternates with a
  // copy that ends in a no-break space, which no one hears. The region is
  // emptied first, in a task of its own, so that the browsers send the whole
  // text as inserted rather than what changed.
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
          timer = setTimeout(() => { region.textContent = ''; }, STATUS_KEPT_MS);
        }, 100);
      },
    };
  }

  function add(element) {
    const id = nextId++;
    elements.set(id, element);
    return id;
  }
  const get = (id) => elements.get(id);

  function activate(window) {
    for (const other of root.querySelectorAll('.window.active'))
      if (other !== window) other.classList.remove('active');
    window.classList.add('active');
    window.style.zIndex = String(++topmost);
  }

  // Moves or resizes the window while the pointer drags, with the mouse,
  // a finger or a pen.
  function dragWith(handle, window, onMove) {
    handle.addEventListener('pointerdown', (event) => {
      if (event.button !== 0 || event.target.closest('button')) return;
      event.preventDefault();
      handle.setPointerCapture(event.pointerId);
      const start = {x: event.clientX, y: event.clientY, ...window.box};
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
  function placeFrame(window, left, top, width, height) {
    window.box = {left, top, width: Math.max(width, 2 * FRAME_SIDE + LEAST_CLIENT),
      height: Math.max(height, FRAME_TOP + FRAME_SIDE + LEAST_CLIENT)};
    place(window, window.box);
  }

  function place(element, box) {
    element.box = box;
    Object.assign(element.style, {left: `${box.left}px`, top: `${box.top}px`, width: `${box.width}px`,
      height: `${box.height}px`});
  }

  function addResizeEdges(window) {
    for (const edge of ['n', 's', 'e', 'w', 'ne', 'nw', 'se', 'sw']) {
      const handle = make('div', `edge edge-${edge}`);
      window.append(handle);
      dragWith(handle, window, (start, dx, dy) => {
        let {left, top, width, height} = start;
        if (edge.includes('e')) width += dx;
        if (edge.includes('s')) height += dy;
        if (edge.includes('w')) { left += dx; width -= dx; }
        if (edge.includes('n')) { top += dy; height -= dy; }
        placeFrame(window, left, top, width, height);
      });
    }
  }

  // The next control of the window's tab order, or the one before, from
  // `from`; from an element outside the order (the Close button, the title
  // bar, the page itself) the first or the last.
  function tabFrom(window, from, backwards) {
    const order = window.tabOrder || [];
    if (order.length === 0) return;
    const at = order.indexOf(from);
    const next = at < 0 ? (backwards ? order.length - 1 : 0)
      : (at + (backwards ? -1 : 1) + order.length) % order.length;
    order[next].focus();
  }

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
    tabFrom(active, null, event.shiftKey);
  };
  root.ownerDocument.addEventListener('keydown', tabOnPage);

  // Tab and Shift+Tab go round the form's controls in their tab order;
  // Enter and Space click a button, Escape does nothing. Handled here, not
  // left to the browser, so that focus stays in the window and synthetic
  // keys act as real ones.
  function handleKeys(window) {
    window.addEventListener('keydown', (event) => {
      if (isTab(event)) {
        event.preventDefault();
        tabFrom(window, document.activeElement, event.shiftKey);
      } else if (event.key === 'Enter' && event.target.matches('.button')) {
        event.preventDefault();
        event.target.click();
      } else if (event.key === ' ' && event.target.matches('.button')) {
        event.preventDefault();
      } else if (event.key === 'Escape') {
        event.preventDefault();
      }
    });
    window.addEventListener('keyup', (event) => {
      if (event.key === ' ' && event.target.matches('.button')) {
        event.preventDefault();
        event.target.click();
      }
    });
  }

  // The client area scrolls when the window is smaller than its controls.
  function fitControls(controls) {
    let width = 0;
    let height = 0;
    for (const child of controls.children) {
      width = Math.max(width, child.box.left + child.box.width);
      height = Math.max(height, child.box.top + child.box.height);
    }
    controls.style.width = `${width}px`;
    controls.style.height = `${height}px`;
  }

  function paint(image) {
    const pixels = paintsPending.get(image);
    paintsPending.delete(image);
    if (!pixels) return;
    const rgba = pixels();
    if (image.width !== rgba.width || image.height !== rgba.height) {
      image.width = rgba.width;
      image.height = rgba.height;
    }
    if (rgba.width > 0 && rgba.height > 0)
      image.getContext('2d').putImageData(new ImageData(rgba.data, rgba.width, rgba.height), 0, 0);
  }

  let frameRequested = false;
  function paintAll() {
    frameRequested = false;
    for (const image of [...paintsPending.keys()]) paint(image);
  }

  return {
    FRAME_SIDE,
    FRAME_TOP,

    attach(programModule) { program = programModule; },
    // The element under a number, for the tests' driver.
    element: get,

    createForm(form) {
      const window = make('section', 'window');
      window.hidden = true;
      window.setAttribute('role', 'dialog');
      window.setAttribute('aria-modal', 'false');
      const titleBar = make('div', 'title-bar');
      const title = make('span', 'title');
      title.id = `morvane-title-${page.instance}-${nextId}`;
      window.setAttribute('aria-labelledby', title.id);
      const close = make('button', 'close');
      close.type = 'button';
      close.tabIndex = -1;
      close.setAttribute('aria-label', 'Close');
      close.addEventListener('click', () => call(program._morvane_form_close, form));
      // The program's icon is the page's.
      const icon = make('img', 'icon');
      icon.alt = '';
      const favicon = document.querySelector('link[rel="icon"]');
      if (favicon) icon.src = favicon.href;
      titleBar.append(icon, title, close);
      const client = make('div', 'client');
      const controls = make('div', 'controls');
      client.append(controls);
      window.append(titleBar, client);
      addResizeEdges(window);
      dragWith(titleBar, window, (start, dx, dy) =>
        placeFrame(window, start.left + dx, start.top + dy, start.width, start.height));
      // A press on the window beside its controls (the title bar, the
      // frame, the client area) gives the focus to the control that had it,
      // as a window that becomes active does, rather than to the page. No
      // mouse listener: Firefox would call every element inside clickable.
      window.addEventListener('pointerdown', (event) => {
        activate(window);
        if (event.target.closest('button, [tabindex]')) return;
        event.preventDefault();
        if (window.lastFocused) window.lastFocused.focus();
      }, {capture: true});
      window.addEventListener('focusin', () => activate(window));
      handleKeys(window);
      window.parts = {icon, title, client, controls};
      placeFrame(window, 0, 0, 0, 0);
      // Before the status region, which a reading of the page meets last.
      root.insertBefore(window, status.region.parentNode === root ? status.region : null);
      return add(window);
    },

    // The element goes, and with it the numbers of those inside it.
    destroy(id) {
      const element = get(id);
      if (!element) return;
      for (const [number, inside] of elements) {
        if (element.contains(inside)) {
          paintsPending.delete(inside);
          elements.delete(number);
        }
      }
      if (element.parts && element.parts.description) element.parts.description.remove();
      element.remove();
    },

    placeForm(id, left, top, width, height) { placeFrame(get(id), left, top, width, height); },
    formBox(id, which) {
      const box = get(id).box;
      return [box.left, box.top, box.width, box.height][which];
    },
    setCaption(id, caption) { get(id).parts.title.textContent = caption; },
    caption(id) { return get(id).parts.title.textContent; },
    setFormColor(id, color) { get(id).parts.client.style.backgroundColor = color; },
    setFormFont(id, family, characterHeight) {
      get(id).parts.client.style.font = `${characterHeight}px ${family}, "DejaVu Sans", sans-serif`;
    },
    // Showing a window makes it the active one; a window already shown
    // stays as it is.
    showForm(id) {
      const window = get(id);
      if (!window.hidden) return;
      window.hidden = false;
      activate(window);
      const focused = window.tabOrder && window.tabOrder.includes(window.lastFocused) ? window.lastFocused
        : (window.tabOrder || [])[0];
      if (focused) focused.focus();
    },
    hideForm(id) {
      const window = get(id);
      window.hidden = true;
      window.classList.remove('active');
    },
    formShown(id) { return !get(id).hidden; },
    setTabOrder(id, controlIds) {
      const window = get(id);
      window.tabOrder = controlIds.map(get);
      window.tabOrder.forEach((control) => control.addEventListener('focus', () => { window.lastFocused = control; }));
      if (window.tabOrder.length > 0 && !window.hidden) window.tabOrder[0].focus();
      window.lastFocused = window.tabOrder[0];
    },

    // A control inside a panel, or on the form's client area.
    createControl(formId, parentId, kind, control) {
      const parent = parentId ? get(parentId) : get(formId).parts.controls;
      let element;
      if (kind === 'button') {
        element = make('button', 'button');
        element.type = 'button';
        element.addEventListener('click', () => call(program._morvane_button_click, control));
      } else if (kind === 'image') {
        element = make('canvas', 'picture');
        element.width = 0;
        element.height = 0;
        element.setAttribute('role', 'img');
        element.tabIndex = 0;
        // The description is text of the page, out of sight after the
        // picture, so that reading the page (say all) reads it too; the
        // picture names it as its description.
        const description = make('p', 'description');
        description.id = `morvane-description-${page.instance}-${nextId}`;
        element.parts = {description};
        get(formId).parts.client.append(description);
      } else {
        element = make('div', 'panel');
      }
      place(element, {left: 0, top: 0, width: 0, height: 0});
      parent.append(element);
      return add(element);
    },
    placeControl(id, left, top, width, height) {
      const element = get(id);
      place(element, {left, top, width, height});
      fitControls(element.closest('.controls'));
    },
    controlBox(id, which) {
      const box = get(id).box;
      return [box.left, box.top, box.width, box.height][which];
    },
    setText(id, text) { get(id).textContent = text; },
    text(id) { return get(id).textContent; },
    setAccessibleText(id, name, description) {
      const element = get(id);
      if (name) element.setAttribute('aria-label', name);
      else element.removeAttribute('aria-label');
      const text = element.parts && element.parts.description;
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
    // A status message: a screen reader speaks it once, politely, and the
    // focus stays where it is.
    announce(text) { status.say(text); },

    // pixels() gives the bitmap as {width, height, data: RGBA}, read only
    // when the frame is painted: a click draws a hundred times.
    invalidateImage(id, pixels) {
      const image = get(id);
      paintsPending.set(image, pixels);
      if (!frameRequested) {
        frameRequested = true;
        requestAnimationFrame(paintAll);
      }
    },
    paintNow: paintAll,
    // A bitmap in the module's memory as pixels() gives it, from the address
    // of three 32-bit numbers: where its RGBA rows start, its width and its
    // height (none at address 0). A view, made anew at each paint, as the
    // memory's growth replaces its buffer.
    imageInMemory(memory, address) {
      const [start, width, height] = address ? new Int32Array(memory.buffer, address, 3) : [0, 0, 0];
      return {width, height, data: new Uint8ClampedArray(memory.buffer, start, 4 * width * height)};
    },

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
      for (const id of [...elements.keys()]) this.destroy(id);
      root.ownerDocument.removeEventListener('keydown', tabOnPage);
      root.replaceChildren();
      page.ended(exitCode);
    },
  };
}

if (typeof module !== 'undefined') module.exports = {createDesktop};

// SPDX-License-Identifier: MIT
// The windows' frames: each form a window drawn by the page (frame, title
// bar with a Close button, client area), placed, stacked, moved by its
// title bar and resized at its edges.
import {make, place} from './elements.js';

// The least client area a window can be resized to.
const LEAST_CLIENT = 40;

// The frame around a client area, as morvane.css sizes it: its sides and
// bottom (--frame), and its title bar (--title-bar) above the top side.
function frameSizes(root) {
  const style = getComputedStyle(root);
  const side = parseFloat(style.getPropertyValue('--frame'));
  const titleBar = parseFloat(style.getPropertyValue('--title-bar'));
  if (!(side >= 0 && titleBar >= 0)) throw new Error('morvane: the page has no style for its windows');
  return {width: 2 * side, height: 2 * side + titleBar};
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

export function createFrames(root) {
  const frame = frameSizes(root);
  let topmost = 1;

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

  function activate(form) {
    for (const other of root.querySelectorAll('.window.active'))
      if (other !== form.element) other.classList.remove('active');
    form.element.classList.add('active');
    form.element.style.zIndex = String(++topmost);
  }

  return {
    // What the frame adds to a client area.
    frame,
    placeFrame,
    activate,

    // A hidden window captioned by the element of id titleId, whose Close
    // button calls onClose: what the page keeps of it, its text its caption.
    createFrame(titleId, onClose) {
      const element = make('section', 'window');
      element.hidden = true;
      element.setAttribute('role', 'dialog');
      element.setAttribute('aria-modal', 'false');
      const titleBar = make('div', 'title-bar');
      const title = make('span', 'title');
      title.id = titleId;
      element.setAttribute('aria-labelledby', title.id);
      const close = make('button', 'close');
      close.type = 'button';
      close.tabIndex = -1;
      close.setAttribute('aria-label', 'Close');
      close.addEventListener('click', onClose);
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
      const form = {element, text: title, client, controls, children: [], tabOrder: [], lastFocused: null};
      addResizeEdges(form);
      dragWith(titleBar, form, (start, dx, dy) =>
        placeFrame(form, start.left + dx, start.top + dy, start.width, start.height),
      );
      placeFrame(form, 0, 0, 0, 0);
      return form;
    },

    // Showing a window makes it the active one; whether it was hidden.
    show(form) {
      if (!form.element.hidden) return false;
      form.element.hidden = false;
      activate(form);
      return true;
    },
    hide({element}) {
      element.hidden = true;
      element.classList.remove('active');
    },
  };
}

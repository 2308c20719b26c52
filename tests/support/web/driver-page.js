// SPDX-License-Identifier: MIT
// The tests' driver in the page, which Driver.cpp's forwards call with the
// page's desktop and the numbers it keeps the windows and controls under:
// input as the DOM events a user's mouse and keys make, dispatched to the
// page's own elements; what is shown read back from the window's client
// area as the page lays it out.

export function click(desktop, element) {
  const target = desktop.element(element);
  const box = target.getBoundingClientRect();
  const at = {
    bubbles: true,
    cancelable: true,
    composed: true,
    button: 0,
    clientX: box.left + box.width / 2,
    clientY: box.top + box.height / 2,
  };
  target.dispatchEvent(new PointerEvent('pointerdown', at));
  target.dispatchEvent(new MouseEvent('mousedown', at));
  target.focus();
  target.dispatchEvent(new PointerEvent('pointerup', at));
  target.dispatchEvent(new MouseEvent('mouseup', at));
  target.click();
}

// element 0 is whatever has the keyboard focus.
export function pressKey(desktop, element, key, code) {
  const target = element ? desktop.element(element) : document.activeElement;
  const typed = {key, code, bubbles: true, cancelable: true, composed: true};
  target.dispatchEvent(new KeyboardEvent('keydown', typed));
  target.dispatchEvent(new KeyboardEvent('keyup', typed));
}

export const isActive = (desktop, form) => desktop.element(form).classList.contains('active');
export const hasFocus = (desktop, element) => document.activeElement === desktop.element(element);
export const visibleWindows = () => document.querySelectorAll('.window:not([hidden]), dialog[open]').length;

export function isOnScreen(desktop, form) {
  const window = desktop.element(form);
  return window.isConnected && !window.hidden;
}

export const closeWindow = (desktop, form) => desktop.element(form).querySelector('.close').click();

export function hasIcon(desktop, form) {
  const icon = desktop.element(form).querySelector('.icon');
  return Boolean(icon && icon.getAttribute('src'));
}

// Into shown (width by height, 0xRRGGBB each): the client area's colour,
// with each picture's canvas over it where the layout puts it; what lies
// under a scroll bar is not the client's.
export function readShown(desktop, form, width, height, shown) {
  const client = desktop.element(form).querySelector('.client');
  const background = getComputedStyle(client)
    .backgroundColor.match(/[0-9]+/g)
    .map(Number);
  shown.fill((background[0] << 16) | (background[1] << 8) | background[2]);
  const area = client.getBoundingClientRect();
  const visibleWidth = Math.min(width, client.clientWidth);
  const visibleHeight = Math.min(height, client.clientHeight);
  for (const picture of client.querySelectorAll('canvas.picture')) {
    if (picture.width === 0 || picture.height === 0) continue;
    const box = picture.getBoundingClientRect();
    const left = Math.round(box.left - area.left);
    const top = Math.round(box.top - area.top);
    const pixels = picture.getContext('2d').getImageData(0, 0, picture.width, picture.height).data;
    for (let y = Math.max(top, 0); y < Math.min(top + picture.height, visibleHeight); ++y)
      for (let x = Math.max(left, 0); x < Math.min(left + picture.width, visibleWidth); ++x) {
        const at = 4 * ((y - top) * picture.width + (x - left));
        shown[y * width + x] = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
      }
  }
}

export function hasScrollBar(desktop, form, vertical) {
  const client = desktop.element(form).querySelector('.client');
  return (vertical ? client.offsetWidth - client.clientWidth : client.offsetHeight - client.clientHeight) > 0;
}

// The error report that is up.
export const messageText = () => document.querySelector('dialog.message[open] p').textContent;
export const answerMessage = () => document.querySelector('dialog.message[open] button').click();

// SPDX-License-Identifier: MIT
// The controls as the page's own elements: buttons, panels and pictures,
// placed in their window's client area, named and described for screen
// readers.
import {make, place} from './elements.js';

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

// A control of the kind ('button', 'image' or a panel) inside the parent
// panel's element, or on the form's client area without one; a button's
// clicks call onClick, a picture's description is the element of id
// descriptionId.
export function createControl(form, parent, kind, onClick, descriptionId) {
  let element;
  const control = {box: {left: 0, top: 0, width: 0, height: 0}, form};
  if (kind === 'button') {
    element = make('button', 'button');
    element.type = 'button';
    element.addEventListener('click', onClick);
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
    control.description.id = descriptionId;
    form.client.append(control.description);
  } else {
    element = make('div', 'panel');
  }
  Object.assign(control, {element, text: element});
  place(element, control.box);
  if (parent) {
    parent.append(element);
  } else {
    form.controls.append(element);
    form.children.push(control);
  }
  return control;
}

export function placeControl(control, left, top, width, height) {
  control.box = {left, top, width, height};
  place(control.element, control.box);
  fitControls(control.form);
}

export function setAccessibleText({element, description: text}, name, description) {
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
}

// SPDX-License-Identifier: MIT
// The message dialog: the standard report of an error.
import {make} from './elements.js';

// A modal message in the page, which OK closes; the program goes on
// meanwhile.
export function showMessage(root, text) {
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
}

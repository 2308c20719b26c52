// SPDX-License-Identifier: MIT
// The status region: what a click has drawn, said to a screen reader.
import {make} from './elements.js';

// How long a status message stays in its live region once the screen
// readers have it, so that reading the page later does not find it again.
const STATUS_KEPT_MS = 3000;

// A polite live region, out of sight, for what a click has drawn. A screen
// reader speaks text inserted there; Orca passes over an insertion of the
// same text as the one before, so the same message alternates with a copy
// that ends in a no-break space, which no one hears. The region is emptied
// first, in a task of its own, so that the browsers send the whole text as
// inserted rather than what changed.
export function createStatus() {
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

// SPDX-License-Identifier: MIT
// Focus and the keys: each window's tab order, Tab and Shift+Tab round it,
// Enter and Space on its buttons, and the focus kept inside the windows.

// The Tab key, with or without Shift: WebKitGTK names Shift+Tab (GTK's
// ISO_Left_Tab) "Unidentified" and gives only its code.
const isTab = (event) => event.key === 'Tab' || event.code === 'Tab';

// The next control of the window's tab order, or the one before, from
// `from`; from an element outside the order (the Close button, the title
// bar, the page itself) the first or the last.
function tabFrom(form, from, backwards) {
  const order = form.tabOrder;
  if (order.length === 0) return;
  const at = order.indexOf(from);
  const next = at < 0 ? (backwards ? order.length - 1 : 0) : (at + (backwards ? -1 : 1) + order.length) % order.length;
  order[next].focus();
}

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

// formOf(element) is the form of a window's element; activate(form) makes
// it the active window.
export function createFocus(root, formOf, activate) {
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

  return {
    // The window's keys, and its activation by the pointer and the focus.
    watch(form) {
      // A press on the window beside its controls (the title bar, the
      // frame, the client area) gives the focus to the control that had it,
      // as a window that becomes active does, rather than to the page. No
      // mouse listener: Firefox would call every element inside clickable.
      form.element.addEventListener(
        'pointerdown',
        (event) => {
          activate(form);
          if (event.target.closest('button, [tabindex]')) return;
          event.preventDefault();
          if (form.lastFocused) form.lastFocused.focus();
        },
        {capture: true},
      );
      form.element.addEventListener('focusin', () => activate(form));
      handleKeys(form);
    },
    // A window just shown: the control that had the focus has it again.
    enter(form) {
      const focused = form.tabOrder.includes(form.lastFocused) ? form.lastFocused : form.tabOrder[0];
      if (focused) focused.focus();
    },
    setTabOrder(form, controls) {
      form.tabOrder = controls;
      for (const control of form.tabOrder)
        control.addEventListener('focus', () => {
          form.lastFocused = control;
        });
      if (form.tabOrder.length > 0 && !form.element.hidden) form.tabOrder[0].focus();
      form.lastFocused = form.tabOrder[0];
    },
    // The program has ended.
    stop() {
      root.ownerDocument.removeEventListener('keydown', tabOnPage);
    },
  };
}

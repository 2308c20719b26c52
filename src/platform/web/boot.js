// SPDX-License-Identifier: MIT
// Starts the program in the page: the label font first, then the program's
// module on a desktop of its own. One page may start it again once it has
// ended. A page with everything inline (one file) sets window.morvaneInline
// to the font, in base64.
'use strict';

let morvaneInstances = 0;

function morvaneBytes(base64) {
  return Uint8Array.from(atob(base64), (character) => character.charCodeAt(0)).buffer;
}

async function morvaneLabelFont() {
  if (window.morvaneInline) return morvaneBytes(window.morvaneInline.font);
  const response = await fetch('DejaVuSans.ttf');
  if (!response.ok) throw new Error(`the label font: ${response.status}`);
  return response.arrayBuffer();
}

// The module made by factory, on the page's desktop, with the given options
// (a test suite's arguments and output) besides those every module needs.
async function startModule(factory, page, options = {}) {
  const labelFont = await morvaneLabelFont();
  const root = document.getElementById('desktop');
  const desktop = createDesktop(root, {instance: ++morvaneInstances, ...page});
  return factory({labelFont, desktop, ...options});
}

// The program, and the page's words once it has ended.
async function startMorvane() {
  const ended = document.getElementById('ended');
  ended.hidden = true;
  delete document.documentElement.dataset.exitCode;
  window.morvane = await startModule(createMorvane, {
    ended(exitCode) {
      window.morvane = null;
      document.documentElement.dataset.exitCode = String(exitCode);
      ended.hidden = false;
      ended.querySelector('button').focus();
    },
  });
  // Both windows are up: the start-up benchmark reads this.
  performance.mark('morvane-windows-up');
}

if (typeof window !== 'undefined' && document.getElementById('ended')) {
  document.getElementById('ended').querySelector('button').addEventListener('click', () => startMorvane());
  startMorvane();
}

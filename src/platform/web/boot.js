// SPDX-License-Identifier: MIT
// Starts the program in the page: the label font first, then the program's
// module on a desktop of its own. One page may start it again once it has
// ended. A page with everything inline (one file) sets window.morvaneInline
// to the program's WebAssembly and the font, in base64.
'use strict';

let morvaneInstances = 0;

function morvaneBytes(base64) {
  return Uint8Array.from(atob(base64), (character) => character.charCodeAt(0)).buffer;
}

async function morvaneFetchLabelFont() {
  const response = await fetch('DejaVuSans.ttf');
  if (!response.ok) throw new Error(`the label font: ${response.status}`);
  return response.arrayBuffer();
}

// The page's own text is in the label font too, made from the same bytes:
// a stylesheet's request for the file would download it again from a
// server that sends no validators.
async function morvaneLabelFont() {
  const font = window.morvaneInline ? morvaneBytes(window.morvaneInline.font) : await morvaneFetchLabelFont();
  document.fonts.add(await new FontFace('DejaVu Sans', font.slice(0)).load());
  return font;
}

// The module made by factory, on the page's desktop, with the given options
// (a test suite's arguments and output) besides those every module needs.
async function startModule(factory, page, options = {}) {
  const labelFont = await morvaneLabelFont();
  const root = document.getElementById('desktop');
  const desktop = createDesktop(root, {instance: ++morvaneInstances, ...page});
  return factory({labelFont, desktop, ...options});
}

// The program's WebAssembly, where the page holds it (one file).
function morvaneInlineProgram() {
  return window.morvaneInline ? {wasmBinary: morvaneBytes(window.morvaneInline.program)} : {};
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
  }, morvaneInlineProgram());
  // Both windows are up: the start-up benchmark reads this.
  performance.mark('morvane-windows-up');
}

if (typeof window !== 'undefined' && document.getElementById('ended')) {
  document.getElementById('ended').querySelector('button').addEventListener('click', () => startMorvane());
  startMorvane();
}

// SPDX-License-Identifier: MIT
// Starts the program in the page: the label font first, then the program's
// module on a desktop of its own. One page may start it again once it has
// ended. The page in one file (scripts/web-single-file: the site's
// index.html and the single file) holds the files that the page of modules
// fetches (the program's WebAssembly and the label font) in data blocks, in
// base64.
import {createDesktop} from './desktop.js';
import createMorvane from './morvane.js';

let instances = 0;

// The engine's own decoder where it has one: many times faster than atob's
// string, character by character.
const fromBase64 = Uint8Array.fromBase64
  ? (text) => Uint8Array.fromBase64(text)
  : (text) => Uint8Array.from(atob(text), (character) => character.charCodeAt(0));

// The file held in the page's data blocks of that name; none on the page of
// modules.
function inlineFile(name) {
  const blocks = document.querySelectorAll(`script[data-morvane-inline="${name}"]`);
  if (blocks.length === 0) return null;
  return fromBase64(Array.from(blocks, (block) => block.textContent).join('')).buffer;
}

async function fetchLabelFont() {
  const response = await fetch('DejaVuSans.ttf');
  if (!response.ok) throw new Error(`the label font: ${response.status}`);
  return response.arrayBuffer();
}

// The page's own text is in the label font too, made from the same bytes:
// a stylesheet's request for the file would download it again from a
// server that sends no validators.
async function labelFont() {
  const font = inlineFile('font') ?? (await fetchLabelFont());
  const face = new FontFace('DejaVu Sans', font.slice(0));
  document.fonts.add(face);
  // Made from bytes, a face is loaded at once in most engines; the start
  // waits only for one still loading, so that the windows' titles come up
  // in it.
  if (face.status !== 'loaded') await face.load();
  return font;
}

// The program's module (or a test suite's, which takes its place) on the
// page's desktop, with the given options (a suite's arguments and output)
// besides those every module needs.
export async function startModule(page, options = {}) {
  const font = await labelFont();
  const root = document.getElementById('desktop');
  const desktop = createDesktop(root, {instance: ++instances, ...page});
  const wasmBinary = inlineFile('program');
  return createMorvane({labelFont: font, desktop, ...(wasmBinary && {wasmBinary}), ...options});
}

// The program, and the page's words once it has ended.
export async function startMorvane() {
  const ended = document.getElementById('ended');
  ended.hidden = true;
  delete document.documentElement.dataset.exitCode;
  const program = await startModule({
    ended(exitCode) {
      document.documentElement.dataset.exitCode = String(exitCode);
      ended.hidden = false;
      ended.querySelector('button').focus();
    },
  });
  // The white picture in the same frame as the windows, not the next.
  program.desktop.paintNow();
  // Both windows are up: the start-up benchmark reads this.
  performance.mark('morvane-windows-up');
}

// SPDX-License-Identifier: MIT
// Starts the program in the page: the label font first, then the program's
// module on a desktop of its own. One page may start it again once it has
// ended. The single file (scripts/web-single-file) holds the files that the
// site's page fetches (the program's WebAssembly and the label font) in
// data blocks, in base64.
import {createDesktop} from './desktop.js';
import createMorvane from './morvane.js';

let instances = 0;

// The file held in the page's data blocks of that name; none on the site.
function inlineFile(name) {
  const blocks = document.querySelectorAll(`script[data-morvane-inline="${name}"]`);
  if (blocks.length === 0) return null;
  const base64 = Array.from(blocks, (block) => block.textContent).join('');
  return Uint8Array.from(atob(base64), (character) => character.charCodeAt(0)).buffer;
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
  document.fonts.add(await new FontFace('DejaVu Sans', font.slice(0)).load());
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
  await startModule({
    ended(exitCode) {
      document.documentElement.dataset.exitCode = String(exitCode);
      ended.hidden = false;
      ended.querySelector('button').focus();
    },
  });
  // Both windows are up: the start-up benchmark reads this.
  performance.mark('morvane-windows-up');
}

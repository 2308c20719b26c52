// SPDX-License-Identifier: MIT
// The page's side of drawing: each picture's canvas painted from its bitmap
// in the program module's memory (Graphics.cpp draws there), on the next
// frame rather than at each change, as a click draws a hundred times.

// The bitmap of the program's picture as {width, height, data: RGBA}: the
// module gives the address of three 32-bit numbers, where its RGBA rows
// start, its width and its height (none at address 0). A view, made anew
// at each paint, as the memory's growth replaces its buffer.
function imageOf(program, picture) {
  const memory = program.HEAPU8;
  const address = program._morvane_picture_image(picture);
  const [start, width, height] = address ? new Int32Array(memory.buffer, address, 3) : [0, 0, 0];
  return {width, height, data: new Uint8ClampedArray(memory.buffer, start, 4 * width * height)};
}

function paint(canvas, image) {
  if (canvas.width !== image.width || canvas.height !== image.height) {
    canvas.width = image.width;
    canvas.height = image.height;
  }
  if (image.width > 0 && image.height > 0)
    canvas.getContext('2d').putImageData(new ImageData(image.data, image.width, image.height), 0, 0);
}

// The canvases waiting to be painted, each with the picture it shows.
export function createPainter(program) {
  const pending = new Map();
  let frameRequested = false;

  function paintAll() {
    frameRequested = false;
    const painting = [...pending];
    pending.clear();
    for (const [canvas, picture] of painting) paint(canvas, imageOf(program(), picture));
  }

  return {
    invalidate(canvas, picture) {
      pending.set(canvas, picture);
      if (!frameRequested) {
        frameRequested = true;
        requestAnimationFrame(paintAll);
      }
    },
    // The canvas has gone with its window.
    forget(canvas) {
      pending.delete(canvas);
    },
    paintNow: paintAll,
  };
}

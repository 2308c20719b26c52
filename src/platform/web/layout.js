// SPDX-License-Identifier: MIT
// Where the page shows its windows, and at which scale the picture. A
// picture is exact on the screen only when each of its pixels is a whole
// k by k block of device pixels, so a window that holds a picture shows its
// client area at k / devicePixelRatio CSS pixels a pixel, k a whole number,
// the largest that lets every window be wholly on the screen. The windows'
// boxes stay in the program's pixels, as it placed or the user dragged
// them; this module maps them onto the screen, and again whenever the
// screen changes (a resize, a rotation, a change of devicePixelRatio).

import {place} from './elements.js';

// The gap around the windows where the page arranges them itself.
const MARGIN = 8;

// A ratio within this of a whole number is that number (a zoom's ratio is
// a float such as 1.100000023841858).
const WHOLE = 1e-3;
// A picture of a whole number of device pixels is painted as whole device
// pixels only from a corner on a device pixel, or a little after one (in
// device pixels): the engines round the picture's edges to device pixels,
// and its width may be laid out a hair short.
const NUDGE = 1 / 256;

// The arrangements of the windows, in the order the page prefers them at
// the same scale: where the program put them, then side by side along the
// top, then one above the other; the last two in the order of the
// program's left edges, so that the Control Panel comes first. Each takes
// the windows (their homes and sizes on the screen) and gives their places.
const asPlaced = (windows) => windows.map(({home}) => home);

function sideBySide(windows) {
  let left = MARGIN;
  return windows.map(({size}) => {
    const place = {left, top: MARGIN};
    left += size.width + MARGIN;
    return place;
  });
}

function stacked(windows) {
  let top = MARGIN;
  return windows.map(({size}) => {
    const place = {left: MARGIN, top};
    top += size.height + MARGIN;
    return place;
  });
}

const inside = (place, size, screen) =>
  place.left >= 0 &&
  place.top >= 0 &&
  place.left + size.width <= screen.width &&
  place.top + size.height <= screen.height;

// The scale and the places for windows [{home, box, picture}] on a screen
// of {width, height} CSS pixels at `ratio` device pixels a CSS pixel, where
// picture is whether the window holds a picture. The program's own places come first at a scale of at least the ratio's whole
// part (exactly 1 at a whole ratio, so that the layout is the program's
// own wherever it fits); where they do not fit, the largest k that any
// arrangement holds; where nothing fits, the program's places, and the
// desktop scrolls.
export function chooseLayout(windows, screen, ratio, frame) {
  const nearest = Math.round(ratio);
  const whole = Math.abs(ratio - nearest) < WHOLE ? nearest : null;
  const most = Math.max(1, whole ?? Math.ceil(ratio));
  const least = Math.max(1, whole ?? Math.floor(ratio));
  const sized = (scale) =>
    windows.map(({home, box, picture}) => ({
      home,
      size: picture
        ? {
            width: frame.width + scale * (box.width - frame.width),
            height: frame.height + scale * (box.height - frame.height),
          }
        : {width: box.width, height: box.height},
    }));
  const attempt = (arrange, k) => {
    const scale = k / ratio;
    const shown = sized(scale);
    const places = arrange(shown);
    const fits = places.every((place, i) => inside(place, shown[i].size, screen));
    return {scale, places, fits};
  };
  for (let k = most; k >= least; --k) {
    const layout = attempt(asPlaced, k);
    if (layout.fits) return layout;
  }
  for (let k = most; k >= 1; --k)
    for (const arrange of [asPlaced, sideBySide, stacked]) {
      const layout = attempt(arrange, k);
      if (layout.fits) return layout;
    }
  return attempt(asPlaced, least);
}

// The layout of the windows that windows() lists, each {element, box}: the
// frame's place and its size in the program's pixels. frame is what the
// frame adds to a client area.
export function createLayout(root, frame, windows) {
  const view = root.ownerDocument.defaultView;
  // Where the program put each window that the user has moved since.
  const homes = new WeakMap();
  let layout = {scale: 1, places: new Map()};
  let resolution = null;

  const holdsPicture = (form) => form.element.querySelector('.picture') !== null;
  const ratio = () => view.devicePixelRatio || 1;
  const scaleOf = (form) => (holdsPicture(form) ? layout.scale : 1);
  // What the user has moved is where the user put it.
  const moved = (form) => homes.has(form);

  // Where show() has put each window on the screen.
  const shown = new WeakMap();

  // The frame as the layout has it: the client area at its window's scale.
  function laidOut(form) {
    const scale = scaleOf(form);
    const {left, top} = moved(form) ? form.box : (layout.places.get(form) ?? form.box);
    return {
      left,
      top,
      width: frame.width + scale * (form.box.width - frame.width),
      height: frame.height + scale * (form.box.height - frame.height),
    };
  }

  // How far to move what is at `at` CSS pixels to put it on a device pixel.
  function toDevicePixel(at) {
    const device = at * ratio();
    const whole = Math.round(device);
    return Math.abs(device - whole) < 1e-6 ? 0 : (whole + NUDGE - device) / ratio();
  }

  // Each window where the layout says; its corner goes onto a device pixel
  // at the next frame (align), so that a start that places and shows
  // both windows reads the page's layout once, not at each call.
  let aligned = true;
  function show() {
    root.style.setProperty('--picture-scale', String(layout.scale));
    for (const form of windows()) place(form.element, laidOut(form));
    if (!aligned) return;
    aligned = false;
    view.requestAnimationFrame(align);
  }

  // Each window shown moved by less than a device pixel so that its client
  // area's corner, and so its picture's, is on a device pixel. The corner
  // is read from the page, as the engines round the frame's borders to
  // device pixels; a hidden window has none.
  function align() {
    if (aligned) return;
    aligned = true;
    for (const form of windows()) {
      if (!form.element.checkVisibility()) {
        shown.delete(form);
        continue;
      }
      const box = laidOut(form);
      const corner = form.element.querySelector('.client').getBoundingClientRect();
      box.left += toDevicePixel(corner.left);
      box.top += toDevicePixel(corner.top);
      place(form.element, box);
      shown.set(form, box);
    }
  }

  // Where the window is on the screen.
  function screenBox(form) {
    align();
    return shown.get(form) ?? laidOut(form);
  }

  // The screen's size, read from the page once until it changes: a read
  // lays the page out, and the program places its windows one by one. The
  // page itself never scrolls (the desktop does), so nothing else changes
  // it.
  let screenSize = null;
  function readScreen() {
    const {clientWidth: width, clientHeight: height} = root.ownerDocument.documentElement;
    screenSize = {width, height};
    return screenSize;
  }

  function choose() {
    const forms = windows().sort((a, b) => (homes.get(a) ?? a.box).left - (homes.get(b) ?? b.box).left);
    const screen = screenSize ?? readScreen();
    const chosen = chooseLayout(
      forms.map((form) => ({home: homes.get(form) ?? form.box, box: form.box, picture: holdsPicture(form)})),
      screen,
      ratio(),
      frame,
    );
    layout = {scale: chosen.scale, places: new Map(forms.map((form, i) => [form, chosen.places[i]]))};
    return screen;
  }

  // The screen has changed: a window the user has moved stays where it
  // was put if it is still wholly on the screen, and goes back to the
  // layout's place otherwise.
  function screenChanged() {
    readScreen();
    const screen = choose();
    for (const form of windows()) {
      if (!moved(form)) continue;
      const box = laidOut(form);
      if (inside(box, box, screen)) continue;
      Object.assign(form.box, homes.get(form));
      homes.delete(form);
    }
    show();
    watchRatio();
  }

  // A change of devicePixelRatio (the browser's zoom, a window moved to
  // another monitor) ends the match of the ratio's resolution.
  function watchRatio() {
    if (resolution) resolution.removeEventListener('change', screenChanged);
    resolution = view.matchMedia(`(resolution: ${ratio()}dppx)`);
    resolution.addEventListener('change', screenChanged);
  }
  view.addEventListener('resize', screenChanged);
  watchRatio();

  return {
    // CSS pixels a picture pixel: where the picture's pixels are on the
    // screen. The page's style reads it as --picture-scale.
    pictureScale: () => layout.scale,
    screenBox,
    // The program has placed a window: the layout is chosen anew.
    placed(form) {
      homes.delete(form);
      choose();
      show();
    },
    // The user drags a window to `box` on the screen; its box in the
    // program's pixels, which the window keeps from now on.
    movedTo(form, box) {
      if (!moved(form)) homes.set(form, {left: form.box.left, top: form.box.top});
      // In whole pixels of the program's, which reads its sizes as integers.
      const unscaled = (size, inFrame) => Math.round(inFrame + (size - inFrame) / scaleOf(form));
      return {
        left: box.left,
        top: box.top,
        width: unscaled(box.width, frame.width),
        height: unscaled(box.height, frame.height),
      };
    },
    show,
    // What the next frame puts on device pixels, now.
    align,
    stop() {
      view.removeEventListener('resize', screenChanged);
      resolution.removeEventListener('change', screenChanged);
    },
  };
}

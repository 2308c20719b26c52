// SPDX-License-Identifier: MIT
// Where the page shows its windows, and at which scale the picture. A
// picture is exact on the screen only when each of its pixels is a whole
// k by k block of device pixels, so a window that holds a picture shows its
// client area at k / devicePixelRatio CSS pixels a pixel, k a whole number,
// the largest that lets every window be wholly on the screen. The windows'
// boxes stay in the program's pixels, as it placed or the user dragged
// them; this module maps them onto the screen, and again whenever the
// screen changes (a resize, a rotation, a change of devicePixelRatio).

// The gap around the windows where the page arranges them itself.
const MARGIN = 8;

// A ratio within this of a whole number is that number (a zoom's ratio is
// a float such as 1.100000023841858).
const WHOLE = 1e-3;
// The engines lay out in fractions of a CSS pixel, Chromium in 1/64, and
// paint a picture a hair short of k device pixels a pixel one device pixel
// short. So a picture's side that these units cannot hold exactly is made
// half a unit more, and a window's corner that is not on a whole device
// pixel is put a little after one (NUDGE, in device pixels); what is exact
// stays as it is, so that the layout at a whole ratio is the program's.
const LAYOUT_UNITS = 64;
const NUDGE = 1 / 256;

// CSS pixels a picture pixel for a picture of `side` pixels shown at k
// device pixels a pixel.
function pictureScale(k, ratio, side) {
  const units = (side * k * LAYOUT_UNITS) / ratio;
  const exact = Math.abs(units - Math.round(units)) < 1e-6;
  return exact ? k / ratio : (Math.ceil(units) + 0.5) / (LAYOUT_UNITS * side);
}

// How far to move what is at `at` CSS pixels to put it on a whole device
// pixel.
function toDevicePixel(at, ratio) {
  const device = at * ratio;
  const whole = Math.round(device);
  return Math.abs(device - whole) < 1e-6 ? 0 : (whole + NUDGE - device) / ratio;
}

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
// picture is whether the window holds the picture, of `side` pixels. The
// program's own places come first at a scale of at least the ratio's whole
// part (exactly 1 at a whole ratio, so that the layout is the program's
// own wherever it fits); where they do not fit, the largest k that any
// arrangement holds; where nothing fits, the program's places, and the
// desktop scrolls.
export function chooseLayout(windows, screen, ratio, frame, side) {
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
    const scale = pictureScale(k, ratio, side);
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
// The element at the box, in CSS pixels of its parent.
export function place(element, box) {
  Object.assign(element.style, {
    left: `${box.left}px`,
    top: `${box.top}px`,
    width: `${box.width}px`,
    height: `${box.height}px`,
  });
}

export function createLayout(root, frame, windows) {
  const view = root.ownerDocument.defaultView;
  // Where the program put each window that the user has moved since.
  const homes = new WeakMap();
  let layout = {scale: 1, places: new Map()};
  // Where show() has put each window on the screen.
  const shown = new WeakMap();
  let resolution = null;

  const pictureOf = (form) => form.element.querySelector('.picture');
  const holdsPicture = (form) => pictureOf(form) !== null;
  const ratio = () => view.devicePixelRatio || 1;
  const scaleOf = (form) => (holdsPicture(form) ? layout.scale : 1);
  // What the user has moved is where the user put it.
  const moved = (form) => homes.has(form);

  // The frame on the screen: the client area at its window's scale.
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

  // Each window where the layout says, moved by less than a device pixel
  // so that its client area's corner, and so its picture's, is on a whole
  // device pixel. The corner is read from the page: the engines round a
  // frame's borders to whole device pixels.
  function show() {
    root.style.setProperty('--picture-scale', String(layout.scale));
    for (const form of windows()) {
      const box = laidOut(form);
      place(form.element, box);
      if (!form.element.checkVisibility()) {
        shown.delete(form);
        continue;
      }
      const corner = form.element.querySelector('.client').getBoundingClientRect();
      box.left += toDevicePixel(corner.left, ratio());
      box.top += toDevicePixel(corner.top, ratio());
      place(form.element, box);
      shown.set(form, box);
    }
  }

  // The width of the first picture, in its own pixels: what the scale is
  // made exact for.
  function pictureSide(forms) {
    const picture = forms.map(pictureOf).find(Boolean);
    return (picture && parseFloat(picture.style.width)) || 1;
  }

  function choose() {
    const forms = windows().sort((a, b) => (homes.get(a) ?? a.box).left - (homes.get(b) ?? b.box).left);
    const screen = {
      width: root.ownerDocument.documentElement.clientWidth,
      height: root.ownerDocument.documentElement.clientHeight,
    };
    const chosen = chooseLayout(
      forms.map((form) => ({home: homes.get(form) ?? form.box, box: form.box, picture: holdsPicture(form)})),
      screen,
      ratio(),
      frame,
      pictureSide(forms),
    );
    layout = {scale: chosen.scale, places: new Map(forms.map((form, i) => [form, chosen.places[i]]))};
    return screen;
  }

  // The screen has changed: a window the user has moved stays where it
  // was put if it is still wholly on the screen, and goes back to the
  // layout's place otherwise.
  function screenChanged() {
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

  // Where the window is on the screen.
  const screenBox = (form) => shown.get(form) ?? laidOut(form);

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
    stop() {
      view.removeEventListener('resize', screenChanged);
      resolution.removeEventListener('change', screenChanged);
    },
  };
}

// SPDX-License-Identifier: MIT
// What the browser suite's rows share: the site served from here, the
// engine the row names (MORVANE_WEB_ENGINE: chromium, firefox or webkit,
// tests/support/web/engines.mjs), the program's page as a desktop of two
// windows, and its picture read back from the screen and compared with the
// reference pictures and this backend's kept differences.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {after} from 'node:test';
import {fileURLToPath} from 'node:url';
import {inflateSync} from 'node:zlib';
import {serveFolder} from '../support/web/file-server.mjs';
import {launchEngine} from '../support/web/engines.mjs';

const repository = fileURLToPath(new URL('../..', import.meta.url));
// The build's deliveries; ctest names them, by hand they are make web's.
export const siteFolder = path.resolve(process.env.MORVANE_WEB_SITE ?? path.join(repository, 'build-web/site'));
export const singleFile = path.resolve(
  process.env.MORVANE_WEB_SINGLE_FILE ?? path.join(repository, 'build-web/morvane.html'),
);
const referenceFolder = path.join(repository, 'tests/data/reference');

const WHITE = 0xffffff;
export const PICTURE_SIZE = 500;
// How long the page may take to answer anything; far above what it needs,
// so that a slow shared machine fails nothing.
const PATIENCE_MS = 15_000;
// Each row's bound, for a row that waits on several such answers.
export const ROW = {timeout: 180_000};
// The engine of the row, and the Control Panel's box as designed.
export const ENGINE = process.env.MORVANE_WEB_ENGINE ?? 'chromium';
export const PANEL_BOX = {x: 9, y: 43, width: 210, height: 119};

// --- Pixels --------------------------------------------------------------

export class Pixels {
  constructor(width, height, rgb = new Uint32Array(width * height)) {
    Object.assign(this, {width, height, rgb});
  }

  static filled(width, height, colour) {
    return new Pixels(width, height, new Uint32Array(width * height).fill(colour));
  }

  at(column, row) {
    return this.rgb[row * this.width + column];
  }
  set(column, row, colour) {
    this.rgb[row * this.width + column] = colour;
  }

  // The pixels of an area of this picture, in its own pixels.
  crop({x, y, width, height}) {
    const area = new Pixels(width, height);
    for (let row = 0; row < height; ++row)
      area.rgb.set(this.rgb.subarray((y + row) * this.width + x, (y + row) * this.width + x + width), row * width);
    return area;
  }
}

const hex = (colour) => colour.toString(16).padStart(6, '0');

// An 8-bit RGB or RGBA PNG, not interlaced: what ImageMagick wrote for the
// reference pictures and what the engines' screenshots are. Alpha is dropped:
// the page is opaque.
export function decodePng(png) {
  assert.equal(png.subarray(0, 8).toString('latin1'), '\x89PNG\r\n\x1a\n', 'not a PNG');
  let header;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR')
      header = {
        width: body.readUInt32BE(0),
        height: body.readUInt32BE(4),
        depth: body[8],
        colourType: body[9],
        interlace: body[12],
      };
    else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const {width, height, depth, colourType, interlace} = header;
  assert.ok(
    depth === 8 && (colourType === 2 || colourType === 6) && interlace === 0,
    `a PNG of depth ${depth}, colour type ${colourType}, interlace ${interlace}`,
  );
  const channels = colourType === 6 ? 4 : 3;
  const stride = width * channels;
  const filtered = inflateSync(Buffer.concat(data));
  const line = new Uint8Array(stride);
  const previous = new Uint8Array(stride);
  const pixels = new Pixels(width, height);
  for (let row = 0; row < height; ++row) {
    const start = row * (stride + 1);
    const filter = filtered[start];
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
      }
      line[i] = filtered[start + 1 + i] + predicted;
    }
    for (let column = 0; column < width; ++column) {
      const i = column * channels;
      pixels.set(column, row, (line[i] << 16) | (line[i + 1] << 8) | line[i + 2]);
    }
    previous.set(line);
  }
  return pixels;
}

// "column row rrggbb" a line, # for comments (tests/support/KeptDifferences.h);
// none where there is no file, for a backend that draws the reference.
function readDifferences(file) {
  let text;
  try {
    text = readFileSync(file, 'utf8');
  } catch {
    return [];
  }
  return text
    .split('\n')
    .filter((line) => line.trim() && !line.startsWith('#'))
    .map((line) => {
      const [column, row, colour] = line.trim().split(/\s+/);
      return {column: Number(column), row: Number(row), colour: parseInt(colour, 16)};
    });
}

// The picture after one or two Draws ('one-click', 'two-clicks'): the
// reference with this backend's kept differences.
export function expectedPicture(name) {
  const picture = decodePng(readFileSync(path.join(referenceFolder, `${name}.png`)));
  for (const {column, row, colour} of readDifferences(path.join(referenceFolder, 'web', `${name}.differences`)))
    picture.set(column, row, colour);
  return picture;
}

export const whitePicture = () => Pixels.filled(PICTURE_SIZE, PICTURE_SIZE, WHITE);

// Where two pictures differ, the first few spelled out.
export function differences(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return [`${actual.width}x${actual.height}, not ${expected.width}x${expected.height}`];
  const found = [];
  let count = 0;
  for (let row = 0; row < expected.height; ++row)
    for (let column = 0; column < expected.width; ++column)
      if (actual.at(column, row) !== expected.at(column, row) && count++ < 10)
        found.push(`(${column}, ${row}) is ${hex(actual.at(column, row))}, not ${hex(expected.at(column, row))}`);
  if (count > found.length) found.push(`and ${count - found.length} more`);
  return found;
}

// Reads a picture shown at `factor` device pixels a side for each of its
// pixels: each block must be of one colour, sharp, never smoothed.
export const inBlocks = (factor) => (shown) => {
  const picture = new Pixels(shown.width / factor, shown.height / factor);
  const problems = [];
  for (let row = 0; row < picture.height; ++row)
    for (let column = 0; column < picture.width; ++column) {
      const colour = shown.at(column * factor, row * factor);
      picture.set(column, row, colour);
      for (let i = 0; i < factor * factor; ++i) {
        const [x, y] = [column * factor + (i % factor), row * factor + Math.floor(i / factor)];
        if (shown.at(x, y) !== colour && problems.length < 10)
          problems.push(`block (${column}, ${row}): (${x}, ${y}) is ${hex(shown.at(x, y))}, not ${hex(colour)}`);
      }
    }
  return {picture, problems};
};

// The texts the screen readers read for the picture, as every suite has
// them (tests/support/scene.json).
export const pictureTexts = (() => {
  const scene = JSON.parse(readFileSync(path.join(repository, 'tests/support/scene.json'), 'utf8'));
  return {empty: scene.EmptyPictureText, scene: scene.ScenePictureText};
})();

// Polls until check() answers something true, or the time is up; its last
// answer either way.
export async function until(check, timeoutMs = PATIENCE_MS) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const answer = await check();
    if (answer || Date.now() > end) return answer;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// --- The site and the browser --------------------------------------------

// The site served on 127.0.0.1 (a secure context, so that the service
// worker runs), on a port of its own; closing also drops the connections
// the browser keeps open. options go to serveFolder.
export async function serve(folder = siteFolder, options = {}) {
  const server = await serveFolder(folder, {}, options);
  let open = true;
  return {
    url: server.url,
    requests: server.requests,
    async close() {
      if (!open) return;
      open = false;
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// Records every WebAssembly memory the page's modules export (the
// program's, which holds its pictures too), before any script of the page
// runs.
function keepWebAssemblyMemories() {
  const memories = [];
  Object.defineProperty(window, 'morvaneTestMemories', {value: memories});
  const keep = (result) => {
    for (const value of Object.values((result.instance ?? result).exports))
      if (value instanceof WebAssembly.Memory) memories.push(value);
    return result;
  };
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    WebAssembly[name] = (...args) => original.apply(WebAssembly, args).then(keep);
  }
}

// One engine and one server for a test file, both closed when its tests
// are done; each test opens its desktops in a context of its own.
export async function webSuite() {
  const site = await serve();
  const engine = await launchEngine(ENGINE);
  after(async () => {
    await engine.close();
    await site.close();
  });
  return {
    site,
    engine: ENGINE,
    // options: deviceScaleFactor; from, a server of the test's own that
    // the pages come from instead of the suite's; and beforePage, a function
    // run in each page before the page's scripts, where the engine's driver
    // can (not in WebKit).
    async newContext(t, {from = site, beforePage, ...options} = {}) {
      const context = await engine.newContext({
        ...options,
        initScript: beforePage ? `(${keepWebAssemblyMemories})();(${beforePage})();` : keepWebAssemblyMemories,
        allowed: (url) => url.startsWith(from.url) || /^(data|blob|file):/.test(url),
      });
      const desktops = [];
      t.after(async () => {
        // WebKit's recorder is read from the page while it is there.
        for (const desktop of desktops) await desktop.collectRecorded();
        await context.close();
        for (const desktop of desktops) assert.deepEqual(desktop.problems, [], 'what went wrong in the page');
      });
      return {
        async newDesktop() {
          const desktop = new Desktop(await context.newTab());
          desktops.push(desktop);
          return desktop;
        },
      };
    },
    // The page of a new context, with both windows up.
    async open(t, options = {}) {
      return Desktop.open(await this.newContext(t, options), site.url);
    },
  };
}

// --- The page as a desktop -------------------------------------------------

// How the tests find the page's parts, run in the page: a window by its
// title, a button of it by its name, or what a selector picks in it or in
// the page.
const LOCATE = `(part) => {
  let scope = document;
  if (part.window) {
    scope = [...document.querySelectorAll('section[role="dialog"]')].find((section) =>
      document.getElementById(section.getAttribute('aria-labelledby'))?.textContent === part.window);
    if (!scope) return null;
  }
  if (part.button)
    return [...scope.querySelectorAll('button')].find((button) =>
      (button.getAttribute('aria-label') ?? button.textContent.trim()) === part.button) ?? null;
  return part.selector ? scope.querySelector(part.selector) : scope;
}`;
const describe = (part) =>
  [part.window && `window "${part.window}"`, part.button && `button "${part.button}"`, part.selector]
    .filter(Boolean)
    .join(' ');

// In WebKit, whose driver has no console channel: errors and the console's
// errors and warnings from the moment it is put in the page (the console of
// the page's start is the console row's, tests/web/console.test.mjs).
function recordConsole() {
  if (window.morvaneTestRecorded) return;
  const recorded = [];
  Object.defineProperty(window, 'morvaneTestRecorded', {value: recorded});
  for (const level of ['error', 'warn']) {
    const original = console[level];
    console[level] = (...args) => {
      recorded.push(`console ${level}: ${args.join(' ')}`);
      original.apply(console, args);
    };
  }
  window.addEventListener('error', (event) => recorded.push(`error: ${event.message}`));
  window.addEventListener('unhandledrejection', (event) => recorded.push(`error: ${event.reason}`));
  document.addEventListener('securitypolicyviolation', (event) =>
    recorded.push(`policy: ${event.violatedDirective} refused ${event.blockedURI}`),
  );
}

export class Desktop {
  // Opens the page in a new tab of the context and waits for both windows;
  // at the test's end, whatever went wrong in the page fails it.
  static async open(context, url) {
    const desktop = await context.newDesktop();
    await desktop.goto(url);
    return desktop;
  }

  constructor(tab) {
    this.tab = tab;
    this.recorded = [];
    this.panel = {window: 'Control Panel'};
    this.drawing = {window: 'Morvane'};
    this.ended = {selector: '#ended'};
    this.startAgain = {selector: '#ended button'};
    this.pictureCanvas = {window: 'Morvane', selector: '[role="img"][aria-label="Picture"]'};
  }

  get problems() {
    return [...this.tab.problems, ...this.recorded];
  }

  async goto(url) {
    await this.tab.goto(url);
    await this.awaitWindows();
  }

  async reload() {
    await this.collectRecorded();
    await this.tab.reload();
    await this.awaitWindows();
  }

  async collectRecorded() {
    if (ENGINE !== 'webkit') return;
    try {
      this.recorded.push(...(await this.inPage(() => window.morvaneTestRecorded ?? [])));
    } catch {
      // The page is gone already.
    }
  }

  // fn(...args) run in the page; its answer, awaited.
  inPage(fn, ...args) {
    return this.tab.evaluate(`(${fn})(...${JSON.stringify(args)})`);
  }

  // fn(element, ...args) on the part, in the page; fails if there is none.
  on(part, fn, ...args) {
    return this.tab.evaluate(`(async () => {
      const element = (${LOCATE})(${JSON.stringify(part)});
      if (!element) throw new Error(${JSON.stringify(`no ${describe(part)}`)});
      return (${fn})(element, ...${JSON.stringify(args)});
    })()`);
  }

  button(name, window = this.panel) {
    return {...window, button: name};
  }
  get draw() {
    return this.button('Draw');
  }
  get exit() {
    return this.button('Exit');
  }
  within(window, selector) {
    return {...window, selector};
  }

  // The part's box in CSS pixels; null when it is not shown.
  box(part) {
    return this.tab.evaluate(`(() => {
      const element = (${LOCATE})(${JSON.stringify(part)});
      if (!element || !element.checkVisibility()) return null;
      const {x, y, width, height} = element.getBoundingClientRect();
      return {x, y, width, height};
    })()`);
  }

  async isVisible(part) {
    return (await this.box(part)) !== null;
  }

  // Waits until the part is shown, or with hidden: true until it is not.
  async waitFor(part, {hidden = false} = {}) {
    const shown = await until(async () => (await this.isVisible(part)) !== hidden);
    assert.ok(shown, `${describe(part)} ${hidden ? 'still shown' : 'not shown'}`);
  }

  async awaitWindows() {
    await this.waitFor(this.panel);
    await this.waitFor(this.drawing);
    if (ENGINE === 'webkit') await this.inPage(recordConsole);
  }

  // Clicked with the mouse, as a user clicks: at the part's middle, or at
  // the point `at` from its top left corner.
  async click(part, at = null) {
    await this.waitFor(part);
    const {x, y, width, height} = await this.box(part);
    const point = at ?? {x: width / 2, y: height / 2};
    await this.tab.mouse.move(x + point.x, y + point.y);
    await this.tab.mouse.down();
    await this.tab.mouse.up();
  }

  // A key, or a key with Shift ('Shift+Tab'), pressed and released.
  async press(keys) {
    const names = keys.split('+');
    for (const name of names) await this.tab.key.down(name);
    for (const name of names.reverse()) await this.tab.key.up(name);
  }

  keyDown(name) {
    return this.tab.key.down(name);
  }
  keyUp(name) {
    return this.tab.key.up(name);
  }

  // Drags from one point to another with the mouse or a finger ('touch',
  // null where the engine's driver has none), in a few steps.
  async drag(from, to, pointer = 'mouse') {
    const input = pointer === 'touch' ? this.tab.touch : this.tab.mouse;
    const steps = 4;
    const at = (i) => [from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps];
    if (pointer === 'touch') await input.start(...at(0));
    else {
      await input.move(...at(0));
      await input.down();
    }
    for (let i = 1; i <= steps; ++i) await input.move(...at(i));
    if (pointer === 'touch') await input.end();
    else await input.up();
  }

  // Resolves once the page has painted twice since: what an action
  // changes on the screen has shown by then.
  settled() {
    return this.inPage(
      () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0)))),
    );
  }

  // The picture as the screen shows it, one pixel for each device pixel.
  async picture() {
    const {png, area} = await this.tab.screenshot(await this.box(this.pictureCanvas));
    const shown = decodePng(png);
    return area ? shown.crop(area) : shown;
  }

  // Waits until the screen shows the expected picture; what still differs
  // when the wait ends. `reading` turns the screenshot into picture pixels.
  async awaitPicture(expected, reading = (shown) => ({picture: shown, problems: []})) {
    let problems;
    await until(async () => {
      const {picture, problems: read} = reading(await this.picture());
      problems = read.length ? read : differences(picture, expected);
      return problems.length === 0;
    });
    return problems;
  }

  // The exit code the page holds once the program has ended; undefined
  // while it runs.
  exitCodeNow() {
    return this.inPage(() => document.documentElement.dataset.exitCode ?? null);
  }

  async exitCode() {
    const code = await until(() => this.exitCodeNow());
    assert.notEqual(code, null, 'the program has not ended');
    return code;
  }

  // The program has ended with code 0: no window left, and the page says so
  // and offers to start it again.
  async expectEnded() {
    assert.equal(await this.exitCode(), '0');
    assert.equal(await this.inPage(() => document.querySelectorAll('section.window').length), 0, 'windows left');
    await this.waitFor(this.ended);
    assert.match(await this.on(this.ended, (ended) => ended.innerText), /morvane has ended/);
    assert.match(await this.on(this.startAgain, (button) => button.textContent), /^start\b.*\bagain$/i);
    await this.waitFor(this.startAgain);
  }

  // The windows as they go, from the moment this is called: a list of
  // steps, each the titles of the windows that went at once (hidden or
  // removed in one change of the page). watching.steps() reads it.
  async watchWindowsGoing() {
    await this.inPage(() => {
      const windows = [...document.querySelectorAll('section[role="dialog"]')].map((section) => ({
        section,
        title: document.getElementById(section.getAttribute('aria-labelledby')).textContent,
      }));
      const steps = [];
      window.morvaneTestSteps = steps;
      new MutationObserver((records) => {
        for (const record of records) {
          const went = windows.filter(
            ({section}) =>
              !section.gone &&
              ((record.type === 'attributes' && record.target === section && record.oldValue === null) ||
                [...record.removedNodes].some((node) => node.contains(section))),
          );
          for (const {section} of went) section.gone = true;
          if (went.length) steps.push(went.map(({title}) => title).sort());
        }
      }).observe(document, {subtree: true, childList: true, attributeFilter: ['hidden'], attributeOldValue: true});
    });
    return {steps: () => this.inPage(() => window.morvaneTestSteps)};
  }

  // In bytes: the size of the page's WebAssembly memories; how much of them
  // their heaps have reached (up to the last byte ever written: malloc
  // takes fresh memory from the top, and memories start out zero), which
  // shows a leak long before the size does; and, in Chromium alone, whose
  // driver can collect the garbage, the JS heap in use after that. Null in
  // WebKit, whose driver runs no script before the page's.
  async memory() {
    if (ENGINE === 'webkit') return null;
    let jsHeap;
    if (this.tab.session) {
      await this.tab.session.send('HeapProfiler.collectGarbage');
      jsHeap = (await this.tab.session.send('Runtime.getHeapUsage')).usedSize;
    }
    const {size, reached} = await this.inPage(() =>
      window.morvaneTestMemories.reduce(
        (sum, memory) => {
          const words = new Uint32Array(memory.buffer);
          let last = words.length - 1;
          while (last >= 0 && words[last] === 0) --last;
          return {size: sum.size + memory.buffer.byteLength, reached: sum.reached + 4 * (last + 1)};
        },
        {size: 0, reached: 0},
      ),
    );
    return {webAssembly: size, webAssemblyReached: reached, jsHeap};
  }
}

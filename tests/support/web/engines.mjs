// SPDX-License-Identifier: MIT
// The three engines of the browser's tests and benchmarks behind one small
// interface, each from Debian's packages: Chromium driven by playwright-core,
// Firefox ESR by puppeteer-core over WebDriver BiDi, and WebKitGTK's
// MiniBrowser through WebKitWebDriver (which needs an X display).
//
// An engine makes contexts (a cookie jar and cache of their own); a context
// makes tabs. A tab goes to an address, evaluates an expression of the
// page, takes a screenshot, sends the mouse, touch and keys, and collects
// in tab.problems what went wrong in the page: errors, warnings on the
// console and requests to another place than allowed(url) says.
// A facility that an engine's driver lacks is null there.
import {spawn} from 'node:child_process';
import net from 'node:net';
import {launchChromium} from './chromium.mjs';

const VIEWPORT = {width: 1280, height: 800};
const WINDOW_TIMEOUT_MS = 60_000;
// What the page may take for one script; the soak's clicks take longest.
const SCRIPT_TIMEOUT_MS = 600_000;

// --- Chromium, through playwright-core ---------------------------------------

// What goes wrong in a page of playwright's or puppeteer's, which name a
// console warning differently: its errors, its console's errors and
// warnings, and the requests that allowed(url) refuses.
function watchProblems(page, allowed, warning) {
  const problems = [];
  page.on('pageerror', (error) => problems.push(`error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === warning)
      problems.push(`console ${message.type()}: ${message.text()}`);
  });
  page.on('request', (request) => {
    if (!allowed(request.url())) problems.push(`asked for ${request.url()}`);
  });
  return problems;
}

// What a tab does alike in a page of playwright's or puppeteer's.
const pageTab = (page) => ({
  page,
  goto: (url) => page.goto(url),
  reload: () => page.reload(),
  evaluate: (expression) => page.evaluate(expression),
  mouse: {move: (x, y) => page.mouse.move(x, y), down: () => page.mouse.down(), up: () => page.mouse.up()},
  front: () => page.bringToFront(),
});

async function chromiumEngine() {
  const browser = await launchChromium({timeout: WINDOW_TIMEOUT_MS});
  return {
    name: 'chromium',
    async newContext({deviceScaleFactor = 1, initScript, allowed = () => true} = {}) {
      const context = await browser.newContext({deviceScaleFactor, viewport: VIEWPORT});
      context.setDefaultTimeout(WINDOW_TIMEOUT_MS);
      if (initScript) await context.addInitScript(initScript);
      return {
        async newTab() {
          const page = await context.newPage();
          const problems = watchProblems(page, allowed, 'warning');
          const session = await context.newCDPSession(page);
          const touch = (type, x, y) =>
            session.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : [{x, y}]});
          let touchAt;
          return {
            ...pageTab(page),
            problems,
            session,
            async screenshot(clip) {
              return {png: await page.screenshot({clip, scale: 'device', animations: 'disabled'})};
            },
            touch: {
              start: (x, y) => touch('touchStart', ...(touchAt = [x, y])),
              move: (x, y) => touch('touchMove', ...(touchAt = [x, y])),
              end: () => touch('touchEnd', ...touchAt),
            },
            key: {down: (key) => page.keyboard.down(key), up: (key) => page.keyboard.up(key)},
            setOffline: (offline) => context.setOffline(offline),
            // Whatever is asked of anything but a file fails.
            onlyFiles: () =>
              context.route(
                (url) => url.protocol !== 'file:',
                (route) => route.abort(),
              ),
          };
        },
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// --- Firefox ESR, through puppeteer-core over WebDriver BiDi -----------------

async function firefoxEngine() {
  const {default: puppeteer} = await import('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    timeout: WINDOW_TIMEOUT_MS,
    protocolTimeout: SCRIPT_TIMEOUT_MS,
    // No background traffic to the network, which this machine and a
    // school's may not reach.
    extraPrefsFirefox: {
      'app.update.enabled': false,
      'browser.safebrowsing.downloads.remote.enabled': false,
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
    },
  });
  return {
    name: 'firefox',
    async newContext({deviceScaleFactor = 1, initScript, allowed = () => true} = {}) {
      const context = await browser.createBrowserContext();
      return {
        async newTab() {
          const page = await context.newPage();
          page.setDefaultTimeout(WINDOW_TIMEOUT_MS);
          await page.setViewport({...VIEWPORT, deviceScaleFactor});
          if (initScript) await page.evaluateOnNewDocument(initScript);
          const problems = watchProblems(page, allowed, 'warn');
          return {
            ...pageTab(page),
            problems,
            async screenshot(clip) {
              return {png: Buffer.from(await page.screenshot({clip}))};
            },
            touch: {
              start: (x, y) => page.touchscreen.touchStart(x, y),
              move: (x, y) => page.touchscreen.touchMove(x, y),
              end: () => page.touchscreen.touchEnd(),
            },
            // Its BiDi keyboard knows Space by its character alone.
            key: {
              down: (key) => page.keyboard.down(key === 'Space' ? ' ' : key),
              up: (key) => page.keyboard.up(key === 'Space' ? ' ' : key),
            },
            setOffline: (offline) => page.setOfflineMode(offline),
            async onlyFiles() {
              await page.setRequestInterception(true);
              page.on('request', (request) =>
                request.url().startsWith('file:') ? request.continue() : request.abort(),
              );
            },
          };
        },
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// --- WebKitGTK, through WebKitWebDriver and its MiniBrowser ------------------

const freePort = () =>
  new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });

// WebDriver's key values for the names the other two drivers take.
const WEBDRIVER_KEYS = {Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Escape: '\uE00C', Space: '\uE00D'};

// One WebKitWebDriver and its session (one MiniBrowser) a context, as the
// driver serves one session at a time. Its pages have no console channel.
async function webKitContext({deviceScaleFactor = 1}) {
  const {Builder} = (await import('selenium-webdriver')).default;
  const port = await freePort();
  const driverProcess = spawn(process.env.WEBKIT_WEBDRIVER || '/usr/bin/WebKitWebDriver', [`--port=${port}`], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: {...process.env, GDK_SCALE: String(deviceScaleFactor)},
  });
  let output = '';
  driverProcess.stdout.setEncoding('utf8').on('data', (chunk) => {
    output += chunk;
  });
  driverProcess.stderr.setEncoding('utf8').on('data', (chunk) => {
    output += chunk;
  });
  const exited = new Promise((resolve) => driverProcess.on('exit', resolve));

  let driver;
  const end = Date.now() + WINDOW_TIMEOUT_MS;
  for (;;) {
    try {
      driver = await new Builder()
        .usingServer(`http://127.0.0.1:${port}`)
        .withCapabilities({
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': {
            binary: process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
            args: ['--automation'],
          },
        })
        .build();
      break;
    } catch (error) {
      // The driver may not listen yet.
      if (Date.now() > end || driverProcess.exitCode !== null) {
        driverProcess.kill();
        throw new Error(`WebKitWebDriver gave no session: ${error.message}\n${output}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  await driver.manage().setTimeouts({script: SCRIPT_TIMEOUT_MS, pageLoad: WINDOW_TIMEOUT_MS});
  await driver
    .manage()
    .window()
    .setRect({x: 0, y: 0, ...VIEWPORT});

  let current = await driver.getWindowHandle();
  let firstTabTaken = false;
  // Each tab's commands go to its own window.
  const toTab = async (handle) => {
    if (handle !== current) await driver.switchTo().window(handle);
    current = handle;
  };
  const perform = async (handle, build) => {
    await toTab(handle);
    await build(driver.actions({async: true})).perform();
  };
  return {
    async newTab() {
      // A window rather than a tab of MiniBrowser's: a tab behind another
      // paints nothing.
      if (firstTabTaken) {
        await driver.switchTo().newWindow('window');
        current = await driver.getWindowHandle();
      }
      firstTabTaken = true;
      const handle = current;
      return {
        // No console channel: the tests record what they can in the page.
        problems: [],
        driver,
        async goto(url) {
          await toTab(handle);
          try {
            await driver.get(url);
          } catch (error) {
            if (error.name !== 'TimeoutError') throw error;
            throw new Error(`${url} did not load within ${WINDOW_TIMEOUT_MS / 1000} s`);
          }
        },
        reload: async () => {
          await toTab(handle);
          await driver.navigate().refresh();
        },
        evaluate: async (expression) => {
          await toTab(handle);
          return driver.executeScript(`return (${expression});`);
        },
        // Of the whole view, at the screen's density: the clip is cut out
        // of it by whoever reads the picture.
        async screenshot(clip) {
          await toTab(handle);
          const scale = deviceScaleFactor;
          return {
            png: Buffer.from(await driver.takeScreenshot(), 'base64'),
            area: {x: clip.x * scale, y: clip.y * scale, width: clip.width * scale, height: clip.height * scale},
          };
        },
        mouse: {
          move: (x, y) =>
            perform(handle, (actions) => actions.move({x: Math.round(x), y: Math.round(y), origin: 'viewport'})),
          down: () => perform(handle, (actions) => actions.press()),
          up: () => perform(handle, (actions) => actions.release()),
        },
        // WebKitWebDriver sends touch actions as mouse events.
        touch: null,
        key: {
          down: (key) => perform(handle, (actions) => actions.keyDown(WEBDRIVER_KEYS[key] ?? key)),
          up: (key) => perform(handle, (actions) => actions.keyUp(WEBDRIVER_KEYS[key] ?? key)),
        },
        front: () => toTab(handle),
        // No network conditions in WebDriver; the tests close the server.
        setOffline: null,
        onlyFiles: null,
      };
    },
    async close() {
      try {
        await driver.quit();
      } finally {
        driverProcess.kill();
        await exited;
      }
    },
  };
}

async function webKitEngine() {
  return {
    name: 'webkit',
    newContext: (options = {}) => webKitContext(options),
    close: async () => {},
  };
}

const ENGINES = {chromium: chromiumEngine, firefox: firefoxEngine, webkit: webKitEngine};

// The engine of that name: chromium, firefox or webkit.
export function launchEngine(name) {
  const launch = ENGINES[name];
  if (!launch) throw new Error(`no engine "${name}": one of ${Object.keys(ENGINES).join(', ')}`);
  return launch();
}

// SPDX-License-Identifier: MIT
// The page with Debian's real screen reader: Orca on a desktop of the
// tests' own (tests/support/orca/), Chromium and Firefox ESR started as
// plain processes on the site, keys pressed with xdotool, and what Orca
// sends to speech read back. A table of rows in order: the keys, what must
// be spoken, and what must not.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {createInterface} from 'node:readline';
import {after, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {serveFolder} from '../support/web/file-server.mjs';
import {pictureTexts} from './fixture.mjs';

const repository = fileURLToPath(new URL('../..', import.meta.url));
const siteFolder = path.resolve(process.env.MORVANE_WEB_SITE ?? path.join(repository, 'build-web/site'));

// How long Orca may take to say something; after it has, how long it must
// stay silent before what it did not say counts as not said.
const SPEECH_TIMEOUT_S = 30;
const QUIET_S = 1.5;

// The harness's JSON-lines front: a request a line, an answer a line.
class Orca {
  static async start() {
    const orca = new Orca(
      spawn('/usr/bin/python3', [path.join(repository, 'tests/support/orca/orca-session'), '--xvfb'], {
        stdio: ['pipe', 'pipe', 'inherit'],
      }),
    );
    const ready = await orca.answer();
    assert.ok(ready.ready, `the Orca session: ${JSON.stringify(ready)}`);
    orca.display = ready.display;
    return orca;
  }

  constructor(child) {
    this.child = child;
    this.lines = createInterface({input: child.stdout})[Symbol.asyncIterator]();
  }

  async answer() {
    const {value, done} = await this.lines.next();
    assert.ok(!done, 'the Orca session ended');
    const answer = JSON.parse(value);
    assert.ok(!answer.error, `the Orca session: ${answer.error}`);
    return answer;
  }

  ask(request) {
    this.child.stdin.write(`${JSON.stringify(request)}\n`);
    return this.answer();
  }

  async stop() {
    if (this.child.exitCode !== null) return;
    const ended = new Promise((resolve) => this.child.once('exit', resolve));
    this.child.stdin.end(`${JSON.stringify({stop: true})}\n`);
    await ended;
  }
}

// The browsers as a user starts them, on the page's address, with a profile
// of their own and no traffic besides the page's. Chromium refuses to run
// as root with its sandbox.
const browsers = {
  chromium: (profile, url) => [
    '/usr/bin/chromium',
    '--force-renderer-accessibility',
    `--user-data-dir=${profile}`,
    '--no-first-run',
    '--test-type',
    '--disable-gpu',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--window-position=0,0',
    '--window-size=1000,760',
    ...(process.getuid() === 0 ? ['--no-sandbox'] : []),
    url,
  ],
  'firefox-esr': (profile, url) => {
    writeFileSync(
      path.join(profile, 'user.js'),
      [
        ['browser.shell.checkDefaultBrowser', false],
        ['browser.startup.homepage_override.mstone', 'ignore'],
        ['startup.homepage_welcome_url', ''],
        ['browser.aboutwelcome.enabled', false],
        ['datareporting.policy.dataSubmissionEnabled', false],
        ['toolkit.telemetry.reportingpolicy.firstRun', false],
        ['app.update.disabledForTesting', true],
        ['network.captive-portal-service.enabled', false],
        ['network.connectivity-service.enabled', false],
        ['browser.newtabpage.enabled', false],
        ['extensions.update.enabled', false],
        ['browser.safebrowsing.update.enabled', false],
      ]
        .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`)
        .join(''),
    );
    return ['/usr/bin/firefox-esr', '--no-remote', '--profile', profile, '-width', '1000', '-height', '760', url];
  },
};

const count = (spoken, text) => spoken.filter((said) => said.includes(text)).length;
const sceneOnce = (spoken) => count(spoken, 'Purple triangle') === 1 && spoken.join(' ').includes(pictureTexts.scene);

// In order, on one page: the keys (xdotool's names), what Orca must say
// (waited for), a check of all it said for the row, and what it must not
// say. A row's keys start from where the rows before left the focus and
// Orca's reading position.
const rows = [
  {name: 'start', keys: [], until: 'Finished loading Morvane', mustNot: ['Purple triangle']},
  // Where am I, until the program is up: Orca then names the focus, Draw,
  // or its reading position where a reading of the page at load ended, the
  // picture's description; which, it chooses by how the load went (Firefox
  // moves the focus to Draw while the page loads, which Orca may follow
  // without a word). Tab from there shows that Draw had the focus.
  {
    name: 'where am I at start',
    keys: ['KP_Enter'],
    until: ['Draw', pictureTexts.empty],
    repeat: 10,
    unlessHeard: ['Draw push button', pictureTexts.empty],
    mustNot: ['Purple triangle'],
  },
  {name: 'Tab', keys: ['Tab'], until: 'Exit push button'},
  {name: 'Shift+Tab', keys: ['shift+Tab'], until: 'Draw push button'},
  {name: 'Space on Draw', keys: ['space'], until: 'Purple triangle', check: sceneOnce, mustNot: ['push button']},
  {name: 'Enter on Draw', keys: ['Return'], until: 'Purple triangle', check: sceneOnce, mustNot: ['push button']},
  {name: 'g to the picture', keys: ['g'], until: 'Picture image', check: sceneOnce},
  {name: 'where am I on the picture', keys: ['KP_Enter'], until: 'Purple triangle', check: sceneOnce},
  {name: 'Down from the picture', keys: ['Down'], until: 'Purple triangle', check: sceneOnce},
  {
    name: 'say all from the top',
    keys: ['ctrl+Home', 'KP_Add'],
    until: 'Purple triangle',
    check: (spoken) =>
      count(spoken, 'Picture') === 1 && count(spoken, 'Purple triangle') === 1 && count(spoken, 'Teal triangle') === 1,
  },
  {name: "Shift+b to the drawing window's Close", keys: ['Escape', 'g', 'shift+b'], until: 'Close push button'},
  {
    name: 'Tab from that Close button',
    keys: ['Tab'],
    until: 'Picture image',
    check: sceneOnce,
    mustNot: ['Exit', 'Draw', 'document'],
  },
  // The picture is its window's one tab stop: the focus stays, and Orca
  // has nothing new to say.
  {name: 'Shift+Tab from the picture', keys: ['shift+Tab'], until: 'shift', mustNot: ['Exit', 'Draw', 'Picture']},
  // Up to the drawing window's title: Orca's caret leaves the focus on the
  // page, from where the browser's own Shift+Tab would go to "Exit".
  {name: "Up to the drawing window's title", keys: ['Up'], until: ['Morvane', 'Close']},
  {name: 'Shift+Tab from the title', keys: ['shift+Tab'], until: 'Picture image', mustNot: ['Exit', 'Draw']},
  // The page's words once the program has ended; Orca, busy with them, may
  // leave the focus on "Start morvane again" unsaid.
  {
    name: 'Exit',
    keys: ['ctrl+Home', 'b', 'b', 'b', 'Return'],
    until: ['morvane has ended', 'Start morvane again push button'],
  },
];

const site = await serveFolder(siteFolder);
after(() => {
  site.closeAllConnections();
  site.close();
});

for (const [browser, command] of Object.entries(browsers)) {
  test(`Orca in ${browser}: ${rows.map((row) => row.name).join('; ')}`, {timeout: 600_000}, async (t) => {
    const orca = await Orca.start();
    const profile = mkdtempSync(path.join(tmpdir(), `morvane-${browser}-`));
    t.after(async () => {
      await orca.stop();
      rmSync(profile, {recursive: true, force: true});
    });
    const first = (await orca.ask({mark: true})).mark;
    let since = first;
    await orca.ask({start: command(profile, site.url), env: {GNOME_ACCESSIBILITY: '1'}});
    for (const row of rows) {
      const started = Date.now();
      if (row.unlessHeard) {
        const {spoken} = await orca.ask({spoken: true, since: first});
        if (row.unlessHeard.some((text) => count(spoken, text) > 0)) continue;
      }
      const expected = [row.until].flat();
      let heard = null;
      for (let times = row.repeat ?? 1; !heard && times > 0; --times) {
        if (row.keys.length) await orca.ask({keys: row.keys});
        ({heard} = await orca.ask({wait: expected, since, timeout: row.repeat ? 2 * QUIET_S : SPEECH_TIMEOUT_S}));
      }
      await orca.ask({quiet: QUIET_S, since, timeout: SPEECH_TIMEOUT_S});
      const {spoken} = await orca.ask({spoken: true, since});
      const said = `${browser}, ${row.name}: Orca said\n  ${spoken.join('\n  ')}`;
      assert.ok(heard, `${said}\nnot "${expected.join('" nor "')}"`);
      if (row.check) assert.ok(row.check(spoken), `${said}\nwhich fails the row's check`);
      for (const text of row.mustNot ?? []) assert.equal(count(spoken, text), 0, `${said}\nwith "${text}"`);
      t.diagnostic(`${row.name}: ${Date.now() - started} ms`);
      since += spoken.length;
    }
  });
}

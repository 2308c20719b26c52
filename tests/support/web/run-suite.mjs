#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Runs an in-process test suite built for the page in headless Chromium:
//   run-suite.mjs [--timeout=SECONDS] SITE MODULE.js [GTEST_ARGUMENTS...]
// SITE is the built site (build-web/site); the suite's module takes the
// program's place in a page of its own, with the site's files and its
// Content-Security-Policy, and gets the arguments. Its output goes to this
// process's, and its exit code is this process's once main has returned.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {launchChromium} from './chromium.mjs';
import {serveFolder} from './file-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

const usage = 'usage: run-suite.mjs [--timeout=SECONDS] SITE MODULE.js [GTEST_ARGUMENTS...]';
const args = process.argv.slice(2);
let timeoutSeconds = 240;
if (args[0] && args[0].startsWith('--timeout=')) timeoutSeconds = Number(args.shift().slice('--timeout='.length));
const [site, modulePath, ...suiteArguments] = args;
if (!site || !modulePath || !(timeoutSeconds > 0)) {
  console.error(usage);
  process.exit(2);
}
const moduleName = path.basename(modulePath, '.js');

// The site's policy, so that the suite runs under the program's.
const index = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
const policy = index.match(/<meta http-equiv="Content-Security-Policy"[^>]*>/);
if (!policy) throw new Error(`${site}/index.html has no Content-Security-Policy`);
const suitePage = `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
${policy[0]}
<title>Morvane</title>
<link rel="icon" href="morvane.svg" type="image/svg+xml">
<link rel="stylesheet" href="morvane.css">
<script type="module" src="suite-page.js"></script>
</head>
<body><div id="desktop"></div></body>
</html>
`;

// The suite's page, its script and the driver's beside the site's files,
// and its module in place of the program's, which boot.js imports (its
// .wasm it fetches by its own name).
const suiteFiles = {
  'suite.html': {content: suitePage},
  'suite-page.js': {file: path.join(here, 'suite-page.js')},
  'driver-page.js': {file: path.join(here, 'driver-page.js')},
  'morvane.js': {file: path.join(path.dirname(modulePath), `${moduleName}.js`)},
  [`${moduleName}.wasm`]: {file: path.join(path.dirname(modulePath), `${moduleName}.wasm`)},
};

async function run() {
  const server = await serveFolder(site, suiteFiles);
  // Playwright hides them in headless Chromium; the suites look for them.
  const browser = await launchChromium({ignoreDefaultArgs: ['--hide-scrollbars']});
  try {
    const page = await browser.newPage();
    let end;
    const ended = new Promise((resolve) => {
      end = resolve;
    });
    // One binding for output and end alike, so that they arrive in order.
    await page.exposeFunction('suiteReport', (kind, text) => {
      if (kind === 'stdout') process.stdout.write(text + '\n');
      else if (kind === 'stderr') process.stderr.write(text + '\n');
      else end(Number(text));
    });
    page.on('crash', () => {
      process.stderr.write('run-suite: the page crashed\n');
      end(1);
    });
    page.on('pageerror', (error) => {
      process.stderr.write(`run-suite: the page failed: ${error.message}\n`);
      end(1);
    });
    page.on('console', (message) => {
      if (message.type() === 'error') process.stderr.write(`run-suite: the page's console: ${message.text()}\n`);
    });
    setTimeout(() => {
      process.stderr.write(`run-suite: no end after ${timeoutSeconds} s\n`);
      end(1);
    }, timeoutSeconds * 1000).unref();
    const query = new URLSearchParams({arguments: JSON.stringify(suiteArguments)});
    await page.goto(`${server.url}suite.html?${query}`);
    process.exitCode = await ended;
  } finally {
    await browser.close();
    server.close();
  }
}

run().catch((error) => {
  process.stderr.write(`run-suite: ${error.stack || error}\n`);
  process.exitCode = 1;
});

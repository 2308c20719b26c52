// SPDX-License-Identifier: MIT
// Debian's Chromium started headless by playwright-core, for the browser's
// tests and benchmarks.
import {chromium} from 'playwright-core';

// Debian's Chromium, with no background traffic to the network, which this
// machine and a school's may not reach.
export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
export const CHROMIUM_FLAGS = [
  '--disable-gpu',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// Headless; options go to Playwright's launch.
export function launchChromium(options = {}) {
  return chromium.launch({executablePath: CHROMIUM, args: CHROMIUM_FLAGS, ...options});
}

// The same with a profile kept in folder, from one launch to the next: a
// context, which closes the browser when it closes.
export function launchChromiumProfile(folder, options = {}) {
  return chromium.launchPersistentContext(folder, {executablePath: CHROMIUM, args: CHROMIUM_FLAGS, ...options});
}

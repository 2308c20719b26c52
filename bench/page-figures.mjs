// SPDX-License-Identifier: MIT
// What the browser benchmarks measure alike: the page's own mark of both
// windows up, and the median of a run's figures.

// The mark the page sets once both windows are up and the picture is white.
export const MARK = 'morvane-windows-up';

// Milliseconds from navigating page to url until the mark.
export async function windowsUp(page, url) {
  await page.goto(url);
  await page.waitForFunction((mark) => performance.getEntriesByName(mark).length > 0, MARK);
  return page.evaluate((mark) => performance.getEntriesByName(mark)[0].startTime, MARK);
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

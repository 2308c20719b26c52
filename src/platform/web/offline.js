// SPDX-License-Identifier: MIT
// Keeps the site's files in the browser once visited, so that the page also
// opens offline (service-worker.js). The worker is registered once both
// windows are up: by then the page has loaded what it needs, and the
// worker's install finds those files in the browser's cache rather than
// download them a second time, nor compete with the start for the network.

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  new PerformanceObserver((marks, observer) => {
    if (!marks.getEntriesByName('morvane-windows-up').length) return;
    observer.disconnect();
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.warn(`morvane: works online only: ${error}`);
    });
  }).observe({type: 'mark', buffered: true});
}

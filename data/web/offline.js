// SPDX-License-Identifier: MIT
// Keeps the site's files in the browser once visited, so that the page also
// opens offline (service-worker.js).
'use strict';

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('service-worker.js').catch((error) => {
    console.warn(`morvane: works online only: ${error}`);
  });
}

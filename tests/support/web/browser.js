// SPDX-License-Identifier: MIT
// What the browser's tests and benchmarks share: a static web server of one
// folder on 127.0.0.1, on a port of the system's choosing, and Debian's
// Chromium started headless by playwright-core.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {chromium} = require('playwright-core');

const TYPES = {
  '.css': 'text/css',
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
};

// Resolves to the running server, with url the address of the folder's root.
// extra names files served besides the folder's, at the root: each either
// {file: PATH} or {content: TEXT}.
function serveFolder(root, extra = {}) {
  const folder = path.resolve(root);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const served = name.endsWith('/') ? `${name}index.html` : name;
    const added = extra[served.slice(1)];
    const file = added && added.file ? added.file : path.join(folder, served);
    // Nothing outside the folder, whatever the request says.
    if (!added && !file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    const send = (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {'Content-Type': TYPES[path.extname(served)] || 'application/octet-stream'});
      response.end(data);
    };
    if (added && added.content !== undefined) send(null, added.content);
    else fs.readFile(file, send);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

// Headless, with no background traffic to the network, which this machine
// and a school's may not reach. options go to Playwright's launch.
function launchChromium(options = {}) {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync'],
    ...options,
  });
}

module.exports = {launchChromium, serveFolder};

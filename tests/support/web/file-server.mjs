// SPDX-License-Identifier: MIT
// The browser's tests and benchmarks' web server: a static server of one
// folder on 127.0.0.1, on a port of the system's choosing.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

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

// The compressed copy of file that a browser accepting `accepted` (its
// Accept-Encoding) takes, brotli first, or null.
function copyFor(file, accepted = '') {
  const names = accepted.split(',').map((item) => item.trim().split(';')[0]);
  for (const [name, suffix] of [
    ['br', '.br'],
    ['gzip', '.gz'],
  ])
    if (names.includes(name) && fs.existsSync(`${file}${suffix}`)) return {name, suffix};
  return null;
}

// Resolves to the running server, with url the address of the folder's root
// and requests each request's path, status, body bytes and time of arrival
// (Date.now()), in order.
// extra names files served besides the folder's, at the root: each either
// {file: PATH} or {content: TEXT}. With validators, files carry
// Last-Modified and an ETag and conditional requests get 304, as most
// servers do; without, neither, as the simplest servers do. With maxAge (in
// seconds), files carry Cache-Control: max-age, so that the browser may
// reuse its copy that long without asking. With precompressed, a file that
// has a .br or .gz copy beside it (make web writes them) is sent as that
// copy, with Content-Encoding, to a browser that accepts it, as nginx's
// brotli_static and gzip_static do.
export function serveFolder(root, extra = {}, {validators = false, maxAge = null, precompressed = false} = {}) {
  const folder = path.resolve(root);
  const requests = [];
  const server = http.createServer((request, response) => {
    const at = Date.now();
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const served = name.endsWith('/') ? `${name}index.html` : name;
    const added = extra[served.slice(1)];
    const file = added && added.file ? added.file : path.join(folder, served);
    const answer = (status, headers = {}, data = undefined) => {
      requests.push({path: name, status, bytes: data ? data.length : 0, at});
      response.writeHead(status, headers).end(data);
    };
    // Nothing outside the folder, whatever the request says.
    if (!added && !file.startsWith(folder + path.sep)) {
      answer(403);
      return;
    }
    const send = (error, data, stat, encoding = null) => {
      if (error) {
        answer(404);
        return;
      }
      const headers = {'Content-Type': TYPES[path.extname(served)] || 'application/octet-stream'};
      if (encoding) Object.assign(headers, {'Content-Encoding': encoding.name, Vary: 'Accept-Encoding'});
      if (maxAge !== null) headers['Cache-Control'] = `max-age=${maxAge}`;
      if (validators && stat) {
        headers['Last-Modified'] = stat.mtime.toUTCString();
        headers.ETag = `"${stat.mtimeMs.toString(16)}-${stat.size.toString(16)}"`;
        if (
          request.headers['if-none-match'] === headers.ETag ||
          (!request.headers['if-none-match'] && request.headers['if-modified-since'] === headers['Last-Modified'])
        ) {
          answer(304, headers);
          return;
        }
      }
      answer(200, headers, data);
    };
    const encoding = precompressed && !added ? copyFor(file, request.headers['accept-encoding']) : null;
    const sent = encoding ? `${file}${encoding.suffix}` : file;
    if (added && added.content !== undefined) send(null, Buffer.from(added.content));
    else
      fs.readFile(sent, (error, data) =>
        error ? send(error) : fs.stat(sent, (statError, stat) => send(statError, data, stat, encoding)),
      );
  });
  server.requests = requests;
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

// Serves the player page, the Ruffle package and the movies on 127.0.0.1.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.htm': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.map': 'application/json',
    '.wasm': 'application/wasm',
    '.swf': 'application/x-shockwave-flash',
};

// routes: URL prefix ending in "/" -> folder, or exact path -> file.
// Resolves to { server, origin }.
function serve(routes) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const prefix = Object.keys(routes).find((p) => url.pathname.startsWith(p));
    if (prefix === undefined) {
      response.writeHead(404).end();
      return;
    }
    const target = path.resolve(routes[prefix]);
    let file = target;
    if (prefix.endsWith('/')) {
      file = path.resolve(target, decodeURIComponent(url.pathname.slice(prefix.length)));
      if (!file.startsWith(target + path.sep)) file = '';
    } else if (url.pathname !== prefix) {
      file = '';
    }
    if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, origin: `http://127.0.0.1:${server.address().port}` });
    });
  });
}

module.exports = { serve };

// A static server for the built site on 127.0.0.1, for the browser tests and
// ./scripts/play --web: the page's own files with their types, nothing else.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.otf': 'font/otf',
  '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8',
};

// Serves root on host:port (0: any free port); resolves to the server, its address in url.
function serve(root, port = 0, host = '127.0.0.1') {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let file = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (file.endsWith('/')) file += 'index.html';
    const full = path.join(root, path.normalize(file));
    if (!full.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    fs.readFile(full, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(full)] || 'application/octet-stream',
                           'Cache-Control': 'no-cache' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(port, host, () => {
    server.url = `http://${host}:${server.address().port}/`;
    resolve(server);
  }));
}

module.exports = { serve };

// node scripts/serve-site.js SITE [PORT [HOST]]
if (require.main === module) {
  const [root = '.', port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  serve(root, Number(port), host).then((s) => console.log(`pedalworks: open ${s.url}`));
}

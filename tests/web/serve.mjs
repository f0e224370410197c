// A static file server for the browser build, on the loopback address only. The tests start one of their
// own on a free port; `scripts/web --serve` runs this file to play in a browser.
//   node tests/web/serve.mjs [DIR] [PORT]      (defaults: build-web, 8080)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
};

// The compressed copy the client takes, as the build wrote it next to the file (FILE.br, FILE.gz): the
// first of brotli and gzip that the request's Accept-Encoding allows (and does not refuse with q=0).
export function pickEncoding(acceptEncoding = '', has = () => true) {
  const accepted = new Map();
  for (const part of acceptEncoding.toLowerCase().split(',')) {
    const [name, ...params] = part.trim().split(';');
    if (!name) continue;
    const q = params.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find(Boolean);
    accepted.set(name, q ? Number(q[1]) : 1);
  }
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    const q = accepted.get(encoding) ?? accepted.get('*') ?? 0;
    if (q > 0 && has(suffix)) return { encoding, suffix };
  }
  return null;
}

// Serves the files under `root`; resolves to { server, url } once it listens. Port 0 takes a free one.
export function startServer(root, port = 0, host = '127.0.0.1') {
  const base = path.resolve(root);
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://localhost');
      let file = path.normalize(path.join(base, decodeURIComponent(url.pathname)));
      // Nothing outside the build folder is served, whatever the path says.
      if (file !== base && !file.startsWith(base + path.sep)) {
        res.writeHead(403).end('forbidden');
        return;
      }
      if ((await stat(file).catch(() => null))?.isDirectory()) file = path.join(file, 'index.html');
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      };
      const stats = await stat(file);  // the file itself must be there, whatever copies it has
      if (!stats.isFile()) throw new Error('not a file');
      const copies = new Set();
      for (const suffix of ['.br', '.gz'])
        if ((await stat(file + suffix).catch(() => null))?.isFile()) copies.add(suffix);
      const picked = pickEncoding(req.headers['accept-encoding'], (suffix) => copies.has(suffix));
      if (copies.size) headers.Vary = 'Accept-Encoding';
      if (picked) headers['Content-Encoding'] = picked.encoding;
      const body = await readFile(picked ? file + picked.suffix : file);
      res.writeHead(200, headers);
      res.end(body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const { port: p } = server.address();
      resolve({ server, url: `http://${host}:${p}/` });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] || 8080);
  const { url } = await startServer(root, port);
  console.log(`Chroma Ring is at ${url} (Ctrl-C stops it)`);
}

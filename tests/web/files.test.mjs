// The page's files as a host serves them: fonts cut to the game's characters (and still holding every one
// the texts need), compressed copies that are the files themselves, and a server that sends the copy the
// browser accepts.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync } from 'node:zlib';
import { BUILD, ROOT } from './harness.mjs';
import { pickEncoding, startServer } from './serve.mjs';

const FONTS = ['DejaVuSans.woff2', 'DejaVuSans-Bold.woff2'];
const noBuild = [...FONTS, 'sw.js', 'index.html'].every((f) => existsSync(path.join(BUILD, f)))
  ? false : `no browser build in ${BUILD} (run scripts/web)`;
if (noBuild) console.log(`page file tests skipped: ${noBuild}`);

// ---- the character map of a WOFF2 font: its table directory, its one brotli stream, and in there the
// cmap table (never transformed), read in format 4 or 12.
function base128(b, at) {
  let value = 0;
  for (let i = 0; i < 5; ++i) {
    const byte = b[at.i++];
    value = value * 128 + (byte & 0x7f);
    if (!(byte & 0x80)) return value;
  }
  throw new Error('a UIntBase128 longer than five bytes');
}

export function woff2Characters(buffer) {
  assert.equal(buffer.toString('latin1', 0, 4), 'wOF2', 'a WOFF2 file');
  const numTables = buffer.readUInt16BE(12);
  const at = { i: 48 };
  const tables = [];
  for (let t = 0; t < numTables; ++t) {
    const flags = buffer[at.i++];
    let tag = ['cmap', 'head', 'hhea', 'hmtx', 'maxp', 'name', 'OS/2', 'post', 'cvt ', 'fpgm', 'glyf', 'loca'][flags & 0x3f] ?? '?';
    if ((flags & 0x3f) === 63) { tag = buffer.toString('latin1', at.i, at.i + 4); at.i += 4; }
    const version = flags >> 6;
    const origLength = base128(buffer, at);
    // glyf and loca are transformed unless version 3; every other table only if its version is not 0.
    const transformed = tag === 'glyf' || tag === 'loca' ? version !== 3 : version !== 0;
    const length = transformed ? base128(buffer, at) : origLength;
    tables.push({ tag, length });
  }
  const data = brotliDecompressSync(buffer.subarray(at.i, at.i + buffer.readUInt32BE(20)));
  let offset = 0;
  let cmap = null;
  for (const t of tables) {
    if (t.tag === 'cmap') cmap = data.subarray(offset, offset + t.length);
    offset += t.length;
  }
  assert.ok(cmap, 'the font has a character map');
  const chars = new Set();
  const records = cmap.readUInt16BE(2);
  for (let r = 0; r < records; ++r) {
    const sub = cmap.readUInt32BE(4 + r * 8 + 4);
    const format = cmap.readUInt16BE(sub);
    if (format === 4) {
      const segs = cmap.readUInt16BE(sub + 6) / 2;
      const ends = sub + 14, starts = ends + segs * 2 + 2, deltas = starts + segs * 2, ranges = deltas + segs * 2;
      for (let s = 0; s < segs; ++s) {
        const end = cmap.readUInt16BE(ends + s * 2), start = cmap.readUInt16BE(starts + s * 2);
        const delta = cmap.readInt16BE(deltas + s * 2), range = cmap.readUInt16BE(ranges + s * 2);
        for (let c = start; c <= end && c !== 0xffff; ++c) {
          const glyph = range === 0 ? (c + delta) & 0xffff
            : cmap.readUInt16BE(ranges + s * 2 + range + (c - start) * 2);
          if (glyph !== 0) chars.add(String.fromCodePoint(c));
        }
      }
    } else if (format === 12) {
      const groups = cmap.readUInt32BE(sub + 12);
      for (let g = 0; g < groups; ++g) {
        const first = cmap.readUInt32BE(sub + 16 + g * 12), last = cmap.readUInt32BE(sub + 20 + g * 12);
        for (let c = first; c <= last; ++c) chars.add(String.fromCodePoint(c));
      }
    }
  }
  return chars;
}

// What the game puts on screen in words: every string of the texts and of the level file, the numbers
// it counts with, and the signs its code writes itself.
function neededCharacters() {
  const need = new Set('0123456789 +-%:/.,!?()'.split(''));
  const walk = (v) => {
    // A line break is layout, not a glyph: the page splits the text at it.
    if (typeof v === 'string') for (const c of v) if (c >= ' ') need.add(c);
    else if (v && typeof v === 'object') Object.values(v).forEach(walk);
  };
  for (const f of ['texts_en.json', 'levels.json']) walk(JSON.parse(readFileSync(path.join(ROOT, 'assets', f), 'utf8')));
  need.add('∞');  // an endless goal
  need.add('…');  // the page's loading line
  return need;
}

describe('the fonts the page serves', { skip: noBuild }, () => {
  test('each face has every character the texts, the levels and the numbers need, and no more than a few dozen others', () => {
    const need = neededCharacters();
    for (const f of FONTS) {
      const has = woff2Characters(readFileSync(path.join(BUILD, f)));
      const missing = [...need].filter((c) => !has.has(c));
      assert.deepEqual(missing, [], `${f} lacks ${missing.map((c) => `U+${c.codePointAt(0).toString(16)}`).join(' ')}`);
      // Cut, not whole: DejaVu Sans has thousands; Cyrillic, Greek beyond what the code shows, and CJK are gone.
      assert.ok(has.size < need.size + 120, `${f} keeps ${has.size} characters`);
      for (const c of ['Ж', 'ß', '中']) assert.ok(!has.has(c), `${f} still has ${c}`);
    }
  });

  test('the character map reader sees a character that is there and one that is not', async () => {
    // The reader itself, on a WOFF2 of our own making from the full face (the same tool as the build).
    const full = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
    const { execFileSync } = await import('node:child_process');
    const dir = mkdtempSync(path.join(os.tmpdir(), 'chromaring-font-'));
    try {
      writeFileSync(path.join(dir, 'few.json'), JSON.stringify({ a: 'Ж€' }));
      execFileSync('/usr/bin/python3', [path.join(ROOT, 'web/tools/subset_fonts.py'), '--out', dir,
        '--font', `${full}=few.woff2`, '--chars-from', path.join(dir, 'few.json')], { stdio: 'pipe' });
      const has = woff2Characters(readFileSync(path.join(dir, 'few.woff2')));
      for (const c of ['Ж', '€', 'A', '~']) assert.ok(has.has(c), `kept ${c}`);
      for (const c of ['∞', 'é', 'Ω']) assert.ok(!has.has(c), `dropped ${c}`);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('compressed copies and the server that sends them', { skip: noBuild }, () => {
  let server, url, tmp;
  before(async () => {
    ({ server, url } = await startServer(BUILD));
    tmp = mkdtempSync(path.join(os.tmpdir(), 'chromaring-served-'));
  });
  after(async () => {
    await new Promise((resolve) => server.close(resolve));
    rmSync(tmp, { recursive: true, force: true });
  });

  test('every file the page keeps that compresses has .br and .gz copies holding exactly its bytes', () => {
    const sw = readFileSync(path.join(BUILD, 'sw.js'), 'utf8');
    const files = [...JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(sw)[1]).filter((f) => f !== './'), 'sw.js'];
    const copied = files.filter((f) => !/\.(png|woff2)$/.test(f));
    assert.ok(copied.includes('chromaring.wasm') && copied.includes('index.html'));
    for (const f of copied) {
      const body = readFileSync(path.join(BUILD, f));
      const br = readFileSync(path.join(BUILD, `${f}.br`)), gz = readFileSync(path.join(BUILD, `${f}.gz`));
      assert.ok(brotliDecompressSync(br).equals(body), `${f}.br is ${f}`);
      assert.ok(gunzipSync(gz).equals(body), `${f}.gz is ${f}`);
      if (body.length > 4096) assert.ok(br.length < body.length * 0.7, `${f}.br is smaller (${br.length} of ${body.length})`);
    }
  });

  test('the server sends the copy the request accepts, and the file to one that accepts none', async () => {
    const body = readFileSync(path.join(BUILD, 'chromaring.wasm'));
    const cases = [
      ['gzip, deflate, br', 'br'],
      ['br;q=0, gzip', 'gzip'],
      ['gzip;q=0.5, br;q=0', 'gzip'],
      ['identity', null],
      ['', null],
      ['*', 'br'],
    ];
    for (const [accept, encoding] of cases) {
      // Node's fetch would undo the encoding; a raw request shows what was sent.
      const { request } = await import('node:http');
      const got = await new Promise((resolve, reject) => {
        request(`${url}chromaring.wasm`, { headers: { 'accept-encoding': accept } }, (res) => {
          const parts = [];
          res.on('data', (d) => parts.push(d));
          res.on('end', () => resolve({ headers: res.headers, body: Buffer.concat(parts) }));
        }).on('error', reject).end();
      });
      assert.equal(got.headers['content-encoding'] ?? null, encoding, `Accept-Encoding: ${accept}`);
      assert.equal(got.headers['content-type'], 'application/wasm');
      assert.equal(got.headers.vary, 'Accept-Encoding');
      const decoded = encoding === 'br' ? brotliDecompressSync(got.body) : encoding === 'gzip' ? gunzipSync(got.body) : got.body;
      assert.ok(decoded.equals(body), `the bytes of chromaring.wasm for "${accept}"`);
    }
  });

  test('a file without copies is sent as it is, and a copy without its file is not served', async () => {
    writeFileSync(path.join(tmp, 'plain.txt'), 'plain');
    writeFileSync(path.join(tmp, 'orphan.txt.br'), brotliCompressSync(Buffer.from('orphan')));
    const { server: s, url: u } = await startServer(tmp);
    try {
      const plain = await fetch(`${u}plain.txt`, { headers: { 'accept-encoding': 'br' } });
      assert.equal(plain.status, 200);
      assert.equal(plain.headers.get('content-encoding'), null);
      assert.equal(await plain.text(), 'plain');
      assert.equal((await fetch(`${u}orphan.txt`, { headers: { 'accept-encoding': 'br' } })).status, 404);
    } finally {
      await new Promise((resolve) => s.close(resolve));
    }
  });

  test('Accept-Encoding is read as browsers and proxies write it', () => {
    const all = () => true;
    const cases = [
      ['gzip, deflate, br, zstd', all, 'br'],
      ['GZIP', all, 'gzip'],
      ['br;q=0', all, null],
      ['*;q=0.1, br;q=0', all, 'gzip'],
      ['br', (s) => s === '.gz', null],
      ['br, gzip', (s) => s === '.gz', 'gzip'],
      [undefined, all, null],
    ];
    for (const [accept, has, want] of cases) assert.equal(pickEncoding(accept, has)?.encoding ?? null, want, String(accept));
  });
});

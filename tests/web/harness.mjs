// What every browser test needs: the built page served on the loopback address, headless Chromium driven
// by playwright-core, and a phone to hold (Pixel 7: 412 x 839 CSS pixels at 2.625 device pixels each,
// touch, mobile). Without Chromium or without the build, the tests skip and say why.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, devices } from 'playwright-core';
import { startServer } from './serve.mjs';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const BUILD = process.env.CHROMARING_WEB_BUILD || path.join(ROOT, 'build-web');
export const PHONE = devices['Pixel 7'];

// Chromium from $CHROMIUM, or the first on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return existsSync(process.env.CHROMIUM) ? process.env.CHROMIUM : null;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      const found = execFileSync('which', [name], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch {
      // not this one
    }
  }
  return null;
}

// Why the browser tests cannot run here, or null when they can.
export function whyNot() {
  if (!findChromium()) return 'no Chromium (install the chromium package, or set CHROMIUM)';
  for (const f of ['index.html', 'chromaring.js', 'chromaring.wasm', 'chromaring.data'])
    if (!existsSync(path.join(BUILD, f))) return `no browser build (${path.join(BUILD, f)} is missing; run scripts/web)`;
  return null;
}

// A browser and the page's address (the build, or another copy of the page in `root`); close() ends both.
export async function start(root = BUILD) {
  const { server, url } = await startServer(root);
  // SwiftShader through ANGLE: WebGL without a GPU, the same on every machine.
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  return {
    browser,
    url,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// A fresh phone (its own storage) with the game open at `query`; resolves once the game runs. The page's
// console errors and uncaught exceptions are gathered in `errors`, everything it logs in `lines`.
export async function openPhone(env, { query = '', context = null, storage = null } = {}) {
  const ctx = context || (await env.browser.newContext({ ...PHONE }));
  if (storage) {
    // Saved values as the game would find them from an earlier visit.
    await ctx.addInitScript((items) => {
      if (sessionStorage.getItem('chromaring-test-seeded')) return;
      for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
      sessionStorage.setItem('chromaring-test-seeded', '1');
    }, storage);
  }
  const page = await ctx.newPage();
  const errors = [];
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(env.url + query);
  await page.evaluate(() => window.chromaring.ready);
  return { context: ctx, page, errors, lines };
}

export const state = (page) => page.evaluate(() => window.chromaring.state());
export const summary = (page) => page.evaluate(() => window.chromaring.summary());

// Polls `probe(page)` until `ok(value)` holds; fails with the last value after `timeoutMs`.
export async function waitFor(page, probe, ok, timeoutMs, what) {
  const until = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await probe(page);
    if (ok(last)) return last;
    if (Date.now() > until) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}; last: ${JSON.stringify(last)}`);
    await page.waitForTimeout(50);
  }
}

// Waits until the game has drawn `n` more frames.
export async function frames(page, n) {
  const from = (await state(page)).frames;
  return waitFor(page, state, (s) => s.frames >= from + n, 20000 + n * 200, `${n} frames`);
}

// One finger through the browser's real touch events (as a phone's screen sends them). Points are CSS
// pixels in the viewport.
export async function touch(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    down: (x, y, id = 1) => send('touchStart', [{ x, y, id }]),
    move: (x, y, id = 1) => send('touchMove', [{ x, y, id }]),
    up: () => send('touchEnd', []),
    // Several fingers at once: every finger on the screen, as [x, y, id] (touchStart adds the new ones).
    fingers: (type, points) => send(type, points.map(([x, y, id]) => ({ x, y, id }))),
  };
}

// The desktop game, for the tests that hand saved records between it and the browser: $CHROMARING_NATIVE,
// or a build of the repository's own CMake project.
export function findNativeGame() {
  if (process.env.CHROMARING_NATIVE) return existsSync(process.env.CHROMARING_NATIVE) ? process.env.CHROMARING_NATIVE : null;
  for (const dir of ['build-web-native', 'build', 'build-release']) {
    const f = path.join(ROOT, dir, 'chromaring');
    if (existsSync(f)) return f;
  }
  return null;
}

// Whether a pixel shows the ring's red or blue as the game draws them (its own shades: coral red and
// azure, darkened a little by the segment picture): vivid, and of that hue.
function hueOf([r, g, b]) {
  const max = Math.max(r, g, b), d = max - Math.min(r, g, b);
  if (d === 0) return 0;
  const h = max === r ? ((g - b) / d) % 6 : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
  return (h * 60 + 360) % 360;
}
const vivid = ([r, g, b]) => Math.max(r, g, b) - Math.min(r, g, b) > 90;
export const isRingRed = (p) => vivid(p) && (hueOf(p) >= 340 || hueOf(p) <= 15);
export const isRingBlue = (p) => vivid(p) && hueOf(p) >= 190 && hueOf(p) <= 225;

// The pixels of a PNG as Playwright writes them (8-bit RGB or RGBA, not interlaced): { width, height,
// at(x, y) -> [r, g, b] }.
export async function pngPixels(buffer) {
  const { inflateSync } = await import('node:zlib');
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6)) throw new Error('an unusual PNG');
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + i] = v & 255;
    }
  }
  return {
    width,
    height,
    at: (x, y) => {
      const i = y * stride + x * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}

// The page's figures, as scripts/web --bench prints them:
//  - its weight: every file a visit fetches (the service worker's list and sw.js), raw and compressed as a
//    host sends it (brotli, gzip; PNG and WOFF2 as they are, being compressed already);
//  - frames a second in headless Chromium without a GPU (SwiftShader, as the browser tests draw) on a
//    Pixel-7-sized phone, 412 x 915 CSS pixels at 2.625 device pixels each, with the built-in player in a
//    game: at the full device pixel ratio (the page as it ships) and at one device pixel per CSS pixel.
//   node web/tools/bench.mjs [DIR] [--seconds N] [--runs N] [--weight-only]
import { readFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import * as h from '../../tests/web/harness.mjs';

const args = process.argv.slice(2);
let dir = h.BUILD, seconds = 10, runs = 3, weightOnly = false;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--seconds') seconds = Number(args[++i]);
  else if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--weight-only') weightOnly = true;
  else dir = path.resolve(args[i]);
}

// ---- weight
const sw = readFileSync(path.join(dir, 'sw.js'), 'utf8');
const files = [...JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(sw)[1]).filter((f) => f !== './'), 'sw.js'];
const STORED = /\.(png|woff2)$/;
let raw = 0, gz = 0, br = 0, served = 0;
const rows = [];
for (const f of files) {
  const body = readFileSync(path.join(dir, f));
  const g = STORED.test(f) ? body.length : gzipSync(body, { level: 9 }).length;
  const b = STORED.test(f) ? body.length
    : brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  // What this build's folder hands a browser that takes brotli: the .br copy where the build made one.
  const s = existsSync(path.join(dir, f + '.br')) ? readFileSync(path.join(dir, f + '.br')).length : body.length;
  raw += body.length; gz += g; br += b; served += s;
  rows.push([f, body.length, g, b, s]);
}
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
console.log(`page weight, ${dir}`);
console.log(`${'file'.padEnd(24)} ${'raw'.padStart(10)} ${'gzip -9'.padStart(10)} ${'brotli 11'.padStart(10)} ${'served'.padStart(10)}`);
for (const [f, ...n] of [...rows, ['total', raw, gz, br, served]])
  console.log(`${f.padEnd(24)} ${n.map((x) => kb(x).padStart(10)).join(' ')}`);
console.log('("served": the bytes this folder sends a browser that accepts brotli: its .br copies, or the file itself)');
if (weightOnly) process.exit(0);

// ---- frames a second
const why = h.whyNot();
if (why) {
  console.log(`frames a second not measured: ${why}`);
  process.exit(0);
}
const PIXEL_7 = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
  userAgent: h.PHONE.userAgent };

// Once the page has found its resolution: no change of it for three seconds (at most half a minute).
async function waitForResolution(page) {
  for (let quiet = 0, steps = -1, waited = 0; quiet < 3 && waited < 30; ++waited) {
    const now = (await h.state(page)).resolution?.steps ?? 0;
    quiet = now === steps ? quiet + 1 : 0;
    steps = now;
    await page.waitForTimeout(1000);
  }
}

// Frames the page shows over `seconds`, counted by the page's own animation frames once a game has run
// for two seconds; the intervals' median and 99th percentile, and what the page says of its resolution.
async function measure(env, scale, query, visits = 1) {
  const ctx = await env.browser.newContext({ ...PIXEL_7, deviceScaleFactor: scale });
  const page = await ctx.newPage();
  for (let v = 1; v < visits; ++v) {
    // An earlier visit that plays until its resolution has settled.
    await page.goto(`${env.url}?autoplay=1&seed=1${query}`);
    await page.evaluate(() => window.chromaring.ready);
    await h.waitFor(page, h.state, (s) => s.playing, 30000, 'a game');
    await waitForResolution(page);
  }
  await page.goto(`${env.url}?autoplay=1&seed=1${query}`);
  await page.evaluate(() => window.chromaring.ready);
  await h.waitFor(page, h.state, (s) => s.playing, 30000, 'a game');
  await page.waitForTimeout(2000);
  await waitForResolution(page);
  const result = await page.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    const from = window.chromaring.state().frames;
    const step = (t) => {
      times.push(t);
      if (t - times[0] < ms) requestAnimationFrame(step);
      else resolve({ times, gameFrames: window.chromaring.state().frames - from });
    };
    requestAnimationFrame(step);
  }), seconds * 1000);
  const s = await h.state(page);
  await ctx.close();
  const gaps = result.times.slice(1).map((t, i) => t - result.times[i]).sort((a, b) => a - b);
  const elapsed = result.times.at(-1) - result.times[0];
  return {
    fps: (result.times.length - 1) / (elapsed / 1000),
    median: gaps[gaps.length >> 1],
    p99: gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * 0.99))],
    screen: `${s.screen.width}x${s.screen.height}`,
    resolution: s.resolution ?? null,
  };
}

const env = await h.start(dir);
try {
  console.log(`\nframes a second, headless Chromium on SwiftShader, 412x915 CSS px, built-in player, ${seconds} s a run`);
  const cases = [
    ['every device pixel (?resolution=full)', 2.625, '&resolution=full'],
    ['the page as it ships (adaptive)', 2.625, ''],
    ['the same, second visit', 2.625, '', 2],
    ['one device pixel per CSS pixel', 1, '&resolution=full'],
  ];
  for (const [label, scale, query, visits] of cases) {
    const results = [];
    for (let r = 0; r < runs; ++r) results.push(await measure(env, scale, query, visits));
    const fps = results.map((x) => x.fps).sort((a, b) => a - b);
    const last = results.at(-1);
    console.log(`${label}, device pixel ratio ${scale}: ${results.map((x) => x.fps.toFixed(1)).join(', ')} frames/s ` +
      `(median ${fps[(fps.length - 1) >> 1].toFixed(1)}); frame interval median / p99 of the last run ` +
      `${last.median.toFixed(1)} / ${last.p99.toFixed(1)} ms; game screen ${last.screen}` +
      (last.resolution ? `; the page's resolution state ${JSON.stringify(last.resolution)}` : ''));
  }
} finally {
  await env.close();
}

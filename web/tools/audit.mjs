// Lighthouse's audit of the page as a phone on a slow network sees it (its mobile profile: slow 4G, a
// CPU four times slower), served from the loopback address. scripts/web --audit runs it.
//   node web/tools/audit.mjs [DIR] [--runs N] [--json FILE]     (DIR: the built page, default build-web)
// Prints the scores and the figures they rest on; with several runs, each run and the median of each.
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { findChromium } from '../../tests/web/harness.mjs';
import { startServer } from '../../tests/web/serve.mjs';

const args = process.argv.slice(2);
let dir = 'build-web', runs = 1, jsonOut = null;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--json') jsonOut = args[++i];
  else dir = args[i];
}
if (!(runs >= 1)) throw new Error('--runs needs a count of 1 or more');
const chromePath = findChromium();
if (!chromePath) throw new Error('no Chromium (install the chromium package, or set CHROMIUM)');

const FIGURES = [
  ['first-contentful-paint', 'first paint', 's'],
  ['largest-contentful-paint', 'largest paint', 's'],
  ['total-blocking-time', 'blocking time', 'ms'],
  ['cumulative-layout-shift', 'layout shift', ''],
  ['speed-index', 'speed index', 's'],
  ['interactive', 'interactive', 's'],
  ['total-byte-weight', 'bytes loaded', 'KB'],
];

const { server, url } = await startServer(path.resolve(dir));
const results = [];
try {
  for (let r = 0; r < runs; ++r) {
    // A fresh browser each run, so no run finds the last one's cache or service worker.
    const chrome = await chromeLauncher.launch({
      chromePath,
      chromeFlags: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    });
    try {
      const { lhr } = await lighthouse(url, {
        port: chrome.port,
        output: 'json',
        logLevel: 'error',
        onlyCategories: ['performance', 'accessibility'],
      });
      if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.message}`);
      const run = {
        performance: lhr.categories.performance.score,
        accessibility: lhr.categories.accessibility.score,
      };
      // A figure Lighthouse could not take (no largest paint, say) is shown as its error.
      for (const [id] of FIGURES) run[id] = lhr.audits[id].numericValue ?? lhr.audits[id].errorMessage ?? null;
      run.failed = Object.values(lhr.audits)
        .filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== 'informative' &&
          a.scoreDisplayMode !== 'manual' && a.scoreDisplayMode !== 'notApplicable')
        .map((a) => `${a.id} (${a.score})`);
      results.push(run);
    } finally {
      await chrome.kill();
    }
  }
} finally {
  await new Promise((resolve) => server.close(resolve));
}

const median = (xs) => {
  if (xs.some((x) => typeof x !== 'number')) return 'n/a';
  const s = [...xs].sort((a, b) => a - b);
  return s[(s.length - 1) >> 1];
};
const show = (id, unit, v) => typeof v !== 'number' ? String(v) : unit === 's' ? `${(v / 1000).toFixed(2)} s` : unit === 'ms' ? `${Math.round(v)} ms`
  : unit === 'KB' ? `${Math.round(v / 1024)} KB` : v.toFixed(3);
const line = (label, values) => console.log(`${label.padEnd(16)} ${values.join('  ')}`);
const { version } = JSON.parse(readFileSync(createRequire(import.meta.url).resolve('lighthouse/package.json'), 'utf8'));
console.log(`Lighthouse ${version} mobile, ${path.resolve(dir)}, ${runs} run${runs > 1 ? 's' : ''}` +
  `${runs > 1 ? ' (then the median)' : ''}`);
const row = (key, fmt) => { const vs = results.map((r) => r[key]); return runs > 1 ? [...vs.map(fmt), '|', fmt(median(vs))] : vs.map(fmt); };
const score = (v) => typeof v === 'number' ? v.toFixed(2) : 'none';
line('performance', row('performance', score));
line('accessibility', row('accessibility', score));
for (const [id, label, unit] of FIGURES) line(label, row(id, (v) => show(id, unit, v)));
for (const [i, r] of results.entries()) if (r.failed.length) console.log(`run ${i + 1} below 0.9: ${r.failed.join(', ')}`);
if (jsonOut) writeFileSync(jsonOut, JSON.stringify(results, null, 2));

// The page's start as the main thread sees it: every task of the first seconds longer than a few
// milliseconds, from a Chromium trace, on Lighthouse's phone (412 x 823 CSS px at 1.75).
//   node web/tools/start_trace.mjs [DIR] [--runs N] [--min MS]
import path from 'node:path';
import { chromium } from 'playwright-core';
import { findChromium } from '../../tests/web/harness.mjs';
import { startServer } from '../../tests/web/serve.mjs';

const args = process.argv.slice(2);
let dir = 'build-web', runs = 1, minMs = 5;
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--min') minMs = Number(args[++i]);
  else dir = args[i];
}
const { server, url } = await startServer(path.resolve(dir));
try {
  for (let r = 0; r < runs; ++r) {
    const browser = await chromium.launch({
      executablePath: findChromium(),
      args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    });
    try {
      const ctx = await browser.newContext({ viewport: { width: 412, height: 823 }, deviceScaleFactor: 1.75,
        isMobile: true, hasTouch: true });
      const page = await ctx.newPage();
      await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
      await page.goto(url);
      await page.evaluate(() => window.chromaring.ready);
      await page.waitForTimeout(1500);
      const trace = JSON.parse((await browser.stopTracing()).toString());
      const events = trace.traceEvents;
      const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain');
      const mine = events.filter((e) => e.pid === main.pid && e.tid === main.tid);
      const nav = mine.find((e) => e.name === 'navigationStart' || e.name === 'NavigationStartToFirstContentfulPaint') ||
        mine.filter((e) => e.ph === 'X').sort((a, b) => a.ts - b.ts)[0];
      const t0 = nav.ts;
      const tasks = mine.filter((e) => e.name === 'RunTask' && e.ph === 'X' && e.dur / 1000 >= minMs);
      let blocking = 0;
      console.log(`run ${r + 1}: tasks of ${minMs} ms or more on the main thread`);
      for (const t of tasks) {
        const inside = mine.filter((e) => e.ph === 'X' && e.ts >= t.ts && e.ts + e.dur <= t.ts + t.dur && e !== t)
          .sort((a, b) => b.dur - a.dur).slice(0, 3)
          .map((e) => `${e.name}${e.args?.data?.functionName ? ':' + e.args.data.functionName : ''} ${(e.dur / 1000).toFixed(1)}`);
        const ms = t.dur / 1000;
        blocking += Math.max(0, ms * 4 - 50);
        console.log(`  at ${((t.ts - t0) / 1000).toFixed(0).padStart(6)} ms  ${ms.toFixed(1).padStart(6)} ms  ${inside.join(', ')}`);
      }
      console.log(`  4x slower, beyond 50 ms: ${Math.round(blocking)} ms`);
    } finally {
      await browser.close();
    }
  }
} finally {
  await new Promise((resolve) => server.close(resolve));
}

// Every screen in a phone's browser, at today's tall phones (360 x 800 and 412 x 915 CSS pixels) as well
// as the Pixel 7's 412 x 839 and a tablet: each text and button whole inside the page's safe area with a
// margin of 4 % of the width, read from the frame's draw list (window.chromaring.drawList()). The
// screenshots are kept in build-web/test-shots/ for a person to look at.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import * as h from './harness.mjs';

const skip = h.whyNot();
if (skip) console.log(`web tests skipped: ${skip}`);

const SIZES = [
  { name: '360x800', viewport: { width: 360, height: 800 }, deviceScaleFactor: 3 },
  { name: '412x915', viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 },
  { name: '412x839', viewport: { width: 412, height: 839 }, deviceScaleFactor: 2.625 },
  { name: '768x1024', viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 },
];
const VIEWS = ['menu', 'play', 'pause', 'gameover', 'complete', 'settings', 'info'];

const overlaps = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
const inside = (r, box) =>
  r[0] >= box[0] - 0.5 && r[1] >= box[1] - 0.5 && r[0] + r[2] <= box[0] + box[2] + 0.5 && r[1] + r[3] <= box[1] + box[3] + 0.5;

// What of a frame's draw list shows on its screen but not whole inside the safe area less the margin:
// texts, and the faces and ledges of buttons.
function misplaced(list) {
  const [w, h2] = list.screen;
  const m = 0.04 * w;
  const [sx, sy, sw, sh] = list.safe;
  const box = [sx + m, sy + m, sw - 2 * m, sh - 2 * m];
  const screen = [0, 0, w, h2];
  return list.items
    .filter((i) => i.kind === 'text' || (i.kind === 'panel' && (i.name === 'Face' || i.name === 'Ledge')))
    .filter((i) => overlaps(i.rect, screen) && !inside(i.rect, box))
    .map((i) => `${i.kind} ${i.text ?? i.name} at [${i.rect.map((v) => v.toFixed(1))}] outside [${box.map((v) => v.toFixed(1))}]`);
}

describe('every screen at every phone size', { skip: skip || false, timeout: 900000 }, () => {
  let env;
  before(async () => {
    env = await h.start();
  });
  after(async () => {
    await env?.close();
  });

  for (const size of SIZES) {
    test(`${size.name}: every text and button inside the safe area with the margin`, async () => {
      const context = await env.browser.newContext({ ...h.PHONE, viewport: size.viewport, deviceScaleFactor: size.deviceScaleFactor });
      const dir = path.join(h.BUILD, 'test-shots', 'layout');
      mkdirSync(dir, { recursive: true });
      for (const view of VIEWS) {
        const { page, errors } = await h.openPhone(env, { query: `?seed=1&view=${view}`, context });
        // Game time, not frames: a large canvas under the software renderer draws few frames a second.
        await h.waitFor(page, h.state, (s) => s.game_seconds >= 1.2, 60000, 'the slide to end');
        const drawList = () => page.evaluate(() => window.chromaring.drawList());
        // The play view is judged with its goal message fully shown.
        const list =
          view === 'play'
            ? await h.waitFor(page, drawList, (l) => l.items.some((i) => i.name === 'GoalMessage' && i.color[3] === 255), 60000, 'the goal message')
            : await drawList();
        assert.deepEqual(list.screen, [Math.round(size.viewport.width * size.deviceScaleFactor), Math.round(size.viewport.height * size.deviceScaleFactor)]);
        assert.deepEqual(misplaced(list), [], `${size.name} ${view}`);
        writeFileSync(path.join(dir, `${view}-${size.name}.png`), await page.screenshot());
        assert.deepEqual(errors, []);
        await page.close();
      }
      await context.close();
    });
  }
});

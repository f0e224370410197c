// The play settings in the browser: the system's wish for reduced motion (prefers-reduced-motion, as
// Playwright emulates it) turns the game's reduce-motion setting on until the player sets it, and the
// settings' second page is there to change it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import * as h from './harness.mjs';

const skip = h.whyNot();
if (skip) console.log(`web tests skipped: ${skip}`);

describe('the play settings in the browser', { skip: skip || false, timeout: 300000 }, () => {
  let env;
  before(async () => {
    env = await h.start();
  });
  after(async () => {
    await env?.close();
  });

  const cases = [
    { name: 'no wish, nothing saved', reducedMotion: 'no-preference', storage: null, on: false },
    { name: 'the system wishes less motion', reducedMotion: 'reduce', storage: null, on: true },
    { name: 'the player turned it off before', reducedMotion: 'reduce', storage: { REDUCE_MOTION: '0' }, on: false },
    { name: 'the player turned it on before', reducedMotion: 'no-preference', storage: { REDUCE_MOTION: '1' }, on: true },
  ];
  for (const c of cases) {
    test(`reduce motion starts ${c.on ? 'on' : 'off'} when ${c.name}`, async () => {
      const context = await env.browser.newContext({ ...h.PHONE, reducedMotion: c.reducedMotion });
      const { page, errors } = await h.openPhone(env, { context, storage: c.storage, query: '?view=settings-play' });
      await h.frames(page, 40);
      const s = await h.state(page);
      assert.equal(s.reduce_motion, c.on);
      assert.equal(s.view, 'settings-play');
      assert.equal(s.drag_sensitivity, 100);
      assert.equal(s.game_speed, 100);
      // The wish alone saves nothing: the setting follows the system until the player changes it.
      const saved = await page.evaluate(() => localStorage.getItem('REDUCE_MOTION'));
      assert.equal(saved, c.storage ? c.storage.REDUCE_MOTION : null);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test('a tap on the switch saves the choice, and the next visit keeps it over the system\'s wish', async () => {
    const context = await env.browser.newContext({ ...h.PHONE, reducedMotion: 'reduce' });
    const { page, errors } = await h.openPhone(env, { context, query: '?view=settings-play' });
    await h.frames(page, 40);
    assert.equal((await h.state(page)).reduce_motion, true);
    const at = await page.evaluate(() => window.chromaring.locate('ReduceMotionRow'));
    assert.ok(at, 'the switch row is on screen');
    await page.touchscreen.tap(at.x, at.y);
    await h.waitFor(page, h.state, (s) => !s.reduce_motion, 5000, 'the switch to turn off');
    assert.equal(await page.evaluate(() => localStorage.getItem('REDUCE_MOTION')), '0');
    await page.reload();
    await page.evaluate(() => window.chromaring.ready);
    await h.frames(page, 10);
    assert.equal((await h.state(page)).reduce_motion, false);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

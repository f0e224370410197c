// The game in a desktop browser without a pointer: Tab and the arrows move the focus between buttons, Enter
// and Space press them, the arrow keys turn the ring and let it spin on when let go; and a gamepad (the
// Gamepad API, emulated: a pad the test holds) does the same with its A button, stick and shoulders.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import * as h from './harness.mjs';

const skip = h.whyNot();
if (skip) console.log(`web tests skipped: ${skip}`);

// The standard layout's 17 buttons and 4 axes, all at rest; the test sets window.__pad's fields.
function emulatePad() {
  const pad = {
    id: 'test pad (STANDARD GAMEPAD)',
    index: 0,
    connected: true,
    mapping: 'standard',
    timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.__pad = pad;
  window.__padPlugged = false;
  navigator.getGamepads = () => [window.__padPlugged ? pad : null, null, null, null];
}

describe('keys and gamepad in the browser', { skip: skip || false, timeout: 600000 }, () => {
  let env;
  before(async () => {
    env = await h.start();
  });
  after(async () => {
    await env?.close();
  });

  async function openDesktop(query = '?seed=1') {
    const context = await env.browser.newContext({ viewport: { width: 540, height: 960 } });
    await context.addInitScript(emulatePad);
    const phone = await h.openPhone(env, { query, context });
    await h.frames(phone.page, 3);
    return phone;
  }
  const focus = async (page) => (await h.state(page)).focus;
  // Waits until the ring has stood still for ten frames; its angle then.
  async function stopped(page) {
    const until = Date.now() + 30000;
    let last = (await h.state(page)).ring_angle;
    for (;;) {
      await h.frames(page, 10);
      const now = (await h.state(page)).ring_angle;
      if (now === last) return now;
      assert.ok(Date.now() < until, 'the ring never stops spinning');
      last = now;
    }
  }
  // The ring's angle is the sum of its turns (not brought into 0..360), so a long turn is a plain difference.
  const turn = (a, b) => b - a;

  test('Tab, the arrows, Enter and Space work the buttons; the arrow keys turn the ring', async () => {
    const { context, page, errors } = await openDesktop();
    assert.equal(await focus(page), '', 'no focus shows before a key is used');
    await page.keyboard.press('Tab');
    await h.frames(page, 2);
    assert.equal(await focus(page), 'PlayButton', 'the first key shows the focus on the first button');
    await page.keyboard.press('Tab');
    await h.frames(page, 2);
    assert.equal(await focus(page), 'SettingsButton');
    // (Presses of one key within one frame are one press: the game reads keys a frame at a time.)
    await page.keyboard.press('Shift+Tab');
    await h.frames(page, 2);
    await page.keyboard.press('Shift+Tab');
    await h.frames(page, 2);
    assert.equal(await focus(page), 'InfoButton', 'going back past the first wraps to the last');
    await page.keyboard.press('ArrowRight');
    await h.frames(page, 2);
    assert.equal(await focus(page), 'PlayButton', 'and on past the last to the first');
    assert.equal((await h.state(page)).playing, false, 'moving the focus presses nothing');
    await page.keyboard.press('Enter');
    const s = await h.waitFor(page, h.state, (x) => x.playing && x.view === 'play', 15000, 'the game to start');
    assert.equal(s.focus, '', 'no focus while the game plays');

    // Escape pauses; the focus is on the pause screen's first button; Space presses it. (First, while
    // the level is young: a slow page may otherwise see it won before the turns below are done.)
    await page.keyboard.press('Escape');
    await h.waitFor(page, h.state, (x) => x.paused, 5000, 'the pause');
    await h.waitFor(page, focus, (f) => f === 'ResumeButton', 5000, 'the focus on resume');
    await page.keyboard.press('Space');
    await h.waitFor(page, h.state, (x) => x.playing && !x.paused, 5000, 'the game to resume');

    // The opening spin dies down; then the right arrow held turns the ring clockwise.
    const rest = await stopped(page);
    await page.keyboard.down('ArrowRight');
    const t0 = (await h.state(page)).game_seconds;
    await h.frames(page, 40);
    const held = await h.state(page);
    await page.keyboard.up('ArrowRight');
    const turned = turn(rest, held.ring_angle);
    const seconds = held.game_seconds - t0;
    assert.ok(turned < -20, `turned ${turned} degrees`);
    // A steady 240 degrees a second once eased in (the page's frames and the key's timing add some slack).
    assert.ok(Math.abs(turned) < 240 * (seconds + 0.1) + 5, `turned ${turned} in ${seconds} s`);
    // Let go, it spins on a little further the same way, then stops.
    await h.frames(page, 5);
    const coast = turn(held.ring_angle, (await h.state(page)).ring_angle);
    assert.ok(coast < 0, `coasted ${coast} degrees`);
    await stopped(page);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a gamepad plugged in later presses with A, turns with its stick and shoulders, and B goes back', async () => {
    const { context, page, errors } = await openDesktop();
    const pad = (change) => page.evaluate(change);
    await h.frames(page, 10);
    assert.equal((await h.state(page)).view, 'menu');
    await pad(() => {
      window.__padPlugged = true;
    });
    // A: once to show the focus, once to press the play button.
    for (let i = 0; i < 2; ++i) {
      await pad(() => {
        window.__pad.buttons[0] = { pressed: true, touched: true, value: 1 };
      });
      await h.frames(page, 2);
      await pad(() => {
        window.__pad.buttons[0] = { pressed: false, touched: false, value: 0 };
      });
      await h.frames(page, 2);
    }
    await h.waitFor(page, h.state, (x) => x.playing, 15000, 'the game to start');

    // The stick inside its dead zone turns nothing; pushed left it turns counter-clockwise.
    const rest = await stopped(page);
    await pad(() => {
      window.__pad.axes[0] = 0.2;
    });
    await h.frames(page, 20);
    assert.equal((await h.state(page)).ring_angle, rest, 'a stick at rest turns nothing');
    await pad(() => {
      window.__pad.axes[0] = -1;
    });
    await h.frames(page, 30);
    const left = turn(rest, (await h.state(page)).ring_angle);
    assert.ok(left > 20, `the stick turned ${left} degrees`);
    await pad(() => {
      window.__pad.axes[0] = 0;
      window.__pad.buttons[5] = { pressed: true, touched: true, value: 1 };  // right shoulder
    });
    await h.frames(page, 20);  // eased in, from the stick's spin the other way
    const before = await h.state(page);
    await h.frames(page, 20);
    const after = await h.state(page);
    const right = turn(before.ring_angle, after.ring_angle);
    assert.ok(right < -10, `the right shoulder turned ${right} degrees: ${JSON.stringify([before, after])}`);
    await pad(() => {
      window.__pad.buttons[5] = { pressed: false, touched: false, value: 0 };
    });

    // B is the back key: it pauses the game.
    await pad(() => {
      window.__pad.buttons[1] = { pressed: true, touched: true, value: 1 };
    });
    await h.waitFor(page, h.state, (x) => x.paused, 5000, 'the pause');
    // Unplugged while held: nothing stays pressed.
    await pad(() => {
      window.__padPlugged = false;
    });
    await h.frames(page, 5);
    assert.equal((await h.state(page)).paused, true, 'one press of B, one pause');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

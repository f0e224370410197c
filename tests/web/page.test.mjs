// The game in a phone's browser: it loads cleanly, a tap starts a game, a finger turns the ring, the back
// gesture is the game's back key, the pause button and a hidden tab pause the game, and the play view
// looks as it should at phone size.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import * as h from './harness.mjs';

const skip = h.whyNot();
if (skip) console.log(`web tests skipped: ${skip}`);

describe('the page on a phone', { skip: skip || false, timeout: 600000 }, () => {
  let env;
  before(async () => {
    env = await h.start();
  });
  after(async () => {
    await env?.close();
  });

  // Taps the centre of a named on-screen object, as a finger would.
  async function tapOn(page, name) {
    const at = await page.evaluate((n) => window.chromaring.locate(n), name);
    assert.ok(at, `${name} is on screen`);
    await page.touchscreen.tap(at.x, at.y);
  }

  async function startGame(query = '?seed=1') {
    const phone = await h.openPhone(env, { query });
    await h.frames(phone.page, 3);
    await tapOn(phone.page, 'PlayButton');
    await h.waitFor(phone.page, h.state, (s) => s.playing, 15000, 'the game to start');
    return phone;
  }

  test('the page loads with no console error and draws at the phone\'s device pixels', async () => {
    const { context, page, errors, lines } = await h.openPhone(env);
    await h.frames(page, 30);
    const s = await h.state(page);
    assert.equal(s.view, 'menu');
    assert.equal(s.playing, false);
    // The canvas fills the screen at its device pixels (a Pixel 7 is 412 x 839 CSS pixels at 2.625).
    const box = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { width: r.width, height: r.height, status: getComputedStyle(document.getElementById('status')).display };
    });
    assert.ok(Math.abs(box.width - h.PHONE.viewport.width) < 1, `canvas is ${box.width} CSS pixels wide`);
    assert.ok(Math.abs(box.height - h.PHONE.viewport.height) < 1, `canvas is ${box.height} CSS pixels high`);
    assert.equal(s.screen.width, Math.round(h.PHONE.viewport.width * h.PHONE.deviceScaleFactor));
    assert.equal(s.screen.height, Math.round(h.PHONE.viewport.height * h.PHONE.deviceScaleFactor));
    assert.equal(box.status, 'none', 'the loading line is gone');
    // The first start on a device is told to analytics, on the console.
    assert.ok(lines.some((l) => l.startsWith('analytics {"name":"NewUser')), 'the new-user event reached the console');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a tap beside the play button does nothing; a tap on it starts a game', async () => {
    const { context, page, errors } = await h.openPhone(env, { query: '?seed=1' });
    await h.frames(page, 3);
    const play = await page.evaluate(() => window.chromaring.locate('PlayButton'));
    // Between the title and the button, where nothing can be pressed.
    await page.touchscreen.tap(play.x, play.y - 150);
    await h.frames(page, 20);
    assert.equal((await h.state(page)).playing, false, 'a tap on nothing starts nothing');
    assert.equal((await h.summary(page)).games, 0);

    await tapOn(page, 'PlayButton');
    const s = await h.waitFor(page, h.state, (x) => x.view === 'play', 15000, 'the play view');
    assert.equal(s.playing, true);
    assert.equal((await h.summary(page)).games, 1);
    assert.ok(s.sounds_played >= 1, 'the tap woke the sound and the button clicked');
    // The mix is queued to the page a little ahead, frame by frame: the same mixer as the desktop's.
    const queued = (await h.waitFor(page, h.state, (x) => x.sound_buffers > 5, 5000, 'the mix queued')).sound_buffers;
    await h.frames(page, 30);
    assert.ok((await h.state(page)).sound_buffers > queued, 'the mix keeps coming');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a drag turns the ring as a finger pulls its rim, and a second finger is ignored', async () => {
    const { context, page, errors } = await startGame();
    const width = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().width);
    const finger = await h.touch(page);
    const angle = async () => (await h.state(page)).ring_angle;
    const turn = (a, b) => ((b - a + 540) % 360) - 180;  // signed, through the short way

    // Above the centre: moving right turns the ring clockwise (negative degrees).
    await finger.down(200, 150);
    await h.frames(page, 4);
    const held = await angle();
    await h.frames(page, 4);
    assert.equal(await angle(), held, 'a finger held still holds the ring still');
    assert.equal((await h.state(page)).touching, true);
    for (let i = 1; i <= 8; ++i) {
      await finger.move(200 + 5 * i, 150);
      await h.frames(page, 1);
    }
    await h.frames(page, 2);
    // A drag across the whole screen is 500 degrees, whatever the resolution.
    const expected = (500 * 40) / width;
    assert.ok(Math.abs(turn(held, await angle()) + expected) < 1.5, `turned ${turn(held, await angle())}, not ${-expected}`);

    // A second finger comes down and moves: the first one alone steers.
    const before2 = await angle();
    await finger.fingers('touchStart', [[240, 150, 1], [300, 700, 2]]);
    await h.frames(page, 2);
    for (let i = 1; i <= 5; ++i) {
      await finger.fingers('touchMove', [[240, 150, 1], [300 + 10 * i, 700, 2]]);
      await h.frames(page, 1);
    }
    assert.equal(await angle(), before2, 'the second finger does not turn the ring');
    await finger.up();
    await h.frames(page, 2);
    assert.equal((await h.state(page)).touching, false, 'lifting the fingers ends the touch');

    // Below the centre the same drag turns the other way.
    await finger.down(200, 700);
    await h.frames(page, 3);
    const below = await angle();
    for (let i = 1; i <= 8; ++i) {
      await finger.move(200 + 5 * i, 700);
      await h.frames(page, 1);
    }
    await h.frames(page, 2);
    assert.ok(Math.abs(turn(below, await angle()) - expected) < 1.5, `turned ${turn(below, await angle())}, not ${expected}`);
    await finger.up();
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the back gesture and Escape are the back key; at the main menu the page keeps no entry', async () => {
    const { context, page, errors } = await h.openPhone(env);
    await h.frames(page, 3);
    const view = (v) => h.waitFor(page, h.state, (s) => s.view === v && s.frames > 0, 15000, `the ${v} view`);
    const entry = () => page.evaluate(() => (history.state ? history.state.chromaring : null));
    assert.equal(await entry(), null);

    await tapOn(page, 'SettingsButton');
    await view('settings');
    await h.frames(page, 3);
    assert.equal(await entry(), 'back', 'a screen with a way back holds a history entry');
    await page.evaluate(() => history.back());
    await view('menu');
    await h.frames(page, 30);  // the slide home ends

    await tapOn(page, 'InfoButton');
    await view('info');
    await h.frames(page, 3);
    await page.keyboard.press('Escape');
    await view('menu');
    await h.frames(page, 30);
    assert.equal(await entry(), null, 'back at the menu, the game has given its entry up');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('while the tab is hidden the game stands still, and a held finger is let go', async () => {
    const { context, page, errors, lines } = await startGame();
    const finger = await h.touch(page);
    await finger.down(200, 150);
    await h.waitFor(page, h.state, (s) => s.touching, 10000, 'the finger on the ring');
    // The browser hides the tab (as when the player switches apps).
    const setHidden = (hidden) => page.evaluate((on) => {
      Object.defineProperty(document, 'hidden', { value: on, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: on ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const away = await h.state(page);
    assert.equal(away.hidden, true);
    await page.waitForTimeout(1500);
    const still = await h.state(page);
    assert.equal(still.frames, away.frames, 'no frame runs while hidden');
    assert.equal(still.game_seconds, away.game_seconds);
    assert.ok(lines.some((l) => l.includes('the tab is hidden')));

    const returnedAt = await page.evaluate(() => performance.now());
    await setHidden(false);
    const back = await h.frames(page, 10);
    const sinceReturn = (await page.evaluate(() => performance.now()) - returnedAt) / 1000;
    assert.equal(back.hidden, false);
    // The game has moved on by no more than the time since the tab came back, not by the second and a half
    // away; held against the page's own clock, so a slow machine's long frames cannot make it fail.
    const moved = back.game_seconds - still.game_seconds;
    assert.ok(moved <= sinceReturn + 0.05, `game time went on by ${moved} s in ${sinceReturn} s since the tab came back`);
    assert.ok(back.game_seconds > still.game_seconds);
    assert.equal(back.touching, false, 'the finger held when the tab went away is let go');
    await finger.up();
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a finger on the pause button holds the game still; a hidden tab comes back paused', async () => {
    // A phone 412 x 915 CSS pixels, as the README's screenshot shows it.
    const context = await env.browser.newContext({ ...h.PHONE, viewport: { width: 412, height: 915 } });
    const { page, errors } = await h.openPhone(env, { query: '?seed=1', context });
    await h.frames(page, 3);
    await tapOn(page, 'PlayButton');
    await h.waitFor(page, h.state, (s) => s.view === 'play' && s.playing, 15000, 'the play view');
    await h.waitFor(page, h.summary, (s) => s.balls_created >= 1, 30000, 'a ball on its way');
    const ball = () => page.evaluate(() => window.chromaring.locate('Ball'));
    assert.ok(await ball(), 'a ball is on screen');

    await tapOn(page, 'PauseButton');
    const held = await h.waitFor(page, h.state, (s) => s.paused && s.view === 'pause', 10000, 'the pause screen');
    assert.equal(held.playing, false);
    const before = { summary: await h.summary(page), ball: await ball() };
    const later = await h.frames(page, 30);
    const after = { summary: await h.summary(page), ball: await ball() };
    assert.ok(later.game_seconds >= held.game_seconds + 0.45, 'the frames go on');
    assert.deepEqual(after.ball, before.ball, 'the ball holds still');
    assert.equal(after.summary.balls_created, before.summary.balls_created, 'no ball is made');
    assert.equal(later.ring_angle, held.ring_angle, 'the ring holds still');
    assert.equal(after.summary.paused, true);
    assert.equal(after.summary.view, 'pause');
    const shot = await page.screenshot();
    const dir = path.join(h.BUILD, 'test-shots');
    mkdirSync(dir, { recursive: true });
    writeFileSync(path.join(dir, 'pause.png'), shot);
    writeFileSync(path.join(dir, 'pause-web.png'), await page.screenshot({ scale: 'css' }));
    // The screen dims the field: the ring's red and blue are gone under the card, the Resume face is bright.
    const png = await h.pngPixels(shot);
    let red = 0, total = 0;
    for (let y = 0; y < png.height; y += 4)
      for (let x = 0; x < png.width; x += 4) {
        ++total;
        if (h.isRingRed(png.at(x, y))) ++red;
      }
    assert.ok(red / total < 0.002, `the ring shows through: ${red} red samples of ${total}`);

    await tapOn(page, 'ResumeButton');
    await h.waitFor(page, h.state, (s) => s.playing && s.view === 'play', 10000, 'play again');
    await h.frames(page, 10);
    assert.notDeepEqual(await ball(), after.ball, 'the ball flies on');
    assert.equal((await h.summary(page)).games, 1, 'the same game');

    // The player switches apps and comes back: the game waits under the pause screen.
    const setHidden = (hidden) => page.evaluate((on) => {
      Object.defineProperty(document, 'hidden', { value: on, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: on ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForTimeout(500);
    await setHidden(false);
    const back = await h.waitFor(page, h.state, (s) => s.frames > later.frames + 10 && s.paused, 10000,
      'the pause screen after the tab came back');
    assert.equal(back.view, 'pause');
    assert.equal(back.playing, false);
    // The back gesture resumes it.
    await page.evaluate(() => history.back());
    await h.waitFor(page, h.state, (s) => s.playing && !s.paused, 10000, 'the game to go on');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the privacy page opens in a new tab, from the page\'s own copy', async () => {
    const context = await env.browser.newContext({ ...h.PHONE });
    const { page, errors } = await h.openPhone(env, { context });
    await h.frames(page, 3);
    await tapOn(page, 'InfoButton');
    await h.waitFor(page, h.state, (s) => s.view === 'info', 15000, 'the info view');
    await h.frames(page, 5);
    const [tab] = await Promise.all([context.waitForEvent('page', { timeout: 15000 }), tapOn(page, 'PrivacyPolicyButton')]);
    await tab.waitForLoadState();
    assert.equal(new URL(tab.url()).origin, new URL(page.url()).origin, 'no other site');
    assert.ok(tab.url().endsWith('/privacy.html'), tab.url());
    assert.match(await tab.title(), /Privacy policy/);
    assert.match(await tab.textContent('body'), /sends nothing over the network/);
    const s = await h.state(page);
    assert.equal(s.pages_opened, 1);
    assert.equal(s.view, 'info', 'the game stays where it was');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('ads privacy settings opens the game\'s own consent form, and the answer is kept', async () => {
    const { context, page, errors } = await h.openPhone(env);
    await h.frames(page, 3);
    await tapOn(page, 'SettingsButton');
    await h.waitFor(page, h.state, (s) => s.view === 'settings', 15000, 'the settings view');
    await h.frames(page, 40);
    await tapOn(page, 'AdsPrivacyButton');
    await h.waitFor(page, h.state, (s) => s.view === 'consent', 10000, 'the consent form');
    assert.equal(await page.evaluate(() => localStorage.getItem('ADS_CONSENT')), null, 'no answer before one is given');
    await h.frames(page, 3);
    await tapOn(page, 'NotPersonalisedButton');
    await h.waitFor(page, h.state, (s) => s.view === 'settings', 10000, 'the form to close on the answer');
    assert.equal(await page.evaluate(() => localStorage.getItem('ADS_CONSENT')), '0');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('turned to landscape, the game keeps its shape and its buttons still work', async () => {
    const { context, page, errors } = await h.openPhone(env);
    await h.frames(page, 3);
    const rect = () => page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    const portrait = await rect();
    await page.setViewportSize({ width: h.PHONE.viewport.height, height: h.PHONE.viewport.width });
    await h.frames(page, 3);
    const landscape = await rect();
    assert.ok(Math.abs(landscape.height - h.PHONE.viewport.width) < 1, 'as high as the screen');
    assert.ok(Math.abs(landscape.width / landscape.height - portrait.width / portrait.height) < 0.01, 'the same shape');
    assert.ok(landscape.left > 100, 'centred, with bars beside it');
    await tapOn(page, 'PlayButton');
    await h.waitFor(page, h.state, (s) => s.playing, 15000, 'the game to start');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('when the browser takes the drawing context away and gives it back, the game draws on', async () => {
    const { context, page, errors, lines } = await startGame();
    // A lost context gives out no extensions, so the one that lost it is kept to bring it back.
    const gl = (what) => page.evaluate((w) => {
      if (!window.loseContext) {
        const c = document.getElementById('canvas');
        window.loseContext = (c.getContext('webgl2') || c.getContext('webgl')).getExtension('WEBGL_lose_context');
      }
      window.loseContext[w]();
    }, what);
    await gl('loseContext');
    await h.waitFor(page, () => Promise.resolve(lines), (l) => l.some((x) => x.includes('took the drawing context away')),
      10000, 'the loss to be noticed');
    await h.frames(page, 5);  // the game goes on without drawing
    await gl('restoreContext');
    await h.waitFor(page, () => Promise.resolve(lines), (l) => l.some((x) => x.includes('the drawing context is back')),
      10000, 'the context to come back');
    await h.frames(page, 10);
    const png = await h.pngPixels(await page.screenshot());
    let red = 0, blue = 0, total = 0;
    for (let y = 0; y < png.height; y += 4) {
      for (let x = 0; x < png.width; x += 4) {
        const p = png.at(x, y);
        ++total;
        if (h.isRingRed(p)) ++red;
        if (h.isRingBlue(p)) ++blue;
      }
    }
    assert.ok(red / total > 0.02 && blue / total > 0.02, `the ring is drawn again (${red} red, ${blue} blue of ${total})`);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the play view at phone size', async () => {
    const { context, page, errors } = await startGame('?seed=1');
    await h.waitFor(page, h.state, (s) => s.view === 'play', 15000, 'the play view');
    // Balls on their way in, the ring still whole.
    await h.waitFor(page, h.summary, (s) => s.balls_created >= 2, 30000, 'two balls');
    await h.frames(page, 10);
    const shot = await page.screenshot();
    const dir = path.join(h.BUILD, 'test-shots');
    mkdirSync(dir, { recursive: true });
    writeFileSync(path.join(dir, 'play.png'), shot);
    // The same view at CSS pixels, as the README shows it.
    writeFileSync(path.join(dir, 'web.png'), await page.screenshot({ scale: 'css' }));

    const png = await h.pngPixels(shot);
    assert.equal(png.width, Math.round(h.PHONE.viewport.width * h.PHONE.deviceScaleFactor));
    assert.equal(png.height, Math.round(h.PHONE.viewport.height * h.PHONE.deviceScaleFactor));
    // Level 1's ring is red and blue; the score and the hint are white text; the field is a dark blue.
    let red = 0, blue = 0, white = 0, dark = 0, total = 0, whiteTop = 0;
    for (let y = 0; y < png.height; y += 3) {
      for (let x = 0; x < png.width; x += 3) {
        const p = png.at(x, y);
        const [r, g, b] = p;
        ++total;
        if (h.isRingRed(p)) ++red;
        if (h.isRingBlue(p)) ++blue;
        if (r > 225 && g > 225 && b > 225) {
          ++white;
          if (y < png.height * 0.15) ++whiteTop;
        }
        if (r < 40 && g < 40 && b < 60 && b >= r) ++dark;
      }
    }
    assert.ok(red / total > 0.02, `red ring segments: ${red} of ${total}`);
    assert.ok(blue / total > 0.02, `blue ring segments: ${blue} of ${total}`);
    assert.ok(whiteTop > 50, `the score at the top: ${whiteTop} white samples`);
    assert.ok(dark / total > 0.5, `the dark field: ${dark} of ${total}`);
    assert.ok(white / total < 0.2, 'no white blank');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

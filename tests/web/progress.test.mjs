// Progress in the browser: the built-in player finishes level 1, the level reached survives a reload, and the
// saved level record passes between the desktop game and the browser in both directions.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import * as h from './harness.mjs';

const skip = h.whyNot();
if (skip) console.log(`web tests skipped: ${skip}`);
const native = h.findNativeGame();
const noNative = native ? false : 'no desktop build of the game (set CHROMARING_NATIVE or build the CMake project)';
if (!skip && noNative) console.log(`desktop round trips skipped: ${noNative}`);

// The members of prefs.json with each value's own text ("1" and "1.0" stay apart, as the store keeps them).
function prefsItems(text) {
  const items = {};
  let i = text.indexOf('{') + 1;
  const ws = () => { while (/\s/.test(text[i])) ++i; };
  const stringEnd = (from) => {
    let j = from + 1;
    while (text[j] !== '"') j += text[j] === '\\' ? 2 : 1;
    return j + 1;
  };
  for (;;) {
    ws();
    if (text[i] === '}') return items;
    const keyEnd = stringEnd(i);
    const key = JSON.parse(text.slice(i, keyEnd));
    i = keyEnd;
    ws();
    assert.equal(text[i++], ':');
    ws();
    let end = i;
    if (text[i] === '"') end = stringEnd(i);
    else while (end < text.length && !/[\s,}]/.test(text[end])) ++end;
    items[key] = text.slice(i, end);
    i = end;
    ws();
    if (text[i] === ',') ++i;
  }
}

// Runs the desktop game without a window and gives its summary.
function runDesktop(dataDir, args) {
  const file = path.join(dataDir, 'summary.json');
  execFileSync(native, ['--headless', '--data-dir', dataDir, '--summary', file, ...args], { stdio: 'pipe', timeout: 120000 });
  return JSON.parse(readFileSync(file, 'utf8'));
}

const storageOf = (page) => page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));

describe('progress in the browser', { skip: skip || false, timeout: 900000 }, () => {
  let env, tmp;
  before(async () => {
    env = await h.start();
    tmp = mkdtempSync(path.join(os.tmpdir(), 'chromaring-web-'));
  });
  after(async () => {
    await env?.close();
    if (tmp) rmSync(tmp, { recursive: true, force: true });
  });

  // One phone for the whole story: it plays level 1, then comes back.
  let phone;
  let recordKey;

  test('with ?autoplay=1&seed=1 the built-in player completes level 1 and the level-complete view shows', async () => {
    phone = await h.openPhone(env, { query: '?autoplay=1&seed=1' });
    const { page, errors } = phone;
    const before = await h.summary(page);
    assert.equal(before.levels_completed, 0);
    assert.equal(before.level_index, 0);
    // The summary has the keys the desktop's --summary writes.
    for (const k of ['levels_completed', 'games', 'games_lost', 'balls_created', 'frames', 'level_index', 'run', 'score',
      'state_hash', 'wall_seconds', 'view', 'paused'])
      assert.ok(k in before, `summary has ${k}`);

    const view = await h.waitFor(page, h.state, (s) => s.view === 'complete', 240000, 'the level-complete view');
    const done = await h.summary(page);
    assert.equal(done.levels_completed, 1);
    assert.equal(done.games_lost, 0);
    assert.ok(done.score >= 100, `level 1 asks for 100 points, the player has ${done.score}`);
    assert.ok(view.views_seen.includes('play'), 'the game was played on the play view');
    // The player moves on by the level-complete view's button, and the level reached is saved, under the
    // digest of the record's name.
    await h.waitFor(page, h.summary, (s) => s.level_index === 1, 60000, 'the next level');
    recordKey = await page.evaluate(() => window.chromaring.record.key());
    const stored = await h.waitFor(page, storageOf, (st) => recordKey in st, 10000, 'the level record in localStorage');
    const record = await page.evaluate((t) => window.chromaring.record.decrypt(JSON.parse(t)), stored[recordKey]);
    assert.deepEqual(record, { ok: true, plain: '{"LEVEL":1}' });
    assert.deepEqual(errors, []);
  });

  test('the level reached survives a reload', async () => {
    assert.ok(phone, 'the previous test left a phone that has played');
    const { page, errors } = phone;
    const runBefore = (await h.summary(page)).run;
    await page.goto(env.url);  // no autoplay now: the player is back on their own
    await page.evaluate(() => window.chromaring.ready);
    await h.frames(page, 5);
    const s = await h.summary(page);
    assert.equal(s.level_index, 1, 'the game opens at level 2');
    assert.equal(s.levels_completed, 0, 'a new run');
    assert.equal(s.run, runBefore + 1, 'the run count went up');
    assert.equal((await h.state(page)).view, 'menu');
    assert.deepEqual(errors, []);
  });

  test('a record the browser wrote is read by the desktop game', { skip: noNative }, async () => {
    assert.ok(phone, 'the first test left a phone that has played');
    const stored = await storageOf(phone.page);
    // prefs.json holds the same keys with the same value texts.
    const dir = path.join(tmp, 'from-browser');
    const members = Object.entries(stored).map(([k, v]) => `  ${JSON.stringify(k)}: ${v}`);
    execFileSync('mkdir', ['-p', dir]);
    writeFileSync(path.join(dir, 'prefs.json'), `{\n${members.join(',\n')}\n}\n`);
    const s = runDesktop(dir, ['--frames', '5']);
    assert.equal(s.level_index, 1, 'the desktop opens at the level the browser reached');

    // And one written by the browser's cipher alone (a fresh random vector), for a level the player never saw.
    const text = await phone.page.evaluate(() => window.chromaring.record.encrypt('{"LEVEL":6}'));
    assert.ok(text.length > 0);
    writeFileSync(path.join(dir, 'prefs.json'), JSON.stringify({ [recordKey]: text }));
    assert.equal(runDesktop(dir, ['--frames', '5']).level_index, 6);
    assert.deepEqual(phone.errors, []);
    await phone.context.close();
  });

  test('a record the desktop game wrote is read in the browser', { skip: noNative }, async () => {
    // The desktop's own player completes level 1 (and more) without a window.
    const dir = path.join(tmp, 'from-desktop');
    const played = runDesktop(dir, ['--autoplay', '--seed', '1', '--frames', '2500']);
    assert.ok(played.level_index >= 1, `the desktop player reached level ${played.level_index + 1}`);
    const items = prefsItems(readFileSync(path.join(dir, 'prefs.json'), 'utf8'));
    const key = '38F99ABBC1D339C277C0669E7BC373C0';
    assert.ok(key in items, 'prefs.json has the level record');

    const { context, page, errors } = await h.openPhone(env, { storage: items });
    await h.frames(page, 5);
    assert.equal((await h.summary(page)).level_index, played.level_index, 'the browser opens at the desktop\'s level');
    const record = await page.evaluate((t) => window.chromaring.record.decrypt(JSON.parse(t)), items[key]);
    assert.deepEqual(record, { ok: true, plain: `{"LEVEL":${played.level_index}}` });
    // The browser keeps the desktop's value texts as they were (the run count goes up by one).
    const stored = await storageOf(page);
    assert.equal(stored[key], items[key]);
    assert.equal(Number(stored.RUN), Number(items.RUN) + 1);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the browser\'s cipher gives the shared known answers and refuses damaged records', async () => {
    const vectors = JSON.parse(readFileSync(path.join(h.ROOT, 'tests/data/shared/vectors/secure-record.json'), 'utf8'));
    const { context, page, errors } = await h.openPhone(env);
    const r = await page.evaluate((v) => {
      const rec = window.chromaring.record;
      return {
        key: rec.key(),
        records: v.records.map((x) => ({
          encrypted: rec.encrypt(x.plaintext, x.iv_hex),
          decrypted: rec.decrypt(x.stored_base64),
          fresh: [rec.encrypt(x.plaintext), rec.encrypt(x.plaintext)],
        })),
      };
    }, vectors);
    assert.equal(r.key, vectors.digest_key_for_SD);
    for (const [i, x] of vectors.records.entries()) {
      assert.equal(r.records[i].encrypted, x.stored_base64, `record ${i} encrypts to the known text`);
      assert.deepEqual(r.records[i].decrypted, { ok: true, plain: x.plaintext });
      const [a, b] = r.records[i].fresh;
      assert.notEqual(a, b, 'a fresh vector for every write');
      assert.deepEqual(await page.evaluate((t) => window.chromaring.record.decrypt(t), a), { ok: true, plain: x.plaintext });
    }
    // Damage: a changed cipher byte (bad padding), a cut text, a character outside Base64.
    const good = vectors.records[0].stored_base64;
    const flipped = good.slice(0, 20) + (good[20] === 'A' ? 'B' : 'A') + good.slice(21);
    for (const bad of [flipped, good.slice(0, 16), good.replace(/.$/, '*'), ''])
      assert.equal((await page.evaluate((t) => window.chromaring.record.decrypt(t), bad)).ok, false, `refuses ${bad}`);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

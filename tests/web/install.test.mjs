// The page as an app on a phone's home screen: the manifest gives what an install needs, the service worker
// keeps the whole build for offline play, and a new build replaces the old one at the next start, never
// during a game.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import * as h from './harness.mjs';

const noBuild = ['manifest.webmanifest', 'sw.js', 'index.html'].every((f) => existsSync(path.join(h.BUILD, f)))
  ? false
  : `no browser build in ${h.BUILD} (run scripts/web)`;
const skip = noBuild || h.whyNot();
if (skip) console.log(`install tests skipped: ${skip}`);

const read = (dir, f) => readFileSync(path.join(dir, f), 'utf8');
const PROJECT_VERSION = /project\(chromaring_web VERSION ([0-9.]+)/.exec(read(path.join(h.ROOT, 'web'), 'CMakeLists.txt'))[1];

// What sw.js was built with: its version and the files it keeps (the page's own folder address aside).
function worker(dir) {
  const text = read(dir, 'sw.js');
  const version = /const VERSION = '([^']+)';/.exec(text)?.[1];
  const files = JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(text)?.[1] ?? 'null');
  assert.ok(version && files, `${dir}/sw.js names a version and its files`);
  return { version, files: files.filter((f) => f !== './') };
}

// Writes dir/sw.js as the web build does.
function writeWorker(dir, files, version = PROJECT_VERSION) {
  execFileSync('cmake', [`-DDIR=${dir}`, `-DVERSION=${version}`, `-DFILES=${files.join(',')}`,
    `-DTEMPLATE=${path.join(h.ROOT, 'web/page/sw.js.in')}`, '-P', path.join(h.ROOT, 'web/service_worker.cmake')],
  { stdio: 'pipe' });
  return worker(dir).version;
}

// A copy of the built page that a test may change.
function copyBuild(dir) {
  mkdirSync(dir, { recursive: true });
  for (const f of [...worker(h.BUILD).files, 'sw.js']) copyFileSync(path.join(h.BUILD, f), path.join(dir, f));
  return dir;
}

// A PNG's size from its header.
function pngSize(file) {
  const b = readFileSync(file);
  assert.equal(b.readUInt32BE(0), 0x89504e47, `${file} is a PNG`);
  return `${b.readUInt32BE(16)}x${b.readUInt32BE(20)}`;
}

describe('the files an install needs', { skip: noBuild || false }, () => {
  let tmp;
  before(() => {
    tmp = mkdtempSync(path.join(os.tmpdir(), 'chromaring-install-'));
  });
  after(() => {
    if (tmp) rmSync(tmp, { recursive: true, force: true });
  });

  test('the manifest names the app, opens the page full screen and has the icons phones ask for', async () => {
    const m = JSON.parse(read(h.BUILD, 'manifest.webmanifest'));
    assert.equal(m.name, 'Chroma Ring');
    assert.ok(m.short_name && m.short_name.length <= 12, 'a short name that fits under a home-screen icon');
    const base = new URL('https://phone.example/game/');
    const start = new URL(m.start_url, base), scope = new URL(m.scope, base);
    assert.ok(start.href.startsWith(scope.href), 'the start address is inside the scope');
    assert.ok(['fullscreen', 'standalone'].includes(m.display));
    assert.equal(m.orientation, 'portrait');
    for (const c of [m.background_color, m.theme_color]) assert.match(c, /^#[0-9a-f]{6}$/i);

    // Each icon is in the build, of the type and the size it says.
    for (const icon of m.icons) {
      const file = path.join(h.BUILD, icon.src);
      assert.ok(existsSync(file), `${icon.src} is in the build`);
      if (icon.type === 'image/png') assert.equal(pngSize(file), icon.sizes, `${icon.src} is ${icon.sizes}`);
      else assert.match(read(h.BUILD, icon.src), /^<svg /, `${icon.src} is an SVG`);
    }
    const png = (purpose, sizes) =>
      m.icons.find((i) => i.type === 'image/png' && i.sizes === sizes && (i.purpose || 'any').split(' ').includes(purpose));
    for (const sizes of ['192x192', '512x512']) assert.ok(png('any', sizes), `a ${sizes} PNG icon`);
    const maskable = png('maskable', '512x512');
    assert.ok(maskable, 'a maskable 512x512 PNG icon');

    // A maskable icon is cut to the launcher's own shape: its field reaches every corner, and everything
    // brighter than the field lies inside the circle that every mask keeps (40 % of the size).
    const px = await h.pngPixels(readFileSync(path.join(h.BUILD, maskable.src)));
    const field = px.at(0, 0);
    assert.ok(field[2] > 10 && field[2] > field[0], `the corner is the night-blue field, not ${field}`);
    const safe = 0.4 * px.width + 1;
    let outside = 0;
    for (let y = 0; y < px.height; y += 2)
      for (let x = 0; x < px.width; x += 2) {
        if (Math.hypot(x + 0.5 - px.width / 2, y + 0.5 - px.height / 2) <= safe) continue;
        if (Math.max(...px.at(x, y)) > 128) ++outside;
      }
    assert.equal(outside, 0, 'no part of the art is outside the safe circle');

    const page = read(h.BUILD, 'index.html');
    assert.match(page, /<link rel="manifest" href="manifest\.webmanifest">/);
    const touch = /<link rel="apple-touch-icon" href="([^"]+)">/.exec(page);
    assert.ok(touch, 'an icon for iOS home screens');
    assert.equal(pngSize(path.join(h.BUILD, touch[1])), '180x180');
  });

  test('the service worker keeps every file the page loads', () => {
    const { files } = worker(h.BUILD);
    const page = read(h.BUILD, 'index.html');
    const manifest = JSON.parse(read(h.BUILD, 'manifest.webmanifest'));
    const loaded = [
      'index.html', 'chromaring.js', 'chromaring.wasm', 'chromaring.data',
      ...[...page.matchAll(/(?:href|src|url\()\s*=?\s*"([^":]+)"/g)].map((x) => x[1]).filter((f) => f !== 'sw.js'),
      ...manifest.icons.map((i) => i.src),
    ];
    assert.ok(loaded.includes('DejaVuSans.woff2') && loaded.includes('manifest.webmanifest'), 'the page\'s own references are read');
    for (const f of new Set(loaded)) assert.ok(files.includes(f), `sw.js keeps ${f}`);
  });

  test('the cache is named after the project\'s version and the content of the build', () => {
    const built = worker(h.BUILD).version;
    assert.match(built, new RegExp(`^${PROJECT_VERSION.replaceAll('.', '\\.')}-[0-9a-f]{12}$`));
    // The same files give the same version; one changed byte anywhere gives another.
    const dir = copyBuild(path.join(tmp, 'same'));
    const { files } = worker(dir);
    assert.equal(writeWorker(dir, files), built, 'the build\'s version is the one its files give');
    const data = readFileSync(path.join(dir, 'chromaring.data'));
    data[data.length >> 1] ^= 1;
    writeFileSync(path.join(dir, 'chromaring.data'), data);
    const changed = writeWorker(dir, files);
    assert.notEqual(changed, built);
    assert.ok(changed.startsWith(`${PROJECT_VERSION}-`));
    assert.notEqual(writeWorker(dir, files, '9.9.9'), changed, 'a new project version is a new cache too');
    // A build missing a file it would keep is refused rather than written.
    rmSync(path.join(dir, 'icon-512.png'));
    assert.throws(() => writeWorker(dir, files), /icon-512\.png is missing/);
  });
});

describe('the page as an installed app', { skip: skip || false, timeout: 900000 }, () => {
  let env, tmp, site, phone;
  before(async () => {
    tmp = mkdtempSync(path.join(os.tmpdir(), 'chromaring-offline-'));
    site = copyBuild(path.join(tmp, 'site'));
    env = await h.start(site);
  });
  after(async () => {
    await env?.close();
    if (tmp) rmSync(tmp, { recursive: true, force: true });
  });

  const caches = (page) => page.evaluate(async () => {
    const names = await window.caches.keys();
    const files = {};
    for (const n of names) files[n] = (await (await window.caches.open(n)).keys()).map((r) => new URL(r.url).pathname);
    return { names, files };
  });
  const registration = (page) => page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return {
      active: r?.active?.state ?? null,
      waiting: r?.waiting?.state ?? null,
      controlled: !!navigator.serviceWorker.controller,
    };
  });
  // The page's build (the test marks build 2 in its index.html) once the game has started, through any
  // start-up reload; null while the page is between documents.
  const runningBuild = (page) => page
    .evaluate(() => window.chromaring.ready.then(() => document.querySelector('meta[name="chromaring-test-build"]')?.content ?? '1'))
    .catch(() => null);

  test('Chromium finds the page installable', async () => {
    const { context, page, errors } = await h.openPhone(env);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    await h.waitFor(page, registration, (r) => r.active === 'activated', 60000, 'the service worker');
    // Playwright's pages are private windows, where Chromium never offers an install; nothing else may stand
    // in the way.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('after one visit the page plays offline: the built-in player completes level 1', async () => {
    phone = await h.openPhone(env, { query: '?seed=1' });
    const { context, page } = phone;
    await h.waitFor(page, registration, (r) => r.active === 'activated', 60000, 'the service worker');
    const { version, files } = worker(site);
    const kept = await caches(page);
    assert.deepEqual(kept.names, [`chromaring-${version}`]);
    for (const f of files) assert.ok(kept.files[kept.names[0]].includes(`/${f}`), `the cache holds ${f}`);
    assert.deepEqual(phone.errors, []);

    await context.setOffline(true);
    await page.goto(`${env.url}?autoplay=1&seed=1`);
    await page.evaluate(() => window.chromaring.ready);
    assert.ok((await registration(page)).controlled, 'the service worker serves the page');
    const done = await h.waitFor(page, h.state, (s) => s.view === 'complete', 240000, 'the level-complete view');
    assert.ok(done.views_seen.includes('play'));
    assert.equal((await h.summary(page)).levels_completed, 1);
    assert.deepEqual(phone.errors, []);
    // And the network really is out of reach: what the cache does not hold cannot be fetched.
    const probe = await page.evaluate(() => fetch(`not-kept-${Date.now()}.txt`).then((r) => `status ${r.status}`, () => 'failed'));
    assert.equal(probe, 'failed');
    await context.setOffline(false);
  });

  test('a new build is fetched during a game and taken at the next start, never by the game in progress', async () => {
    assert.ok(phone, 'the previous test left a phone that has the first build');
    const { context, page } = phone;
    phone.errors.length = 0;
    const first = worker(site).version;
    // The second build: a marked page, and its service worker written as the build writes it.
    const html = read(site, 'index.html').replace('<meta charset="utf-8">',
      '<meta charset="utf-8">\n<meta name="chromaring-test-build" content="2">');
    writeFileSync(path.join(site, 'index.html'), html);
    const second = writeWorker(site, worker(site).files);
    assert.notEqual(second, first);

    // Opening the app starts the game from the first build and fetches the second beside it.
    await page.goto(`${env.url}?autoplay=1&seed=1`);
    assert.equal(await runningBuild(page), '1');
    await page.evaluate(() => { window.chromaringTestMark = 'the first start'; });
    await h.waitFor(page, registration, (r) => r.waiting === 'installed', 60000, 'the second build to be ready');
    assert.deepEqual((await caches(page)).names.sort(), [`chromaring-${first}`, `chromaring-${second}`].sort());
    await h.waitFor(page, h.state, (s) => s.playing, 30000, 'the built-in player to be playing');

    // The game in progress goes on as it started: the same page, the first build, frames still coming.
    const before = await h.summary(page);
    await h.frames(page, 60);
    assert.equal(await page.evaluate(() => window.chromaringTestMark), 'the first start');
    assert.equal(await runningBuild(page), '1');
    const now = await h.summary(page);
    assert.equal(now.run, before.run, 'the same run');
    assert.ok(now.frames >= before.frames + 60);
    assert.equal((await registration(page)).waiting, 'installed', 'the second build waits while the game goes on');

    // The player closes the app and opens it again: the second build runs, and the first build's cache is gone.
    await page.close();
    const again = await context.newPage();
    again.on('pageerror', (e) => phone.errors.push(String(e)));
    again.on('console', (m) => m.type() === 'error' && phone.errors.push(m.text()));
    await again.goto(env.url);
    assert.equal(await runningBuild(again), '2');
    assert.deepEqual((await caches(again)).names, [`chromaring-${second}`]);
    assert.deepEqual(await registration(again), { active: 'activated', waiting: null, controlled: true });
    await h.frames(again, 10);
    assert.deepEqual(phone.errors, []);
    await context.close();
  });
});

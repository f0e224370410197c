// The browser build's own C++ checks (tests/web/checks/, and the desktop's crypto suite run against the
// browser's crypto), compiled to WebAssembly and run in Node: one test per suite of theirs.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { BUILD } from './harness.mjs';

const program = path.join(BUILD, 'web_checks.js');
const skip = existsSync(program) ? false : `no ${program} (scripts/web --test builds it)`;
if (skip) console.log(`web checks skipped: ${skip}`);
// Threads cannot start in this build (no SharedArrayBuffer), so the desktop's test of them is left out.
const EXCLUDED = ['DesTest.ThreadsDoNotDisturbEachOther'];

const run = (args) => spawnSync(process.execPath, ['--no-experimental-fetch', program, ...args], { encoding: 'utf8' });

function suites() {
  if (skip) return [];
  const listed = execFileSync(process.execPath, ['--no-experimental-fetch', program, '--gtest_list_tests'], { encoding: 'utf8' });
  return listed.split('\n').filter((l) => /^\S+\.$/.test(l)).map((l) => l.slice(0, -1));
}

describe('the browser build\'s C++ checks in Node', { skip }, () => {
  const all = suites();
  test('there are checks of the backend and of the crypto', () => {
    for (const s of ['HtmlInput', 'CanvasBox', 'FrameClock', 'LocalStorageItems', 'LocalStoragePrefs', 'PageOptions',
      'Resolution', 'Md5Test', 'Pbkdf2Test', 'DesTest', 'Base64Test', 'CryptoSecureRecord'])
      assert.ok(all.includes(s), `suite ${s} is built in`);
  });
  for (const suite of all) {
    test(suite, () => {
      const r = run([`--gtest_filter=${suite}.*:-${EXCLUDED.join(':')}`, '--gtest_brief=1']);
      assert.equal(r.status, 0, `${suite} failed:\n${r.stdout}\n${r.stderr}`);
      assert.match(r.stdout, /PASSED/);
    });
  }
});

// Browser test of the web build when things go wrong: a storage that refuses to save (its
// setItem throws, as a full storage does), a page with no storage at all (localStorage throws,
// as in a private window or with site data switched off), and a main thread that stalls. The game
// must keep playing; when it cannot save it says so on the screen, once in the log, tries again
// at the next save and takes the line away when a save goes through; after a stall it goes on at
// sixty frames a second rather than racing through the time it lost.
//
//   node web/tests/robustness_test.mjs [SITE_DIR] [OUT_DIR]
//     SITE_DIR  the built site (default build-web/site), OUT_DIR where the screenshots go
//     (default: SITE_DIR/..). Chromium is the one on PATH (or $CHROMIUM); none is downloaded.
//
// Prints one line per check and "N passed, M failed"; exits 1 when a check failed.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PHONE, check, finish, launchBrowser, requireSite, routeSite } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const siteDir = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));
const outDir = path.resolve(process.argv[3] || path.join(siteDir, '..'));
const ORIGIN = 'http://cloudacre.test';  // the site is served from its folder by the browser itself
const NOTICE = 'cannot be saved on this device';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A page of the site in a fresh context, its storage prepared by `storage` (a script run before
// the page's own), with what it logs and throws collected.
async function open(browser, storage, query, options = PHONE) {
  const context = await browser.newContext(options);
  await routeSite(context, ORIGIN, siteDir);
  if (storage) await context.addInitScript(storage);
  const page = await context.newPage();
  const log = [], errors = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${ORIGIN}/index.html${query}`);
  const ready = await page.waitForFunction(() => window.cloudacreReady === true || window.cloudacreError, null,
                                           { timeout: 120000 }).then(() => true, () => false);
  const error = await page.evaluate(() => window.cloudacreError || null);
  return { context, page, log, errors, ready: ready && !error, error };
}

const state = (page) => page.evaluate(() => ({
  frames: Module._cloudacre_frames(), refused: Module._cloudacre_save_refused(), x: Module._cloudacre_cloud_x(),
  z: Module._cloudacre_cloud_z(), beds: Module._cloudacre_beds_bought(), money: Module._cloudacre_money(),
}));
const says = (log) => log.filter((l) => l.includes(NOTICE)).length;
const moved = (a, b) => Math.hypot(a.x - b.x, a.z - b.z);
// Plays on for `ms`, noting the state twice a second; returns the first and last states and how
// far the cloud flew in all (it may end where it started, over the bed it went to pay for).
async function watch(page, ms) {
  const first = await state(page);
  let last = first, flown = 0;
  for (let t = 0; t < ms; t += 500) {
    await sleep(500);
    const now = await state(page);
    flown += moved(last, now);
    last = now;
  }
  return { first, last, flown };
}

// A storage whose setItem throws while window.refuseStorage is set, as a full one does.
function refusingStorage() {
  const setItem = Storage.prototype.setItem;
  window.refuseStorage = true;
  Storage.prototype.setItem = function (key, value) {
    if (window.refuseStorage) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    return setItem.call(this, key, value);
  };
}

// No storage at all: reaching localStorage throws, as with site data switched off.
function missingStorage() {
  Object.defineProperty(window, 'localStorage', {
    configurable: true, get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
  });
}

async function refusedThenKept(browser) {
  const g = await open(browser, refusingStorage, '?skipTutorial=1&autopilot=1');
  if (!check(g.ready, 'with a storage that refuses to save, the game starts', g.error || '')) return;
  await sleep(4000);
  const a = await state(g.page);
  check(a.refused === 1, 'the line that progress cannot be saved is on the screen');
  const shot = path.join(outDir, 'robustness_save_refused.png');
  await g.page.screenshot({ path: shot });
  check(fs.statSync(shot).size > 10000, 'a screenshot of the line on the phone', shot);
  await g.page.screenshot({ path: path.join(outDir, 'robustness_save_refused_css.png'), scale: 'css' });
  // Several saves more, each refused: the periodic one, the autopilot's purchases.
  const w = await watch(g.page, 6000);
  const b = w.last;
  check(b.frames - a.frames > 60 && w.flown > 1, 'the game plays on', `${b.frames - a.frames} frames, ` +
        `the cloud flew ${w.flown.toFixed(1)}, ${b.beds} beds bought`);
  check(says(g.log) === 1, 'the log says so once', `${says(g.log)} lines`);
  check(g.errors.length === 0, 'nothing throws', g.errors.slice(0, 3).join(' | '));
  // The storage takes writes again: the next save goes through and the line goes.
  await g.page.evaluate(() => { window.refuseStorage = false; Module._cloudacre_save(); });
  await sleep(300);
  const c = await state(g.page);
  const stored = await g.page.evaluate(() => localStorage.getItem('cloudacre:saveKey'));
  check(c.refused === 0 && stored && stored.length > 100, 'once the storage takes it the game is saved and the line goes',
        `line ${c.refused}, saved ${stored ? stored.length : 0} characters`);
  check(g.log.some((l) => l.includes('saved again')), 'the log says it is saved again');
  await g.context.close();
}

async function noStorage(browser) {
  const g = await open(browser, missingStorage, '?autopilot=1');
  if (!check(g.ready, 'with no storage at all, the game starts', g.error || '')) return;
  const w = await watch(g.page, 5000);
  const a = w.first, b = w.last;
  check(b.refused === 1, 'with no storage the line is on the screen');
  check(b.frames - a.frames > 60 && w.flown > 1, 'with no storage the game plays',
        `${b.frames - a.frames} frames, the cloud flew ${w.flown.toFixed(1)}`);
  check(says(g.log) === 1, 'with no storage the log says so once', `${says(g.log)} lines`);
  check(g.errors.length === 0, 'with no storage nothing throws', g.errors.slice(0, 3).join(' | '));
  await g.context.close();
}

// The main thread stalls for two seconds (a long task, a phone that paused the page): afterwards
// the game runs sixty frames a second as before, with at most one display frame's six at once, and
// does not play the two lost seconds (120 frames) in a rush.
//
// A small page: its display frames come at the display's rate, not slowed by the software
// renderer, so a stall raced through would show (six game frames at every display frame).
async function stall(browser) {
  const g = await open(browser, null, '?skipTutorial=1&autopilot=1',
                       { viewport: { width: 120, height: 260 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  if (!check(g.ready, 'the game starts for the stall', g.error || '')) return;
  await sleep(1000);
  const f0 = (await state(g.page)).frames;
  await sleep(2000);
  const f1 = (await state(g.page)).frames;
  const rate = (f1 - f0) / 2;
  await g.page.evaluate(() => { const end = performance.now() + 2000; while (performance.now() < end) {} });
  const f2 = (await state(g.page)).frames;
  await sleep(1000);
  const f3 = (await state(g.page)).frames;
  check(rate > 20 && rate <= 63, 'the page runs at most sixty game frames a second', `${rate.toFixed(1)} a second`);
  check(f3 - f2 <= rate + 6 + 15, 'after a two-second stall it goes on at that rate, not racing through the stall',
        `${f3 - f2} frames in the second after it`);
  await g.context.close();
}

async function main() {
  requireSite(siteDir);
  fs.mkdirSync(outDir, { recursive: true });
  const browser = await launchBrowser();
  try {
    await refusedThenKept(browser);
    await noStorage(browser);
    await stall(browser);
  } finally {
    await browser.close();
  }
  finish();
}

main().catch((e) => { console.log(`FAIL ${e.stack || e}`); process.exit(1); });

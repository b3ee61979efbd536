// Browser test of the time away on the web page: a farm played a little, the page hidden, the
// clock moved on, the page shown again. The hours it was hidden are played out by the game's own
// loop in slices (the page answering animation frames meanwhile), with a progress sheet while that
// takes a moment; then a welcome-back panel tells what the farm did, the farm has moved on, and
// the panel's close button (a fingertip's size on a phone) closes it. A reload hours later plays
// the time since the last save in the same way.
//
//   node web/tests/away_test.mjs [SITE_DIR] [OUT_DIR]
//     SITE_DIR  the built site (default build-web/site), OUT_DIR where the screenshots go
//     (default: SITE_DIR/..). Chromium is the one on PATH (or $CHROMIUM); none is downloaded.
//
// Prints one line per check and "N passed, M failed"; exits 1 when a check failed.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PHONE, check, finish, launchBrowser, routeSite } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const siteDir = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));
const outDir = path.resolve(process.argv[3] || path.join(siteDir, '..'));
const ORIGIN = 'http://cloudacre.test';  // the site is served from its folder by the browser itself
const HOURS = 8;  // the shipped farm plays up to eight hours of an absence

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page's own clock, moved on at will: Date.now (which the game's wall clock reads) gains
// window.__shift milliseconds; and a visibility the test sets, with the event the browser sends.
const CLOCK_AND_VISIBILITY = `
  (() => {
    const now = Date.now.bind(Date);
    window.__shift = Number(localStorage.getItem('away_test_shift') || 0);
    Date.now = () => now() + window.__shift;
    let hidden = false;
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => hidden ? 'hidden' : 'visible' });
    window.__setHidden = (h) => { hidden = h; document.dispatchEvent(new Event('visibilitychange')); };
    window.__frames = 0;
    const count = () => { ++window.__frames; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  })();`;

async function open(context, query) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(`${ORIGIN}/index.html${query}`);
  const ready = await page.waitForFunction(() => window.cloudacreReady === true || window.cloudacreError, null,
                                           { timeout: 120000 }).then(() => true, () => false);
  return { page, errors, ready };
}

const state = (page) => page.evaluate(() => ({
  frames: Module._cloudacre_frames(), money: Module._cloudacre_money(), beds: Module._cloudacre_beds_bought(),
  catching: Module._cloudacre_catching_up(), welcome: Module._cloudacre_welcome_open(),
  away: Module._cloudacre_away_seconds(), played: Module._cloudacre_away_played(),
  harvested: Module._cloudacre_away_harvested(), coins: Module._cloudacre_away_coins(),
  x: Module._cloudacre_cloud_x(), z: Module._cloudacre_cloud_z(), animationFrames: window.__frames,
}));

async function main() {
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext(PHONE);
    await routeSite(context, ORIGIN, siteDir);
    await context.addInitScript(CLOCK_AND_VISIBILITY);

    // A farm the built-in player works for a while.
    const { page, errors, ready } = await open(context, '?skipTutorial=1&autopilot=1&seed=2');
    if (!check(ready, 'the page starts')) return;
    const fresh = await state(page);
    check(fresh.catching === 0 && fresh.welcome === 0 && fresh.away === 0, 'a first visit plays no time away', JSON.stringify(fresh));
    await page.waitForFunction(() => Module._cloudacre_beds_bought() >= 2, null, { timeout: 90000 }).catch(() => {});
    const before = await state(page);
    check(before.beds >= 2, 'the built-in player bought beds', `${before.beds} beds, ${before.money} money`);

    // Hidden for eight hours: nothing moves while hidden, then the hours are played out.
    await page.evaluate(() => window.__setHidden(true));
    await sleep(300);
    await page.evaluate((ms) => { window.__shift += ms; }, HOURS * 3600 * 1000);
    const hiddenFrames = (await state(page)).frames;
    const animationBefore = (await state(page)).animationFrames;
    await page.evaluate(() => window.__setHidden(false));
    let sheet = false;
    const started = Date.now();
    for (;;) {
      const s = await state(page);
      if (s.catching && !sheet && await page.evaluate(() => Module._cloudacre_progress_shown())) {
        sheet = true;
        await page.screenshot({ path: path.join(outDir, 'away_progress_phone.png') });
      }
      if (!s.catching || Date.now() - started > 60000) break;
      await sleep(50);
    }
    const back = await state(page);
    const seconds = (Date.now() - started) / 1000;
    check(back.catching === 0, 'the hours away are played out', `in ${seconds.toFixed(1)} s of the page's time`);
    check(Math.abs(back.away - HOURS * 3600) < 10 && Math.abs(back.played - back.away) < 1,
          'the time away is the time the page was hidden, all of it played', `${back.away} s away, ${back.played} s played`);
    check(back.harvested > 0 && back.coins > 0, 'the farm worked meanwhile', `${back.harvested} crops, ${back.coins} coins at the barn`);
    check(back.frames - hiddenFrames < 300, 'the game frames of the time away are not counted as drawn frames',
          `${back.frames - hiddenFrames} frames`);
    const answered = (back.animationFrames - animationBefore) / Math.max(seconds, 0.001);
    check(answered >= 5, 'the page answers animation frames while it catches up (slices of 50 ms)',
          `${answered.toFixed(0)} animation frames a second`);
    check(seconds < 0.5 || sheet, 'a catch-up that takes a moment shows its progress sheet', `${seconds.toFixed(1)} s, sheet ${sheet}`);
    check(back.welcome === 1, 'a welcome-back panel opens');
    await page.screenshot({ path: path.join(outDir, 'away_welcome_phone.png') });
    // The built-in player reads it, taps its X and plays on.
    await page.waitForFunction(() => Module._cloudacre_welcome_open() === 0, null, { timeout: 20000 }).catch(() => {});
    const closed = await state(page);
    await sleep(3000);
    const after = await state(page);
    check(closed.welcome === 0 && after.frames > closed.frames + 60, 'the built-in player closes it and plays on',
          `${after.frames - closed.frames} frames`);

    // A reload hours later, without the built-in player: the launch plays the time since the last
    // save, and the panel waits for the player's tap.
    await page.evaluate(() => Module._cloudacre_save());
    await page.evaluate((ms) => localStorage.setItem('away_test_shift', String(window.__shift + ms)), 2 * 3600 * 1000);
    await page.close();
    const again = await open(context, '?skipTutorial=1&seed=2');
    check(again.ready, 'the page starts again');
    await again.page.waitForFunction(() => Module._cloudacre_catching_up() === 0, null, { timeout: 60000 }).catch(() => {});
    const relaunched = await state(again.page);
    check(Math.abs(relaunched.away - 2 * 3600) < 30 && relaunched.played > 0 && relaunched.welcome === 1,
          'a launch two hours after the last save plays them out and welcomes the player back',
          `${relaunched.away} s away, ${relaunched.harvested} crops, ${relaunched.coins} coins`);
    // The panel's close button: at least 48 CSS pixels a side on the phone; a tap closes it.
    const close = await again.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const k = c.width / c.clientWidth;
      return { x: Module._cloudacre_button_x(4) / k, y: Module._cloudacre_button_y(4) / k,
               w: Module._cloudacre_button_width(4) / k, h: Module._cloudacre_button_height(4) / k };
    });
    check(close.w >= 48 && close.h >= 48, 'the close button is a fingertip wide', `${close.w.toFixed(0)}x${close.h.toFixed(0)} CSS px`);
    await again.page.waitForTimeout(1500);
    check((await state(again.page)).welcome === 1, 'the panel stays until the player closes it');
    await again.page.touchscreen.tap(close.x, close.y);
    await sleep(500);
    const shut = await state(again.page);
    await sleep(2000);
    const on = await state(again.page);
    check(shut.welcome === 0 && on.frames > shut.frames + 30, 'a tap on its X closes the panel and the game plays on',
          `${on.frames - shut.frames} frames`);
    check(errors.length === 0 && again.errors.length === 0, 'no page errors or console errors', [...errors, ...again.errors].join(' | '));
  } finally {
    await browser.close();
  }
}

main().then(finish, (e) => {
  console.log(`FAIL ${e.stack || e}`);
  process.exit(1);
});

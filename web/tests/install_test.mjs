// Browser test of the page as an app: Chromium's installability check, the first visit's download
// and what the service worker adds to it, a start and play with the network off, a new build that
// replaces the cache, one tab that plays while a second waits and takes over, and the installed
// app on a phone. Headless Chromium on a phone (390x844 CSS pixels at a pixel ratio of 3, touch),
// with a profile of its own on disk (an app cannot be installed from a private window).
//
//   node web/tests/install_test.mjs [SITE_DIR] [OUT_DIR]
//     SITE_DIR  the built site (default build-web/site); OUT_DIR where the screenshots go
//     (default: SITE_DIR/..). Chromium is the one on PATH (or $CHROMIUM); none is downloaded.
//
// The site is served as a static file server serves it: with an ETag, and revalidated before
// each use (Cache-Control: no-cache), so the browser's own copy is used while it is current.
// Prints one line per check and "N passed, M failed"; exits 1 when a check failed.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import crypto from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { PHONE, VIEWPORT, browserOptions, check, contentType, finish, requireSite, siteFile } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const siteDir = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));
const outDir = path.resolve(process.argv[3] || path.join(siteDir, '..'));
const MAX_FIRST_VISIT_BYTES = 1000000;  // as the page's own browser test
const WAITING_TEXT = 'Cloudacre is already open in another tab';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- the site's server: switchable to another folder (a new build) or off (no network) ----------
const site = { dir: siteDir, log: [] };
function serve() {
  const server = http.createServer((req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = siteFile(site.dir, urlPath);
    // Fetches the service worker makes name it as their referrer; the page's name the page.
    const byWorker = urlPath === '/sw.js' || /\/sw\.js$/.test(req.headers.referer || '');
    const entry = { path: urlPath, bytes: 0, status: 0, byWorker };
    site.log.push(entry);
    if (!file) { entry.status = 403; res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { entry.status = 404; res.writeHead(404).end(); return; }
      const etag = '"' + crypto.createHash('sha256').update(body).digest('hex').slice(0, 20) + '"';
      const headers = { 'Content-Type': contentType(file),
                        'Cache-Control': 'no-cache', ETag: etag };
      if (req.headers['if-none-match'] === etag) { entry.status = 304; res.writeHead(304, headers).end(); return; }
      entry.status = 200;
      entry.bytes = body.length;
      res.writeHead(200, headers).end(body);
    });
  });
  // Off: nothing listens on the port (a connection is refused at once), and the browser is
  // offline as well.
  const listen = (port) => new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => { server.off('error', reject); resolve(); });
  });
  return listen(0).then(() => ({
    port: server.address().port,
    async off(context) {
      await context.setOffline(true);
      const closed = new Promise((resolve) => server.close(resolve));
      server.closeAllConnections();
      await closed;
    },
    async on(context) {
      await listen(this.port);
      await context.setOffline(false);
    },
    close: () => { server.closeAllConnections(); server.close(); },
  }));
}
const sum = (entries) => entries.reduce((n, e) => n + e.bytes, 0);
const list = (entries) => entries.map((e) => `${e.path.replace(/^\//, '') || '/'} ${e.status === 304 ? '304' : e.bytes}`).join(', ');

// The build a site's service worker holds: its name and its files.
function buildOf(dir) {
  const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const build = /const BUILD = '([0-9a-f]+)'/.exec(sw)[1];
  const files = Object.keys(JSON.parse(/const FILES = (\{[^}]*\})/.exec(sw)[1]));
  return { build, cache: `cloudacre-${build}`, files };
}

// --- the game, seen from the page ----------------------------------------------------------------
async function waitReady(page, what, timeout = 120000) {
  const ok = await page.waitForFunction(() => window.cloudacreReady === true || window.cloudacreError,
                                        null, { timeout }).then(() => true, () => false);
  const err = await page.evaluate(() => window.cloudacreError || null);
  return check(ok && !err, what, err || (ok ? '' : `no first frame within ${timeout / 1000} s`));
}
const state = (page) => page.evaluate(() => ({
  x: Module._cloudacre_cloud_x(), z: Module._cloudacre_cloud_z(), money: Module._cloudacre_money(),
  beds: Module._cloudacre_beds_bought(), frames: Module._cloudacre_frames(),
}));
// Waits until cond() holds or the time is up.
async function waitFor(cond, timeout) {
  const end = Date.now() + timeout;
  while (!cond()) {
    if (Date.now() > end) return false;
    await sleep(100);
  }
  return true;
}
// Polls fn(arg) in the page (it may be async) until it returns true or the time is up.
async function until(page, fn, arg, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    if (await page.evaluate(fn, arg).catch(() => false)) return true;
    if (Date.now() > end) return false;
    await sleep(100);
  }
}
const cacheNames = (page) => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('cloudacre-')).sort());
const marker = (page) => page.evaluate(() => document.querySelector('meta[name=cloudacre-test-build]')?.content || null);

// A finger presses in the lower middle of the screen and drags right for a second and a half;
// returns how far the cloud flew and how many frames the game drew meanwhile.
async function play(page) {
  const cdp = await page.context().newCDPSession(page);
  const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  const from = { x: VIEWPORT.width / 2, y: VIEWPORT.height * 0.7 };
  const before = await state(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from.x, from.y) });
  for (let i = 1; i <= 30; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(from.x + Math.min(i, 6) * 10 + (i % 2) * 0.5, from.y) });
    await sleep(50);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const after = await state(page);
  await cdp.detach();
  return { moved: Math.hypot(after.x - before.x, after.z - before.z), frames: after.frames - before.frames };
}

// A click on a settings button (0 the gear, 2 haptics, 3 close) where the game has it.
async function tapButton(page, which) {
  const p = await page.evaluate((w) => {
    // The game's screen is the drawing buffer; the page's pixels are CSS pixels.
    const c = document.getElementById('canvas'), k = c.getBoundingClientRect().width / c.width;
    return { x: Module._cloudacre_button_x(w) * k, y: Module._cloudacre_button_y(w) * k };
  }, which);
  if (p.x < 0) return;
  await page.mouse.click(p.x, p.y);
  await sleep(200);
}

async function main() {
  requireSite(siteDir, ['index.html', 'sw.js', 'manifest.webmanifest']);
  fs.mkdirSync(outDir, { recursive: true });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'cloudacre-install-test-'));
  const server = await serve();
  const base = `http://127.0.0.1:${server.port}`;
  const context = await chromium.launchPersistentContext(path.join(work, 'profile'), browserOptions([], PHONE));
  const problems = [];
  const watch = (page) => {
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error: ${m.text()}`); });
  };
  try {
    const first = buildOf(siteDir);
    const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
    const icons = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`);
    check(manifest.name === 'Cloudacre' && manifest.short_name && manifest.display === 'standalone' &&
          manifest.orientation === 'portrait' && manifest.theme_color && manifest.background_color && manifest.start_url &&
          ['192x192 any', '512x512 any', '512x512 maskable'].every((i) => icons.includes(i)),
          'the manifest names the app, its icons (192 and 512, one maskable), standalone and upright', icons.join(', '));

    // A first visit.
    const page = context.pages()[0] || await context.newPage();
    watch(page);
    site.log.length = 0;
    await page.goto(`${base}/?skipTutorial=1`);
    if (!(await waitReady(page, 'a first visit starts the game'))) return;
    const cdp = await context.newCDPSession(page);
    const installability = await cdp.send('Page.getInstallabilityErrors');
    check(installability.installabilityErrors.length === 0, 'Chromium finds the page installable (Page.getInstallabilityErrors)',
          JSON.stringify(installability.installabilityErrors));
    const appManifest = await cdp.send('Page.getAppManifest');
    check(appManifest.errors.length === 0 && appManifest.url.endsWith('/manifest.webmanifest'),
          'the manifest parses without errors', JSON.stringify(appManifest.errors));
    const kept = await until(page, async (name) => !!navigator.serviceWorker.controller &&
                                   (await caches.keys()).includes(name), first.cache, 60000);
    check(kept, 'the service worker takes the page over and keeps its build', first.cache);
    await sleep(500);
    const byPage = site.log.filter((e) => !e.byWorker), byWorker = site.log.filter((e) => e.byWorker);
    const kinds = new Set(byPage.map((e) => path.extname(e.path) || '.html'));
    check(['.html', '.js', '.wasm', '.data', '.webmanifest', '.png'].every((k) => kinds.has(k)) &&
          sum(byPage) < MAX_FIRST_VISIT_BYTES,
          `a first visit downloads less than ${MAX_FIRST_VISIT_BYTES / 1e6} MB, the manifest and the icon Chromium checks included`,
          `${sum(byPage)} bytes: ${list(byPage)}`);
    console.log(`     the service worker adds ${sum(byWorker)} bytes: ${list(byWorker)}`);
    const cached = await page.evaluate(async (name) => (await (await caches.open(name)).keys())
      .map((r) => new URL(r.url).pathname.replace(/^\//, '')).sort(), first.cache);
    check(JSON.stringify(cached) === JSON.stringify([...first.files].sort()) && first.files.includes('cloudacre.wasm'),
          'the cache holds every file of the build', cached.join(', '));

    // No network: the page and the game come from the cache, and the game plays.
    await server.off(context);
    site.log.length = 0;
    await page.reload();
    if (await waitReady(page, 'with the network off, a reload starts the game', 60000)) {
      const p = await play(page);
      check(p.moved > 0.5 && p.frames > 20, 'with the network off, the game plays (a finger drag steers the cloud)',
            `the cloud flew ${p.moved.toFixed(2)} in ${p.frames} frames`);
    }
    check(site.log.length === 0, 'nothing reached the server while it was off', list(site.log));
    const offlineShot = path.join(outDir, 'install_test_offline.png');
    await page.screenshot({ path: offlineShot, scale: 'css' });
    await server.on(context);

    // A new build is served: the next visit still plays the kept one and fetches the new one
    // into a cache of its own, which replaces the old; the visit after that plays the new build.
    // (Headless Chromium starts that check about a minute late after a start without network:
    // the check the offline start asked for waits that long to fail.)
    const site2 = path.join(work, 'site2');
    fs.cpSync(siteDir, site2, { recursive: true });
    const html = fs.readFileSync(path.join(site2, 'index.html'), 'utf8');
    fs.writeFileSync(path.join(site2, 'index.html'), html.replace('<head>', '<head>\n<meta name="cloudacre-test-build" content="2">'));
    fs.appendFileSync(path.join(site2, 'cloudacre.js'), '\n// another build\n');
    execFileSync(path.join(root, 'scripts', 'stamp-web-site.sh'), [site2]);
    const second = buildOf(site2);
    site.dir = site2;
    const swapped = Date.now();
    await page.reload();
    await waitReady(page, 'the visit after a new build is served starts (the kept build)');
    check(await marker(page) === null, 'that visit plays the build it kept');
    const replaced = await until(page, async (name) => {
      const names = (await caches.keys()).filter((n) => n.startsWith('cloudacre-'));
      return names.length === 1 && names[0] === name;
    }, second.cache, 150000);
    check(replaced && second.build !== first.build, 'the new build replaces the cache (the old one is deleted)',
          `${first.cache} -> ${(await cacheNames(page)).join(', ')} after ${((Date.now() - swapped) / 1000).toFixed(0)} s`);
    site.log.length = 0;
    await page.reload();
    await waitReady(page, 'the next visit starts');
    const fromNetwork = site.log.filter((e) => !e.byWorker && /\.(js|wasm|data)$/.test(e.path));
    check(await marker(page) === '2' && fromNetwork.length === 0, 'the next visit plays the new build, from the cache',
          `marker ${await marker(page)}; the page fetched ${list(fromNetwork) || 'none of the game\'s files'}`);

    // A site caught halfway through being replaced: its sw.js lists a cloudacre.js that is not
    // the one it serves. That build is never kept; the kept one plays on.
    const site3 = path.join(work, 'site3');
    fs.cpSync(site2, site3, { recursive: true });
    fs.writeFileSync(path.join(site3, 'index.html'),
                     fs.readFileSync(path.join(site3, 'index.html'), 'utf8').replace('content="2"', 'content="3"'));
    execFileSync(path.join(root, 'scripts', 'stamp-web-site.sh'), [site3]);
    fs.appendFileSync(path.join(site3, 'cloudacre.js'), '\n// changed after the build was stamped\n');
    const third = buildOf(site3);
    site.dir = site3;
    site.log.length = 0;
    await page.reload();
    await waitReady(page, 'a visit while the site is half replaced starts');
    const tried = await waitFor(() => site.log.some((e) => e.byWorker && e.path === '/cloudacre.js'), 30000);
    await sleep(1500);  // the worker's checks, and its giving up
    const names3 = await cacheNames(page);
    check(tried && JSON.stringify(names3) === JSON.stringify([second.cache]),
          'a build whose files do not match its list is not kept (the kept build stays)',
          `the worker fetched ${tried ? 'the half-replaced build' : 'nothing'}; caches ${names3.join(', ')}; ${third.cache} refused`);
    await page.reload();
    await waitReady(page, 'the next visit starts');
    check(await marker(page) === '2', 'and plays the kept build');
    site.dir = site2;

    await server.off(context);
    await page.reload();
    await waitReady(page, 'the new build starts with the network off', 60000);
    check(await marker(page) === '2', 'offline it is the new build too');
    await server.on(context);

    // One tab plays. A second tab of the game waits, saying so, without starting the game; once
    // the first is closed it starts, from the save the first one left.
    // The tab that plays switches haptics off (the saved game keeps the switch).
    await tapButton(page, 0);
    await tapButton(page, 2);
    await tapButton(page, 3);
    const hapticsOff = await page.evaluate(() => Module._cloudacre_haptics_on() === 0);
    check(hapticsOff, 'the tab that plays switches haptics off');
    const tab2 = await context.newPage();
    watch(tab2);
    await tab2.goto(`${base}/?skipTutorial=1`);
    const waiting = await tab2.waitForFunction(() => window.cloudacreWaiting === true, null, { timeout: 20000 })
      .then(() => true, () => false);
    await sleep(2000);
    const seen = await tab2.evaluate(() => ({
      text: document.getElementById('loading').innerText, shown: getComputedStyle(document.getElementById('loading')).display,
      game: typeof window.Module?._cloudacre_frames, script: !!document.querySelector('script[src$="cloudacre.js"]'),
      ready: window.cloudacreReady === true,
    }));
    check(waiting && seen.shown !== 'none' && seen.text.startsWith(WAITING_TEXT) && !seen.script && seen.game === 'undefined' && !seen.ready,
          `a second tab shows "${WAITING_TEXT}" and does not start the game`, JSON.stringify(seen));
    const f1 = (await state(page)).frames;
    await sleep(1000);
    check((await state(page)).frames > f1, 'the first tab plays on meanwhile');
    const secondTabShot = path.join(outDir, 'install_test_second_tab.png');
    await tab2.screenshot({ path: secondTabShot, scale: 'css' });
    await page.evaluate(() => Module._cloudacre_save());
    const left = await state(page);
    await page.close();
    if (await waitReady(tab2, 'once the first tab is closed, the second starts the game', 60000)) {
      const took = await state(tab2);
      const haptics = await tab2.evaluate(() => Module._cloudacre_haptics_on());
      check(took.money === left.money && took.beds === left.beds && haptics === 0, 'it carries on from the first tab\'s save',
            `first tab left ${left.money} money, ${left.beds} beds, haptics off; second has ${took.money}, ${took.beds}, haptics ${haptics ? 'on' : 'off'}`);
      const p = await play(tab2);
      check(p.moved > 0.5, 'and it plays', `the cloud flew ${p.moved.toFixed(2)} in ${p.frames} frames`);
    }

    // Installed: the DevTools protocol's PWA domain installs the page as an app and opens it in
    // its own window, as a home screen icon does.
    const manifestId = new URL(manifest.id || manifest.start_url, `${base}/`).href;
    const tabCdp = await context.newCDPSession(tab2);
    await tabCdp.send('PWA.install', { manifestId });
    await tab2.close();
    const browserCdp = await context.browser().newBrowserCDPSession();
    const opened = context.waitForEvent('page', { timeout: 30000 });
    await browserCdp.send('PWA.launch', { manifestId });
    const app = await opened;
    watch(app);
    if (await waitReady(app, 'the installed app opens and starts', 60000)) {
      await sleep(1500);
      const view = await app.evaluate(() => ({ w: innerWidth, h: innerHeight, dpr: devicePixelRatio,
        standalone: matchMedia('(display-mode: standalone)').matches }));
      const appShot = path.join(outDir, 'install_test_app.png');
      await app.screenshot({ path: appShot, scale: 'css' });
      check(view.w === VIEWPORT.width && view.h === VIEWPORT.height, 'the app fills the phone screen',
            `${view.w}x${view.h} at ${view.dpr}; display-mode standalone ${view.standalone}; ${appShot}`);
    }
    check(problems.length === 0, 'no page errors or console errors', problems.slice(0, 3).join(' | '));
  } finally {
    await context.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => check(false, 'the install test ran to the end', e.stack || String(e))).finally(finish);

// Browser test of the web build: serves the site on loopback, plays it in headless Chromium on a
// phone-sized touch screen, steers the cloud with a finger, checks the save in localStorage and
// that it survives a reload, and writes a screenshot.
//
//   node web/tests/browser_test.mjs [SITE_DIR] [OUT_DIR]
//     SITE_DIR  the built site (default build-web/site), OUT_DIR where the screenshots go
//     (default: SITE_DIR/..). Chromium is the one on PATH (or $CHROMIUM); none is downloaded.
//
// Prints one line per check and "N passed, M failed"; exits 1 when a check failed.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const siteDir = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));
const outDir = path.resolve(process.argv[3] || path.join(siteDir, '..'));
const SAVE_KEY = 'cloudacre:saveKey';  // WebPreferences keeps every key under "cloudacre:"
const VIEWPORT = { width: 390, height: 844 };  // a phone held upright, in CSS pixels

let passed = 0, failed = 0;
const t0 = Date.now();
function check(ok, what, detail = '') {
  const secs = ((Date.now() - t0) / 1000).toFixed(1);
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} [${secs}s] ${what}${detail ? ': ' + detail : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- a static file server on a free loopback port ---------------------------------------------
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};
function serve(dir) {
  const server = http.createServer((req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, path.normalize(urlPath === '/' ? '/index.html' : urlPath));
    if (!file.startsWith(dir + path.sep)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end('not found'); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- PNG: size and distinct colours (8-bit RGB or RGBA, as Chromium writes them) --------------
function pngStats(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8, w = 0, h = 0, ctype = 0, depth = 0;
  const idat = [];
  while (pos < buf.length) {
    const n = buf.readUInt32BE(pos), kind = buf.toString('latin1', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + n);
    if (kind === 'IHDR') { w = body.readUInt32BE(0); h = body.readUInt32BE(4); depth = body[8]; ctype = body[9]; }
    else if (kind === 'IDAT') idat.push(body);
    pos += 12 + n;
  }
  if (depth !== 8 || (ctype !== 2 && ctype !== 6)) throw new Error(`unexpected PNG format ${depth}/${ctype}`);
  const bpp = ctype === 6 ? 4 : 3, stride = w * bpp, raw = zlib.inflateSync(Buffer.concat(idat));
  let prev = Buffer.alloc(stride);
  const colours = new Set();
  for (let y = 0; y < h; ++y) {
    const f = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let p = 0;
      if (f === 1) p = a; else if (f === 2) p = b; else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
                          p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = (line[i] + p) & 255;
    }
    if (y % 2 === 0)
      for (let x = 0; x < w; x += 2) colours.add((line[x * bpp] << 16) | (line[x * bpp + 1] << 8) | line[x * bpp + 2]);
    prev = line;
  }
  return { width: w, height: h, colours: colours.size };
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim(); } catch {}
  }
  throw new Error('chromium is not on PATH (apt-get install chromium)');
}

// --- the game, seen from the page -------------------------------------------------------------
const game = (page) => page.evaluate(() => ({
  x: Module._cloudacre_cloud_x(), z: Module._cloudacre_cloud_z(), money: Module._cloudacre_money(),
  beds: Module._cloudacre_beds_bought(), frames: Module._cloudacre_frames(),
}));

async function waitReady(page, what) {
  const ok = await page.waitForFunction(() => window.cloudacreReady === true || window.cloudacreError,
                                        null, { timeout: 120000 }).then(() => true, () => false);
  const err = await page.evaluate(() => window.cloudacreError || null);
  return check(ok && !err, what, err || (ok ? '' : 'no first frame within 120 s'));
}

// Drags one finger: down at `from`, along to `to` in `steps`, held for `holdMs`, then lifted.
async function drag(cdp, from, to, steps, holdMs) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await sleep(30);
  }
  // A finger held still on a phone still reports small moves now and then.
  for (let held = 0; held < holdMs; held += 250) {
    await sleep(250);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(to) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function main() {
  if (!fs.existsSync(path.join(siteDir, 'index.html')) || !fs.existsSync(path.join(siteDir, 'cloudacre.wasm'))) {
    console.log(`FAIL no web build in ${siteDir} (run scripts/build-web.sh)`);
    console.log('0 passed, 1 failed');
    process.exit(1);
  }
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const isRoot = process.getuid?.() === 0;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: !isRoot,  // Chromium will not start as root inside its sandbox
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const problems = [];
  try {
    const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error: ${m.text()}`); });

    await page.goto(`${base}/index.html?skipTutorial=1`);
    if (!(await waitReady(page, 'the game starts and draws its first frame'))) return;

    // The page: a full-screen canvas that cannot scroll or zoom.
    const layout = await page.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      const meta = document.querySelector('meta[name=viewport]').content;
      return { cw: c.width, ch: c.height, rw: r.width, rh: r.height, iw: innerWidth, ih: innerHeight,
               dpr: devicePixelRatio, touchAction: getComputedStyle(c).touchAction,
               bodyTouch: getComputedStyle(document.body).touchAction, meta,
               loading: getComputedStyle(document.getElementById('loading')).display };
    });
    check(layout.rw === layout.iw && layout.rh === layout.ih, 'the canvas fills the phone screen',
          `${layout.rw}x${layout.rh} of ${layout.iw}x${layout.ih}`);
    check(Math.abs(layout.cw - layout.rw * layout.dpr) <= 1 && Math.abs(layout.ch - layout.rh * layout.dpr) <= 1,
          'the drawing buffer matches the screen pixels', `${layout.cw}x${layout.ch}`);
    check(layout.touchAction === 'none' && layout.bodyTouch === 'none' && /user-scalable=no/.test(layout.meta),
          'the page blocks browser gestures (touch-action none, no user zoom)');
    check(layout.loading === 'none', 'the loading text is gone once the game runs');

    // Steer: a finger drags upwards from the lower middle of the screen and holds.
    const touches = await page.evaluate(() => {
      window.touchCounts = { touchstart: 0, touchmove: 0, touchend: 0, prevented: 0 };
      const c = document.getElementById('canvas');
      for (const t of ['touchstart', 'touchmove', 'touchend'])
        c.addEventListener(t, (e) => { ++window.touchCounts[t]; }, { passive: true });
      // Seen after the game's own listener, which should have claimed the move.
      document.addEventListener('touchmove', (e) => { if (e.defaultPrevented) ++window.touchCounts.prevented; });
      return true;
    });
    const before = await game(page);
    await sleep(500);
    const still = await game(page);
    check(Math.hypot(still.x - before.x, still.z - before.z) < 0.01, 'the cloud stays put while nobody steers',
          `moved ${Math.hypot(still.x - before.x, still.z - before.z).toFixed(3)}`);
    const cdp = await page.context().newCDPSession(page);
    const from = { x: VIEWPORT.width / 2, y: VIEWPORT.height * 0.7 };
    await drag(cdp, from, { x: from.x, y: from.y - 90 }, 10, 1500);
    const after = await game(page);
    const counts = await page.evaluate(() => window.touchCounts);
    check(touches && counts.touchstart === 1 && counts.touchmove >= 10 && counts.touchend === 1,
          'the canvas receives touchstart, touchmove and touchend', JSON.stringify(counts));
    check(counts.prevented >= 10, 'the page claims the finger moves (no scrolling)', `${counts.prevented} prevented`);
    const moved = Math.hypot(after.x - before.x, after.z - before.z);
    check(moved > 1, 'dragging a finger steers the cloud',
          `(${before.x.toFixed(2)}, ${before.z.toFixed(2)}) -> (${after.x.toFixed(2)}, ${after.z.toFixed(2)}), ${moved.toFixed(2)} units`);
    await sleep(400);
    const stopped = await game(page);
    await sleep(400);
    const stopped2 = await game(page);
    check(Math.hypot(stopped2.x - stopped.x, stopped2.z - stopped.z) < 0.05, 'the cloud stops once the finger is lifted',
          `still moving ${Math.hypot(stopped2.x - stopped.x, stopped2.z - stopped.z).toFixed(3)} units in 0.4 s`);
    const scroll = await page.evaluate(() => ({ x: scrollX, y: scrollY, zoom: visualViewport ? visualViewport.scale : 1 }));
    check(scroll.x === 0 && scroll.y === 0 && scroll.zoom === 1, 'the page neither scrolled nor zoomed', JSON.stringify(scroll));

    // The game saves every few seconds: a save appears in localStorage.
    const saved = await page.waitForFunction((k) => localStorage.getItem(k), SAVE_KEY, { timeout: 30000 })
      .then((h) => h.jsonValue(), () => null);
    check(typeof saved === 'string' && /^[A-Za-z0-9+/]+={0,2}$/.test(saved) && saved.length > 40,
          `a save appears in localStorage under ${SAVE_KEY}`, saved ? `${saved.length} Base64 characters` : 'none within 30 s');
    const tutorial = await page.evaluate(() => localStorage.getItem('cloudacre:Tutorial'));
    check(tutorial === '1', '?skipTutorial=1 marks the tutorial done', `cloudacre:Tutorial=${tutorial}`);

    // Screenshot of the running game (the canvas composited into the page).
    const shot1 = path.join(outDir, 'browser_test_play.png');
    await page.screenshot({ path: shot1 });
    const s1 = pngStats(fs.readFileSync(shot1));
    check(s1.width === VIEWPORT.width && s1.height === VIEWPORT.height && s1.colours > 200,
          'the screenshot shows a drawn farm, not one flat colour', `${shot1}: ${s1.width}x${s1.height}, ${s1.colours} colours`);

    // Reload: the save survives and the game starts from it.
    const ok = await page.evaluate(() => Module._cloudacre_save());
    const kept = await page.evaluate((k) => localStorage.getItem(k), SAVE_KEY);
    const beforeReload = await game(page);
    await page.reload();
    if (!(await waitReady(page, 'the game starts again after a reload'))) return;
    const afterReload = await game(page);
    const reloadedSave = await page.evaluate((k) => localStorage.getItem(k), SAVE_KEY);
    check(ok === 1 && typeof kept === 'string' && reloadedSave !== null, 'the save is still in localStorage after the reload',
          reloadedSave ? `${reloadedSave.length} characters` : 'gone');
    check(afterReload.money === beforeReload.money && afterReload.beds === beforeReload.beds,
          'the reloaded game carries on from the save (money and beds bought)',
          `before ${beforeReload.money} money, ${beforeReload.beds} beds; after ${afterReload.money} money, ${afterReload.beds} beds`);
    await sleep(1000);
    const shot2 = path.join(outDir, 'browser_test_reloaded.png');
    await page.screenshot({ path: shot2 });
    const s2 = pngStats(fs.readFileSync(shot2));
    check(s2.colours > 200, 'the reloaded game draws the farm', `${shot2}: ${s2.colours} colours`);
    check(problems.length === 0, 'no page errors or console errors', problems.slice(0, 3).join(' | '));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => check(false, 'the browser test ran to the end', e.stack || String(e))).finally(() => {
  console.log(`${passed} passed, ${failed} failed (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
});

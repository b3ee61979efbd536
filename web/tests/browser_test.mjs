// Browser test of the web build: serves the site on loopback, loads it in headless Chromium on a
// phone (390x844 CSS pixels at a pixel ratio of 3, touch) and checks what a first visit costs (the
// download, the time to the first frame, the drawing buffer), then plays it on a phone-sized touch
// screen, steers the cloud with a finger, checks the save in localStorage and that it survives a
// reload, and writes screenshots. It also counts the page's navigator.vibrate calls (a bed
// purchase, a watering series, none with haptics switched off), sees the page's audio wait for the
// first touch, and works the settings panel with taps.
//
//   node web/tests/browser_test.mjs [SITE_DIR] [OUT_DIR]
//     SITE_DIR  the built site (default build-web/site), OUT_DIR where the screenshots go
//     (default: SITE_DIR/..). Chromium is the one on PATH (or $CHROMIUM); none is downloaded.
//
// Prints one line per check and "N passed, M failed"; exits 1 when a check failed.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { PHONE, VIEWPORT, check, finish, launchBrowser, requireSite, serve } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const siteDir = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));
const outDir = path.resolve(process.argv[3] || path.join(siteDir, '..'));
const SAVE_KEY = 'cloudacre:saveKey';  // WebPreferences keeps every key under "cloudacre:"
// A first visit: at most this much to download (html, js, wasm and data, uncompressed), and the
// first frame drawn this soon after navigation starts.
const MAX_DOWNLOAD_BYTES = 1000000;
const MAX_FIRST_FRAME_MS = 1500;
const MAX_PIXEL_RATIO = 2;  // the page's drawing buffer has at most 2 pixels per CSS pixel

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const sent = [];  // { path, bytes } per file the server sent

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

// A first visit on the phone: a fresh browser context (nothing cached) loads the page. Returns
// what was downloaded, when the first frame was drawn (the page notes performance.now(), counted
// from the start of navigation, once the game has drawn its first frame), the drawing buffer,
// and any message of the text renderer (a missing font or glyph).
async function firstVisit(browser, base) {
  // (Without the service worker, whose downloads after the first frame install_test.mjs counts.)
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  const textMessages = [];
  page.on('console', (m) => { if (/^text: /.test(m.text())) textMessages.push(m.text()); });
  sent.length = 0;
  await page.goto(`${base}/index.html?skipTutorial=1`);
  const ready = await page.waitForFunction(() => window.cloudacreReady === true || window.cloudacreError,
                                           null, { timeout: 120000 }).then(() => true, () => false);
  const seen = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { error: window.cloudacreError || null, firstFrameMs: window.cloudacreFirstFrameMs,
             cw: c.width, ch: c.height, rw: r.width, rh: r.height, dpr: devicePixelRatio };
  });
  const files = sent.splice(0);
  return { context, page, ready: ready && !seen.error, ...seen, files, textMessages };
}

// The same wait, without a user gesture.
async function waitReadyUntouched(cdp, what) {
  const end = Date.now() + 120000;
  let state = null;
  while (Date.now() < end) {
    const r = await cdp.send('Runtime.evaluate', {
      expression: 'window.cloudacreError ? String(window.cloudacreError) : (window.cloudacreReady === true ? "ready" : "")',
      returnByValue: true, userGesture: false,
    });
    state = r.result.value;
    if (state) break;
    await sleep(100);
  }
  return check(state === 'ready', what, state === 'ready' ? '' : state || 'no first frame within 120 s');
}

// One finger on the screen, through the DevTools protocol: real touchstart/touchmove/touchend
// events on the canvas, as a phone sends them.
function finger(cdp) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  return {
    down: (p) => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(p) }),
    move: (p) => cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) }),
    up: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  };
}

// Presses at `from`, slides to `to` in `steps` moves, then holds there (a held finger still
// reports small moves) until `until(state)` holds or `timeoutMs` passes, and lifts. Returns the
// game state when the finger was lifted and whether `until` was met.
async function steer(page, cdp, from, to, steps, until, timeoutMs) {
  const f = finger(cdp);
  await f.down(from);
  for (let i = 1; i <= steps; ++i) {
    await f.move({ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps });
    await sleep(20);
  }
  const end = Date.now() + timeoutMs;
  let state = await game(page), met = until(state);
  for (let i = 0; !met && Date.now() < end; ++i) {
    await sleep(25);
    if (i % 4 === 3) await f.move({ x: to.x + (i % 8 === 3 ? 0.5 : 0), y: to.y });
    state = await game(page);
    met = until(state);
  }
  await f.up();
  return { state, met };
}

const dist = (a, b) => Math.hypot(a.x - b.x, a.z - b.z);

// The navigator.vibrate calls since the list was last emptied.
const vibrations = (page) => page.evaluate(() => window.vibrateCalls.slice());

// A settings button's centre in CSS pixels (0 the gear, 1 sound, 2 haptics, 3 close), or null
// while it is not shown.
async function buttonAt(page, which) {
  const p = await page.evaluate((w) => ({ x: Module._cloudacre_button_x(w), y: Module._cloudacre_button_y(w),
                                          dpr: devicePixelRatio }), which);
  return p.x < 0 ? null : { x: p.x / p.dpr, y: p.y / p.dpr };
}

// A finger taps the screen: down, a moment, up.
async function tap(cdp, p) {
  if (!p) return;
  const f = finger(cdp);
  await f.down(p);
  await sleep(80);
  await f.up();
  await sleep(150);
}

// Steers the cloud in small nudges until it is within `near` of the target (world x, z).
async function flyTo(page, cdp, target, near) {
  const from = { x: VIEWPORT.width / 2, y: VIEWPORT.height * 0.7 };
  for (let attempt = 0; attempt < 4; ++attempt) {
    const here = await game(page);
    const len = dist(target, here);
    if (len < near) return true;
    const dir = { x: (target.x - here.x) / len, z: (target.z - here.z) / len };
    let closest = Infinity;
    await steer(page, cdp, from, { x: from.x + dir.x * NUDGE, y: from.y - dir.z * NUDGE }, 6, (s) => {
      const d = dist(s, target);
      closest = Math.min(closest, d);
      return d < near || d > closest + 0.2;
    }, 15000);
    await sleep(300);
  }
  return dist(target, await game(page)) < near;
}
const at = (s) => `(${s.x.toFixed(2)}, ${s.z.toFixed(2)})`;

// The garden beds the game has built from its level file, with what is left to pay for each one
// on sale (-1: bought, or in a field not open yet).
const beds = (page) => page.evaluate(() => Array.from({ length: Module._cloudacre_bed_count() }, (_, i) => ({
  i, x: Module._cloudacre_bed_x(i), z: Module._cloudacre_bed_z(i), price: Module._cloudacre_bed_price(i),
})));

// A finger drag of this many CSS pixels tilts the joystick about a quarter (full tilt is 160
// screen pixels): the cloud flies slowly enough to stop over a bed despite the lag between a
// touch and the frame that sees it.
const NUDGE = 40;

async function main() {
  requireSite(siteDir);
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(siteDir, { onSend: (file) => sent.push(file) });
  const base = `http://127.0.0.1:${server.address().port}`;
  // As on a phone: audio may start only after the page has been touched.
  const browser = await launchBrowser(['--autoplay-policy=document-user-activation-required']);
  const problems = [];
  try {
    // A first visit on the phone. Timing on a shared machine is noisy: a slow first frame gets
    // two more cold visits, and the fastest counts.
    const visits = [await firstVisit(browser, base)];
    const v = visits[0];
    if (!check(v.ready, 'the page starts on a phone (pixel ratio 3)', v.error || '')) return;
    const total = v.files.reduce((n, f) => n + f.bytes, 0);
    const byFile = v.files.map((f) => `${f.path.replace(/^\//, '')} ${f.bytes}`).join(', ');
    const kinds = new Set(v.files.map((f) => path.extname(f.path)));
    check(['.html', '.js', '.wasm', '.data'].every((k) => kinds.has(k)) && total < MAX_DOWNLOAD_BYTES,
          `a first visit downloads less than ${MAX_DOWNLOAD_BYTES / 1e6} MB`, `${total} bytes: ${byFile}`);
    const shot0 = path.join(outDir, 'browser_test_phone.png');
    await sleep(1500);
    await v.page.screenshot({ path: shot0 });
    const s0 = pngStats(fs.readFileSync(shot0));
    check(s0.width === VIEWPORT.width * 3 && s0.colours > 200, 'the phone screenshot shows a drawn farm',
          `${shot0}: ${s0.width}x${s0.height}, ${s0.colours} colours`);
    await v.context.close();
    while (visits.length < 3 && !(Math.min(...visits.map((x) => x.firstFrameMs)) <= MAX_FIRST_FRAME_MS)) {
      const again = await firstVisit(browser, base);
      await again.context.close();
      visits.push(again);
    }
    const firstFrame = Math.min(...visits.map((x) => (x.ready ? x.firstFrameMs : Infinity)));
    check(firstFrame <= MAX_FIRST_FRAME_MS, `the first frame is drawn within ${MAX_FIRST_FRAME_MS / 1000} s of navigation`,
          `${visits.map((x) => (typeof x.firstFrameMs === 'number' ? x.firstFrameMs.toFixed(0) + ' ms' : 'none')).join(', ')}`);
    const ratio = Math.min(v.dpr, MAX_PIXEL_RATIO);
    check(v.dpr === 3 && Math.abs(v.cw - v.rw * ratio) <= 1 && Math.abs(v.ch - v.rh * ratio) <= 1 &&
          v.rw === VIEWPORT.width && v.rh === VIEWPORT.height,
          `the drawing buffer is capped at ${MAX_PIXEL_RATIO} pixels per CSS pixel, the canvas filling the screen`,
          `buffer ${v.cw}x${v.ch} for ${v.rw}x${v.rh} CSS pixels at ratio ${v.dpr}`);
    const textMessages = visits.flatMap((x) => x.textMessages);
    check(textMessages.length === 0, 'the fonts load and every text has its glyphs', textMessages.slice(0, 3).join(' | '));

    const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    // Every navigator.vibrate call of the page is kept (headless Chromium has no motor to run).
    await context.addInitScript(() => {
      window.vibrateCalls = [];
      Object.defineProperty(navigator, 'vibrate', {
        configurable: true, value: (pattern) => { window.vibrateCalls.push(pattern); return true; },
      });
    });
    const page = await context.newPage();
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
      else if (/^text: /.test(m.text())) problems.push(`text renderer: ${m.text()}`);
    });

    // Playwright runs its page.evaluate calls as user gestures, which would let the page start its
    // audio untouched: until the game runs, it is watched through the DevTools protocol instead.
    const cdp = await page.context().newCDPSession(page);
    await page.goto(`${base}/index.html?skipTutorial=1`);
    if (!(await waitReadyUntouched(cdp, 'the game starts and draws its first frame'))) return;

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

    // Steer: a finger presses in the lower middle of the screen and drags a little towards the
    // nearest bed on sale; once the cloud is over it, the finger lifts.
    await page.evaluate(() => {
      window.touchCounts = { touchstart: 0, touchmove: 0, touchend: 0, prevented: 0 };
      const c = document.getElementById('canvas');
      for (const t of ['touchstart', 'touchmove', 'touchend'])
        c.addEventListener(t, () => { ++window.touchCounts[t]; }, { passive: true });
      // Runs after the page's and the game's listeners: was the move claimed?
      document.addEventListener('touchmove', (e) => { if (e.defaultPrevented) ++window.touchCounts.prevented; });
    });
    const firstSave = await page.evaluate((k) => localStorage.getItem(k), SAVE_KEY);
    check(await page.evaluate(() => Module._cloudacre_audio_state()) === 1, 'the page\'s audio waits for the first touch',
          `audio state ${await page.evaluate(() => Module._cloudacre_audio_state())}`);
    await page.evaluate(() => { window.vibrateCalls = []; });
    const start = await game(page);
    await sleep(500);
    const still = await game(page);
    check(dist(still, start) < 0.01, 'the cloud stays put while nobody steers', `moved ${dist(still, start).toFixed(3)}`);
    const from = { x: VIEWPORT.width / 2, y: VIEWPORT.height * 0.7 };
    const allBeds = await beds(page);
    const onSale = allBeds.filter((b) => b.price >= 0 && b.price <= start.money);
    check(allBeds.length > 0 && onSale.length > 0, 'the farm has garden beds on sale that the starting money buys',
          `${allBeds.length} beds, ${onSale.length} affordable with ${start.money}`);
    if (onSale.length === 0) return;
    const bed = onSale.reduce((best, b) => (dist(b, start) < dist(best, start) ? b : best));
    // Screen right is world +x, screen up is world +z.
    const len = dist(bed, start), dir = { x: (bed.x - start.x) / len, z: (bed.z - start.z) / len };
    let closest = Infinity;
    const go = await steer(page, cdp, from, { x: from.x + dir.x * NUDGE, y: from.y - dir.z * NUDGE }, 6, (s) => {
      const d = dist(s, bed);
      closest = Math.min(closest, d);
      return d < 0.3 || d > closest + 0.2;  // there, or flying past it
    }, 15000);
    const counts = await page.evaluate(() => window.touchCounts);
    check(counts.touchstart === 1 && counts.touchmove >= 6 && counts.touchend === 1,
          'the canvas receives touchstart, touchmove and touchend', JSON.stringify(counts));
    check(counts.prevented === counts.touchmove, 'the page claims every finger move (no scrolling)',
          `${counts.prevented} of ${counts.touchmove} prevented`);
    check(await page.evaluate(() => Module._cloudacre_audio_state()) === 2, 'the first touch starts the page\'s audio');
    check(go.met && dist(go.state, start) > 0.5 * len, 'dragging a finger steers the cloud towards it',
          `${at(start)} -> ${at(go.state)}, heading for the bed at ${at(bed)}`);
    await sleep(300);
    const halt = await game(page);
    await sleep(400);
    const halt2 = await game(page);
    check(dist(halt2, halt) < 0.05, 'the cloud stops once the finger is lifted',
          `still moving ${dist(halt2, halt).toFixed(3)} units in 0.4 s`);
    // Its trigger is 1.5 wide and the cloud's contact box 0.5: within 0.7 of the centre it touches.
    check(dist(halt2, bed) < 0.7, 'the cloud rests over the nearest garden bed on sale', `at ${at(halt2)}, bed at ${at(bed)}`);
    const scroll = await page.evaluate(() => ({ x: scrollX, y: scrollY, zoom: visualViewport ? visualViewport.scale : 1 }));
    check(scroll.x === 0 && scroll.y === 0 && scroll.zoom === 1, 'the page neither scrolled nor zoomed', JSON.stringify(scroll));

    // Hovering over the bed buys it: its price leaves the purse, and the purchase is saved.
    const bought = await page.waitForFunction(() => Module._cloudacre_beds_bought() >= 1, null, { timeout: 30000 })
      .then(() => true, () => false);
    const afterBuy = await game(page);
    check(bought && afterBuy.beds === 1 && afterBuy.money === start.money - bed.price,
          'the cloud parked over the bed buys it', `${afterBuy.beds} beds, money ${start.money} -> ${afterBuy.money}`);
    const saved = await page.waitForFunction(([k, old]) => {
      const v = localStorage.getItem(k);
      return v !== null && v !== old ? v : null;
    }, [SAVE_KEY, firstSave], { timeout: 30000 }).then((h) => h.jsonValue(), () => null);
    check(typeof saved === 'string' && /^s:[A-Za-z0-9+/]+={0,2}$/.test(saved) && saved.length > 40,
          `a new save appears in localStorage under ${SAVE_KEY}`,
          saved ? `${saved.length - 2} Base64 characters${firstSave ? ', replacing the one at the start' : ''}` : 'none within 30 s');
    const tutorial = await page.evaluate(() => localStorage.getItem('cloudacre:Tutorial'));
    check(tutorial === 'i:1', '?skipTutorial=1 marks the tutorial done', `cloudacre:Tutorial=${tutorial}`);
    // The purchase was felt: one short light pulse (the cloud has no water yet, so no rain followed).
    const purchaseCalls = await vibrations(page);
    check(JSON.stringify(purchaseCalls) === JSON.stringify([15]), 'a bed purchase calls navigator.vibrate once, 15 ms',
          JSON.stringify(purchaseCalls));

    // A watering series: fill the cloud at the flask, then fly back over the bought bed. The rain
    // plays five medium pulses 0.15 s apart.
    const flask = await page.evaluate(() => ({ x: Module._cloudacre_flask_x(), z: Module._cloudacre_flask_z() }));
    const atFlask = await flyTo(page, cdp, flask, 1.0);
    const filled = await page.waitForFunction(() => Module._cloudacre_cloud_water() >= 2, null, { timeout: 15000 })
      .then(() => true, () => false);
    check(atFlask && filled, 'the cloud fills with water at the flask',
          `${await page.evaluate(() => Module._cloudacre_cloud_water().toFixed(2))} water`);
    await page.evaluate(() => { window.vibrateCalls = []; });
    const overBed = await flyTo(page, cdp, bed, 0.6);
    await sleep(1500);
    const seriesCalls = await vibrations(page);
    const mediums = seriesCalls.filter((p) => p === 35).length;
    check(overBed && mediums >= 5 && seriesCalls.every((p) => p === 35),
          'raining on the bed calls navigator.vibrate five times, 35 ms each', JSON.stringify(seriesCalls));

    // The settings panel, by taps: the gear opens it; the haptics switch goes off (stopping any
    // pulse with navigator.vibrate(0)), the sound switch goes off; the close button closes it.
    await page.evaluate(() => { window.vibrateCalls = []; });
    const gearAt = await buttonAt(page, 0);
    check(gearAt !== null && gearAt.x < VIEWPORT.width * 0.2 && gearAt.y < VIEWPORT.height * 0.15,
          'the gear button sits at the top left of the game screen', JSON.stringify(gearAt));
    await tap(cdp, gearAt);
    check(await page.evaluate(() => Module._cloudacre_settings_open()) === 1, 'a tap on the gear opens the settings panel');
    await tap(cdp, await buttonAt(page, 2));
    await tap(cdp, await buttonAt(page, 1));
    const switched = await page.evaluate(() => ({ haptics: Module._cloudacre_haptics_on(), sound: Module._cloudacre_sound_on(),
      muted: Module._cloudacre_audio_muted(), stored: localStorage.getItem('cloudacre:game.sound.state') }));
    check(switched.haptics === 0 && JSON.stringify(await vibrations(page)) === '[0]',
          'the haptics switch turns haptics off and stops them with navigator.vibrate(0)', JSON.stringify(await vibrations(page)));
    check(switched.sound === 0 && switched.muted === 1 && switched.stored === 'i:0',
          'the sound switch mutes the game and is stored', JSON.stringify(switched));
    const shotPanel = path.join(outDir, 'browser_test_settings.png');
    await page.screenshot({ path: shotPanel });
    await tap(cdp, await buttonAt(page, 3));
    check(await page.evaluate(() => Module._cloudacre_settings_open()) === 0, 'the close button closes the panel');
    // A mouse works where it points too, at this pixel ratio (the page's buffer is smaller than
    // the screen's pixels): a click on the gear opens the panel, one on the X closes it.
    const gearAgain = await buttonAt(page, 0);
    await page.mouse.click(gearAgain.x, gearAgain.y);
    await sleep(300);
    check(await page.evaluate(() => Module._cloudacre_settings_open()) === 1, 'a mouse click on the gear opens the settings panel',
          JSON.stringify(gearAgain));
    const closeAt = await buttonAt(page, 3);
    await page.mouse.click(closeAt.x, closeAt.y);
    await sleep(300);
    check(await page.evaluate(() => Module._cloudacre_settings_open()) === 0, 'a mouse click on the X closes it');

    // With haptics off, buying a bed (and the rain that follows) calls navigator.vibrate not once.
    // The money left (the first bed's change, the first hire's price) buys no second bed: a fresh
    // farm whose haptics are switched off first buys its first one.
    {
      const other = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
      await other.addInitScript(() => {
        window.vibrateCalls = [];
        Object.defineProperty(navigator, 'vibrate', {
          configurable: true, value: (pattern) => { window.vibrateCalls.push(pattern); return true; },
        });
      });
      const quiet = await other.newPage();
      const quietCdp = await other.newCDPSession(quiet);
      await quiet.goto(`${base}/index.html?skipTutorial=1`);
      if (await waitReady(quiet, 'a second farm starts, to buy with haptics off')) {
        for (const which of [0, 2, 3]) await tap(quietCdp, await buttonAt(quiet, which));  // gear, haptics off, close
        await quiet.evaluate(() => { window.vibrateCalls = []; });
        const here = await game(quiet);
        const next = (await beds(quiet)).filter((b) => b.price >= 0 && b.price <= here.money)
          .reduce((best, b) => (!best || dist(b, here) < dist(best, here) ? b : best), null);
        if (check(next !== null && (await quiet.evaluate(() => Module._cloudacre_haptics_on())) === 0,
                  'with haptics switched off a bed is on sale for the money', `${here.money} money`)) {
          await flyTo(quiet, quietCdp, next, 0.6);
          const boughtNext = await quiet.waitForFunction(() => Module._cloudacre_beds_bought() >= 1, null,
                                                         { timeout: 30000 }).then(() => true, () => false);
          await sleep(1000);
          check(boughtNext && (await vibrations(quiet)).length === 0, 'with haptics off a purchase calls navigator.vibrate not once',
                JSON.stringify(await vibrations(quiet)));
        }
      }
      await other.close();
    }

    // Left on the screen is left in the world (-x): a mirrored mapping would fly the other way.
    const beforeLeft = await game(page);
    const left = await steer(page, cdp, from, { x: from.x - 90, y: from.y }, 8, (s) => s.x <= beforeLeft.x - 2, 10000);
    check(left.met && Math.abs(left.state.z - beforeLeft.z) < 0.5, 'dragging a finger left steers the cloud left',
          `${at(beforeLeft)} -> ${at(left.state)}`);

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
    check(ok === 1 && typeof kept === 'string' && reloadedSave !== null && reloadedSave.startsWith('s:'),
          'the save is still in localStorage after the reload', reloadedSave ? `${reloadedSave.length} characters` : 'gone');
    const remembered = await page.evaluate(() => ({ haptics: Module._cloudacre_haptics_on(), sound: Module._cloudacre_sound_on() }));
    check(remembered.haptics === 0 && remembered.sound === 0, 'the reloaded game keeps haptics and sound off',
          JSON.stringify(remembered));
    check(afterReload.money === beforeReload.money && afterReload.beds === beforeReload.beds && afterReload.beds >= 1,
          'the reloaded game carries on from the save (money and beds bought)',
          `before ${beforeReload.money} money, ${beforeReload.beds} beds; after ${afterReload.money} money, ${afterReload.beds} beds`);
    await sleep(1000);
    const shot2 = path.join(outDir, 'browser_test_reloaded.png');
    await page.screenshot({ path: shot2 });
    const s2 = pngStats(fs.readFileSync(shot2));
    check(s2.colours > 200, 'the reloaded game draws the farm', `${shot2}: ${s2.colours} colours`);
    check(await page.evaluate(() => Module._cloudacre_tutorial_done()) === 1, '?skipTutorial=1 starts past the tutorial');

    // A new player: the page without options on a fresh site starts in the first-run tutorial.
    await page.evaluate(() => localStorage.clear());
    await page.goto(`${base}/index.html`);
    if (!(await waitReady(page, 'a fresh page starts'))) return;
    await sleep(1500);
    const fresh = await page.evaluate(() => ({ done: Module._cloudacre_tutorial_done(), money: Module._cloudacre_money(),
                                               stored: localStorage.getItem('cloudacre:Tutorial') }));
    check(fresh.done === 0 && fresh.stored === null && fresh.money === 25,
          'a new player starts in the tutorial by default', JSON.stringify(fresh));
    const shot3 = path.join(outDir, 'browser_test_tutorial.png');
    await page.screenshot({ path: shot3 });
    check(pngStats(fs.readFileSync(shot3)).colours > 200, 'the tutorial page draws the farm and its arrow', shot3);
    check(problems.length === 0, 'no page errors or console errors', problems.slice(0, 3).join(' | '));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => check(false, 'the browser test ran to the end', e.stack || String(e))).finally(finish);

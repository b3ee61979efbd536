// Page timing of the web build: loads the site in headless Chromium (software WebGL) on a phone
// viewport at one or more device pixel ratios and prints, per ratio, the download size, the time
// from navigation to the first drawn frame, the drawing buffer size and the frame times while the
// built-in player plays (medians over the runs). A measuring tool, not a test: it checks nothing.
//
//   node web/tests/page_timing.mjs [SITE_DIR ...] [--dpr 1,2,3] [--runs 5] [--seconds 6]
//
// With two or more site folders (builds of two commits), they take turns run by run in the same
// browser, and each after the first is also given as frames per second against the first's.
//
// Frame time is the time between the starts of two animation-frame callbacks that ran the game
// (what a player sees); "cpu" is the time spent inside such a callback (the game's code and the
// WebGL calls it issues, without the software rasterizer's work in the GPU process); its lower
// quartile is the least disturbed by other work on the machine.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { VIEWPORT, launchBrowser, serve, takeOption } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const opt = (name, dflt) => takeOption(args, name, dflt);
const dprs = opt('--dpr', '1,2,3').split(',').map(Number);
const runs = Number(opt('--runs', '5'));
const seconds = Number(opt('--seconds', '6'));
const siteDirs = (args.length ? args : [path.join(here, '..', '..', 'build-web', 'site')]).map((d) => path.resolve(d));

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length === 0 ? NaN : s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length === 0 ? NaN : s[Math.min(s.length - 1, Math.floor(q * s.length))];
};

let served = 0;  // bytes the server has sent
// Cross-origin isolated, so that performance.now() counts in microseconds, not 0.1 ms.
const ISOLATED = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };
const serveSite = (dir) => serve(dir, { headers: ISOLATED, onSend: (file) => { served += file.bytes; } });

// Installed before the page's own scripts: times every animation-frame callback in which the game
// ran (the page skips display frames that come sooner than its 60 a second), and notes when the
// first one after which the game said it runs had finished.
function timeFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  // (Before the wasm is ready its exports exist but cannot be called yet.)
  const count = () => { try { return Module._cloudacre_frames(); } catch { return 0; } };
  window.__frames = [];
  window.requestAnimationFrame = (cb) => raf((t) => {
    const before = count();
    const start = performance.now();
    cb(t);
    const end = performance.now();
    if (count() !== before) window.__frames.push([start, end]);
    if (window.cloudacreReady && window.__readyAt === undefined) window.__readyAt = end;
  });
}

async function measure(browser, base, dpr) {
  // (Without the service worker: its downloads after the first frame are measured by install_test.mjs.)
  const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: dpr, isMobile: true, hasTouch: true,
                                             serviceWorkers: 'block' });
  const page = await context.newPage();
  const servedBefore = served;
  await page.addInitScript(timeFrames);
  await page.goto(`${base}/index.html?autopilot=1`);
  await page.waitForFunction(() => window.cloudacreReady === true || window.cloudacreError, null, { timeout: 120000 });
  const first = await page.evaluate(() => ({
    readyAt: window.__readyAt, flag: window.cloudacreFirstFrameMs, isolated: window.crossOriginIsolated,
    loaded: Math.max(...performance.getEntriesByType('resource').map((e) => e.responseEnd)),
    buffer: `${document.getElementById('canvas').width}x${document.getElementById('canvas').height}`,
  }));
  await page.waitForTimeout(1500);  // past the start-up frames
  const bytes = served - servedBefore;
  const from = await page.evaluate(() => window.__frames.length);
  await page.waitForTimeout(seconds * 1000);
  const frames = await page.evaluate((n) => window.__frames.slice(n), from);
  await context.close();
  const intervals = [];
  for (let i = 1; i < frames.length; ++i) intervals.push(frames[i][0] - frames[i - 1][0]);
  return {
    bytes, buffer: first.buffer, firstFrame: first.flag ?? first.readyAt, loaded: first.loaded, isolated: first.isolated,
    frame: median(intervals), frame90: quantile(intervals, 0.9), cpu: median(frames.map(([s, e]) => e - s)),
    cpu25: quantile(frames.map(([s, e]) => e - s), 0.25),
  };
}

const servers = [];
for (const dir of siteDirs) servers.push(await serveSite(dir));
const bases = servers.map((s) => `http://127.0.0.1:${s.address().port}`);
const browser = await launchBrowser();
try {
  for (const dpr of dprs) {
    const all = siteDirs.map(() => []);
    for (let r = 0; r < runs; ++r)
      for (let i = 0; i < siteDirs.length; ++i) all[i].push(await measure(browser, bases[i], dpr));
    all.forEach((rs, i) => {
      const m = (k) => median(rs.map((x) => x[k])).toFixed(1);
      const fps = 1000 / median(rs.map((x) => x.frame));
      const vs = i === 0 ? '' : `, ${(fps / (1000 / median(all[0].map((x) => x.frame)))).toFixed(2)}x the first's frames per second`;
      console.log(`${siteDirs.length > 1 ? siteDirs[i] + ' ' : ''}dpr ${dpr}: buffer ${rs[0].buffer}, ${rs[0].bytes} bytes, downloaded at ${m('loaded')} ms, ` +
                  `first frame ${m('firstFrame')} ms ` +
                  `[${rs.map((x) => x.firstFrame.toFixed(0)).join(' ')}], frame ${m('frame')} ms ` +
                  `[${rs.map((x) => x.frame.toFixed(1)).join(' ')}] (p90 ${m('frame90')}, ${fps.toFixed(1)} per second), cpu ${median(rs.map((x) => x.cpu)).toFixed(3)} ms (p25 ${median(rs.map((x) => x.cpu25)).toFixed(3)})` +
                  (rs[0].isolated ? '' : ' (timer 0.1 ms)') + vs);
    });
  }
} finally {
  await browser.close();
  for (const s of servers) s.close();
}

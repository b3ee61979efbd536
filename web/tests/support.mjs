// What the page's browser scripts share: the phone they play on, the browser they start, the
// checks they print, and the site served from its folder (over loopback, or routed inside the
// browser itself).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const VIEWPORT = { width: 390, height: 844 };  // a phone held upright, in CSS pixels
export const PHONE = { viewport: VIEWPORT, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
export function contentType(file) {
  return TYPES[path.extname(file)] || 'application/octet-stream';
}

// Stops the script, as one failed check, unless the site folder holds a build with `files`.
export function requireSite(dir, files = ['index.html', 'cloudacre.wasm']) {
  if (files.every((f) => fs.existsSync(path.join(dir, f)))) return;
  console.log(`FAIL no web build with ${files.join(', ')} in ${dir} (run scripts/build-web.sh)`);
  console.log('0 passed, 1 failed');
  process.exit(1);
}

// The file of the site folder `dir` that a request's path names ("/" is the page), or null when
// the path would leave the folder.
export function siteFile(dir, urlPath) {
  const file = path.join(dir, path.normalize(urlPath === '/' ? '/index.html' : urlPath));
  return file.startsWith(dir + path.sep) ? file : null;
}

// A static server of `dir` on a free loopback port. `headers` are added to every answer;
// `onSend({ path, bytes })` hears of each file sent.
export function serve(dir, { headers = {}, onSend = null } = {}) {
  const server = http.createServer((req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = siteFile(dir, urlPath);
    if (!file) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end('not found'); return; }
      res.writeHead(200, { 'Content-Type': contentType(file), 'Cache-Control': 'no-store', ...headers });
      onSend?.({ path: urlPath, bytes: body.length });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Serves the site folder `dir` to a browser context at `origin` without a server: the browser
// asks, the test answers from the folder.
export function routeSite(context, origin, dir) {
  return context.route(`${origin}/**`, (route) => {
    const file = siteFile(dir, new URL(route.request().url()).pathname);
    if (!file || !fs.existsSync(file)) return route.fulfill({ status: 404, body: 'not found' });
    return route.fulfill({ status: 200, contentType: contentType(file), body: fs.readFileSync(file) });
  });
}

// Takes `--name VALUE` out of the argument list `args` and returns VALUE, or `dflt` when it is not
// there (what remains of `args` is then the plain arguments).
export function takeOption(args, name, dflt) {
  const i = args.indexOf(name);
  if (i < 0) return dflt;
  const v = args[i + 1];
  args.splice(i, 2);
  return v;
}

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim(); } catch {}
  }
  throw new Error('chromium is not on PATH (apt-get install chromium)');
}

// Headless Chromium drawing WebGL in software, quiet on the network but for what it is asked,
// with `more` arguments and launch options. Chromium will not start as root inside its sandbox.
const ARGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'];
export function browserOptions(more = [], options = {}) {
  return { executablePath: findChromium(), headless: true, chromiumSandbox: process.getuid?.() !== 0,
           args: [...ARGS, ...more], ...options };
}
export function launchBrowser(more = []) {
  return chromium.launch(browserOptions(more));
}

// One line per check, "N passed, M failed" at the end; the exit status fails when a check
// failed or none ran.
const t0 = Date.now();
let passed = 0, failed = 0;
export function seconds() {
  return ((Date.now() - t0) / 1000).toFixed(1);
}
export function check(ok, what, detail = '') {
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} [${seconds()}s] ${what}${detail ? ': ' + detail : ''}`);
  return ok;
}
export function finish() {
  console.log(`${passed} passed, ${failed} failed (${seconds()} s)`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
}

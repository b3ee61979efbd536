// A picture of the web page as a phone shows it (390x844 CSS pixels at a pixel ratio of 3, touch,
// headless Chromium with software WebGL), optionally from a saved game: the preferences of a
// native data dir (its prefs.sqlite3, read with the sqlite3 command) are put into the page's
// localStorage before it starts, so that the page carries on from the same game as the window.
//
//   node bench/phone_shot.mjs SITE_DIR OUT.png [--data-dir DIR] [--query autopilot=1] [--ms 3000]
//
// The picture is saved at the page's 390x844 CSS pixels.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { PHONE, launchBrowser, serve, takeOption } from '../web/tests/support.mjs';

const args = process.argv.slice(2);
const opt = (name, dflt) => takeOption(args, name, dflt);
const dataDir = opt('--data-dir', null);
const query = opt('--query', 'skipTutorial=1');
const ms = Number(opt('--ms', '3000'));
if (args.length !== 2) {
  console.error('usage: node bench/phone_shot.mjs SITE_DIR OUT.png [--data-dir DIR] [--query Q] [--ms MS]');
  process.exit(2);
}
const [siteDir, out] = [path.resolve(args[0]), path.resolve(args[1])];

// The saved preferences as the page keeps them: "i:" before whole numbers, "s:" before texts.
const stored = {};
if (dataDir) {
  const rows = execFileSync('sqlite3', ['-json', path.join(dataDir, 'prefs.sqlite3'), 'select key, kind, ivalue, svalue from prefs'],
                            { encoding: 'utf8' });
  for (const r of JSON.parse(rows || '[]')) stored[`cloudacre:${r.key}`] = r.kind === 0 ? `i:${r.ivalue}` : `s:${r.svalue}`;
}

const server = await serve(siteDir);
const browser = await launchBrowser();
try {
  const context = await browser.newContext(PHONE);
  await context.addInitScript((items) => {
    if (sessionStorage.getItem('phone-shot')) return;  // only before the first start
    sessionStorage.setItem('phone-shot', '1');
    for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
  }, stored);
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?${query}`);
  await page.waitForFunction(() => window.cloudacreReady === true || window.cloudacreError, null, { timeout: 120000 });
  await page.waitForTimeout(ms);
  await page.screenshot({ path: out, scale: 'css' });
  console.log(out);
} finally {
  await browser.close();
  server.close();
}

// Screenshots of the web page on an upright phone (390x844 CSS pixels at a device pixel ratio of
// 3, touch only, headless Chromium), for the docs: a new player's tutorial played by the built-in
// player (a picture 1.3 s after each step begins, when its arrow and caption have grown in; its
// hire panel is open for less than a second, too short to catch here: the window's pictures show
// it), the start past the tutorial, and farms played natively by the built-in player (their
// stores copied into the page's localStorage, the time of the save set to now so that no time
// away is played). A tool, not a test: it checks nothing but that the page ran.
//
//   node web/tests/phone_shots.mjs SITE_DIR OUT_DIR [NAME=STORE.json ...]
//
// A STORE.json is an object of the page's localStorage items without their "cloudacre:" prefix
// (scripts/screenshots.sh writes them from a native data dir).
import fs from 'node:fs';
import path from 'node:path';
import { PHONE, launchBrowser, serve } from './support.mjs';

const [siteArg, outArg, ...stores] = process.argv.slice(2);
if (!siteArg || !outArg) {
  console.error('usage: phone_shots.mjs SITE_DIR OUT_DIR [NAME=STORE.json ...]');
  process.exit(2);
}
const siteDir = path.resolve(siteArg), outDir = path.resolve(outArg);
fs.mkdirSync(outDir, { recursive: true });

const shot = (page, name) => page.screenshot({ path: path.join(outDir, name), scale: 'css' });

async function open(browser, base, query, items) {
  const context = await browser.newContext(PHONE);
  if (items) {
    await context.addInitScript((all) => {
      if (sessionStorage.getItem('seeded')) return;
      for (const [k, v] of Object.entries(all)) localStorage.setItem('cloudacre:' + k, v);
      localStorage.setItem('cloudacre:saveTime', 's:' + Math.floor(Date.now() / 1000));
      sessionStorage.setItem('seeded', '1');
    }, items);
  }
  const page = await context.newPage();
  const events = [];
  page.on('console', (m) => {
    const e = /\+\+\+ GA Event: (\S+)/.exec(m.text());
    if (e) events.push({ id: e[1], at: Date.now() });
  });
  await page.goto(`${base}/index.html${query}`);
  await page.waitForFunction(() => window.cloudacreReady === true || window.cloudacreError, null, { timeout: 120000 });
  return { context, page, events };
}
async function until(events, id, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const e = events.find((x) => x.id === id);
    if (e) return e;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no ${id} within ${ms} ms`);
}

const server = await serve(siteDir);
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await launchBrowser();
try {
  {  // A new player, played through by the built-in player.
    const { context, page, events } = await open(browser, base, '?autopilot=1&seed=1');
    const steps = ['tutorial_step1_buying_garden', 'tutorial_step2_getting_water', 'tutorial_step3_watering_garden',
                   'tutorial_step4_buying_worker', 'tutorial_step5_worker_selling', 'tutorial_step6_pick_money'];
    for (let i = 0; i < steps.length; ++i) {
      const e = await until(events, steps[i], 90000);
      const wait = e.at + 1300 - Date.now();
      if (wait > 0) await page.waitForTimeout(wait);
      await shot(page, `phone_tutorial_step${i + 1}.png`);
      console.log(`step ${i + 1}: ${steps[i]}`);
    }
    await until(events, 'tutorial_completed', 60000);
    await context.close();
  }
  {  // The start, past the tutorial.
    const { context, page } = await open(browser, base, '?skipTutorial=1&seed=1');
    await page.waitForTimeout(1500);
    await shot(page, 'phone_start.png');
    await context.close();
  }
  for (const arg of stores) {  // Farms played natively, the built-in player going on.
    const [name, file] = arg.split('=');
    const items = JSON.parse(fs.readFileSync(file, 'utf8'));
    const { context, page } = await open(browser, base, '?autopilot=1&seed=1', items);
    await page.waitForTimeout(3000);
    await shot(page, `phone_${name}.png`);
    console.log(`${name}: from ${file}`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

// Plays the browser build in headless Chromium as a phone would: a 540 x 960 touch screen, level 1 played
// with touches from its reference solution, the win seen, the page reloaded and the win found stored.
//
//   node tests/web/play.mjs BUILD_DIR [--shots DIR] [--dpr N]
//
// BUILD_DIR holds quillo.html, .js, .wasm and .data (build/web/app/quillo). Exit 0 when every check
// passed, 1 with the reason otherwise. Prints the figures it measured.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { waitUntil } from './page.mjs';
import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const args = process.argv.slice(2);
const buildDir = path.resolve(args[0] ?? path.join(repo, 'build/web/app/quillo'));
const shotsAt = args.indexOf('--shots');
const shots = shotsAt >= 0 ? path.resolve(args[shotsAt + 1]) : null;
if (shots) fs.mkdirSync(shots, { recursive: true });
const dprAt = args.indexOf('--dpr');
const dpr = dprAt >= 0 ? Number(args[dprAt + 1]) : 1;

function fail(why) {
  console.error('web check: ' + why);
  process.exit(1);
}

const call = (page, name, values = []) =>
  page.evaluate(([n, v]) => {
    // Called directly: ccall would hand back a promise while the game's loop sleeps.
    const f = window.Module && Module.calledRun && Module['_' + n];
    return f ? JSON.parse(Module.UTF8ToString(f(...v))) : null;
  }, [name, values]);

const waitFor = (page, what, test, seconds) => waitUntil(page, what, test, seconds, fail);

async function scale(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.width / c.clientWidth;
  });
}

async function touchPath(cdp, points) {
  const at = (p) => [{ x: p[0], y: p[1], id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
  for (let i = 1; i < points.length; ++i) {
    const [a, b] = [points[i - 1], points[i]];
    const steps = Math.max(1, Math.round(Math.hypot(b[0] - a[0], b[1] - a[1]) / 12));
    for (let k = 1; k <= steps; ++k) {
      const p = [a[0] + ((b[0] - a[0]) * k) / steps, a[1] + ((b[1] - a[1]) * k) / steps];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(p) });
      await new Promise((r) => setTimeout(r, 16));
    }
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function tapObject(page, cdp, name) {
  const ui = await call(page, 'quillo_dump_ui');
  const object = ui?.objects?.find((o) => o.path.endsWith('/' + name) || o.name === name);
  if (!object || !object.rect) fail('no ' + name + ' on the screen');
  const s = await scale(page);
  const [x, y, w, h] = object.rect;
  await touchPath(cdp, [[(x + w / 2) / s, (y + h / 2) / s]]);
}

async function openGame(context, url) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));
  const started = Date.now();
  await page.goto(url);
  // Interactive: the board is there, the start button takes a press, and no fade covers the screen
  // (the game comes to level 1 through the loading and main screens).
  await waitFor(page, 'the game screen', async () => {
    const ui = await call(page, 'quillo_dump_ui');
    return ui?.objects?.some((o) => o.name === '_go' && o.interactable) &&
      !ui.objects.some((o) => o.name === 'BlackCutDialog');
  }, 90);
  return { page, lines, ready: (Date.now() - started) / 1000 };
}

const server = await serve(buildDir);
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-sandbox', '--ignore-gpu-blocklist'],
});
try {
  const profile = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true,
                                             isMobile: true, deviceScaleFactor: dpr });
  const url = `${base}/quillo.html?args=--level%201`;
  let { page, lines, ready } = await openGame(profile, url);
  console.log(`web check: first interactive frame ${ready.toFixed(2)} s after the page was opened`);
  const surface = await page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]);
  if (surface[0] !== Math.round(surface[2] * dpr)) fail('the canvas does not use the pixel ratio: ' + surface);
  console.log(`web check: canvas ${surface[0]} x ${surface[1]} pixels for ${surface[2]} x ${surface[3]} at ratio ${dpr}`);
  const before = await call(page, 'quillo_state');
  if (!before || before.maxLv !== 1) fail('a new player should be at level 1, state ' + JSON.stringify(before));
  if (shots) await page.screenshot({ path: path.join(shots, 'web-level1.png') });

  // Level 1's reference solution, played with touches.
  const solution = JSON.parse(fs.readFileSync(path.join(repo, 'assets/Solutions/Chapter1/Level01.json'), 'utf8'));
  const cdp = await profile.newCDPSession(page);
  for (const action of solution.actions) {
    if (action.drag) {
      const s = await scale(page);
      const points = [];
      for (const [x, y] of action.drag) {
        const p = await call(page, 'quillo_cell_point', [x, y]);
        if (!p) fail('no board to touch');
        points.push([p[0] / s, p[1] / s]);
      }
      await touchPath(cdp, points);
    } else if (action.start) {
      await page.waitForTimeout(300);
      await tapObject(page, cdp, '_go');
    } else {
      fail('the check plays drags and the start only: ' + JSON.stringify(action));
    }
    await page.waitForTimeout(200);
  }
  const won = await waitFor(page, 'the win', async () => {
    const s = await call(page, 'quillo_state');
    return s && s.maxLv >= 2 ? s : null;
  }, 60);
  console.log('web check: level 1 won by touch, ' + JSON.stringify(won));
  if (shots) await page.screenshot({ path: path.join(shots, 'web-won.png') });
  // What the game reported saved has reached the browser's storage once the copy is done.
  await waitFor(page, 'the save to reach IndexedDB', () => page.evaluate(() => !Module.quilloSyncing), 10);
  await page.close();

  ({ page, lines } = await openGame(profile, url));
  const after = await call(page, 'quillo_state');
  if (!after || after.maxLv < 2) fail('after a reload the win is gone: ' + JSON.stringify(after) + '\n' + lines.join('\n'));
  console.log('web check: after a reload the win is still stored, ' + JSON.stringify(after));
  if (shots) await page.screenshot({ path: path.join(shots, 'web-reloaded.png') });

  await page.close();

  // Without options the game starts as a returning player's phone would: on the main screen.
  page = await profile.newPage();
  await page.goto(`${base}/quillo.html`);
  const home = await waitFor(page, 'the main screen', async () => {
    const s = await call(page, 'quillo_state');
    return s && s.scene === 'MainScene' ? s : null;
  }, 90);
  await page.waitForTimeout(800);
  console.log('web check: a returning player starts on the main screen, ' + JSON.stringify(home));
  if (shots) await page.screenshot({ path: path.join(shots, 'web-main.png') });

  // Turning the phone: the canvas follows the new shape of the page.
  await page.setViewportSize({ width: 960, height: 540 });
  await waitFor(page, 'the canvas to follow the rotation', () =>
    page.evaluate((r) => canvas.width === 960 * r && canvas.height === 540 * r, dpr), 10);
  if (shots) await page.screenshot({ path: path.join(shots, 'web-landscape.png') });
  console.log('web check: the canvas follows a rotation to 960 x 540');
} finally {
  await browser.close();
}

// A browser without WebGL is told so instead of showing a blank page.
const plain = await chromium.launch({ executablePath: '/usr/bin/chromium',
                                      args: ['--disable-webgl', '--disable-3d-apis', '--no-sandbox'] });
try {
  const page = await plain.newPage();
  await page.goto(`${base}/quillo.html`);
  const said = await page.evaluate(() => window.quilloFailed ?? document.getElementById('bootText').textContent);
  if (!/needs a browser with WebGL/.test(said)) fail('without WebGL the page says: ' + said);
  console.log('web check: without WebGL the page says "' + said + '"');
} finally {
  await plain.close();
  server.close();
}

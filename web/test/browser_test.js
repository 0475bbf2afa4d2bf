#!/usr/bin/env node
// Plays the browser build in the machine's own Chromium, as a phone would: a landscape phone-sized
// page with touch. Checks that the menu shows, a tap on Play starts a run on a named map, the joystick
// moves the character while a second finger on the jump button makes it jump, a reload keeps the spent
// energy and the stored progress, and a screenshot of the run is not blank.
// Usage: node web/test/browser_test.js BUILD_DIR OUT_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { serve } = require('../serve.js');

const [buildDir = 'build/web', outDir = 'build/web-test'] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const log = [];
let failures = 0;
function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
  return ok;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

// Distinct colours in a PNG (8-bit RGB or RGBA, not interlaced), sampled on a grid.
function pngColours(file) {
  const b = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < b.length) {
    const len = b.readUInt32BE(pos), kind = b.toString('ascii', pos + 4, pos + 8);
    const data = b.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); type = data[9]; }
    if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? px[y * stride + x - bpp] : 0, up = y ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y ? px[(y - 1) * stride + x - bpp] : 0;
      let v = src[x];
      if (f === 1) v += a; else if (f === 2) v += up; else if (f === 3) v += (a + up) >> 1;
      else if (f === 4) { const p = a + up - c, pa = Math.abs(p - a), pb = Math.abs(p - up), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? up : c; }
      px[y * stride + x] = v & 255;
    }
  }
  const seen = new Set();
  for (let y = 0; y < height; y += 8)
    for (let x = 0; x < width; x += 8) { const i = y * stride + x * bpp; seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]); }
  return seen.size;
}

async function waitFor(what, fn, ms) {
  const until = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(200);
  }
}

(async () => {
  const server = await new Promise((resolve) => serve(buildDir, 0, (s, url) => resolve({ s, url })));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'shardfall-browser-'));
  const args = ['--headless=new', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, userDataDir: profile, args });
  const started = Date.now();
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2,
      isLandscape: true }, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Mobile Safari/537.36' });
    page.on('console', (m) => log.push(m.text()));
    page.on('pageerror', (e) => log.push('[pageerror] ' + e.message));
    const cdp = await page.createCDPSession();
    const canvasBox = async () => (await page.$('#canvas')).boundingBox();
    const uiPoint = async (name) => {
      const p = await page.evaluate((n) => (window.Module && Module.calledRun && Module.ccall)
        ? Module.ccall('shardfall_ui_point', 'string', ['string'], [n]) : '', name);
      if (!p) return null;
      const [fx, fy] = p.split(' ').map(Number), box = await canvasBox();
      return { x: box.x + fx * box.width, y: box.y + fy * box.height };
    };
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const tap = async (p) => { await touch('touchStart', [{ x: p.x, y: p.y, id: 1 }]); await sleep(90); await touch('touchEnd', []); };
    const inspect = () => page.evaluate(() => JSON.parse(Module.ccall('shardfall_inspect', 'string', ['string'], ['/data'])));
    const traces = () => log.filter((l) => l.includes('trace: Player at')).map((l) => {
      const m = l.match(/x=(-?[\d.]+) y=(-?[\d.]+) frame=(\d+)/);
      return { x: Number(m[1]), y: Number(m[2]), frame: Number(m[3]) };
    });

    const url = server.url + 'index.html?seed=3&trace-player';
    await page.goto(url, { waitUntil: 'load' });
    const play = await waitFor('the menu', () => uiPoint('BtnPlay'), 60000);
    check(true, 'the menu appears', `${((Date.now() - started) / 1000).toFixed(1)} s after the page opened`);
    await sleep(1500);  // the menu's panels settle
    const before = await inspect();
    const energyBefore = before.preferences.energy;

    await tap(await uiPoint('BtnPlay') || play);
    const mapLine = await waitFor('a run', () => log.find((l) => /Wave\d+\/Map\d+/.test(l)), 30000).catch(() => null);
    check(!!mapLine, 'a tap on Play starts a run', mapLine ? mapLine.match(/Wave\d+\/Map\d+/)[0] : 'no map line in the log');

    // The wave's first map opens with the perk roll: take the middle card once the reels stop.
    await waitFor('the perk roll', () => uiPoint('SlotMachine'), 20000).catch(() => null);
    await waitFor('a perk taken', async () => {
      if (!(await uiPoint('SlotMachine'))) return true;
      const card = await uiPoint('Reels/Column1');
      if (card) await tap(card);
      await sleep(600);
      return false;
    }, 40000);
    check(true, 'a perk card is taken with a tap');
    await sleep(1500);

    // Thumb on the joystick, pushed right; after a while a second finger taps jump.
    const stick = await waitFor('the joystick', () => uiPoint('Joystick/Background'), 10000);
    const box = await canvasBox();
    const push = { x: stick.x + box.height * 0.12, y: stick.y };
    const startTraces = traces().length;
    await touch('touchStart', [{ x: stick.x, y: stick.y, id: 1 }]);
    for (let i = 1; i <= 5; i++) { await touch('touchMove', [{ x: stick.x + (push.x - stick.x) * i / 5, y: stick.y, id: 1 }]); await sleep(30); }
    await sleep(1200);
    await page.screenshot({ path: path.join(outDir, 'steering.png') });
    log.push(`test: stick at ${JSON.stringify(stick)}, pushed to ${JSON.stringify(push)}`);
    const jumpAt = await uiPoint('JumpBtn');
    const beforeJump = traces().slice(-1)[0];
    await touch('touchStart', [{ x: push.x, y: push.y, id: 1 }, { x: jumpAt.x, y: jumpAt.y, id: 2 }]);
    await sleep(120);
    await touch('touchEnd', [{ x: push.x, y: push.y, id: 1 }]);
    await sleep(1000);
    await touch('touchEnd', []);
    await sleep(600);
    const moved = traces().slice(startTraces);
    check(moved.length >= 4, 'the character is traced while steering', `${moved.length} positions`);
    if (moved.length >= 2) {
      const dx = moved[moved.length - 1].x - moved[0].x;
      check(dx > 1, 'the joystick moves the character right', `x ${moved[0].x} -> ${moved[moved.length - 1].x}`);
      const afterJump = moved.filter((p) => beforeJump && p.frame > beforeJump.frame);
      const peak = Math.max(...afterJump.map((p) => p.y));
      check(beforeJump && peak > beforeJump.y + 0.5, 'the jump button jumps, the other finger still steering',
        beforeJump ? `y ${beforeJump.y} -> peak ${peak}` : 'no position before the jump');
    }

    const shot = path.join(outDir, 'run.png');
    await page.screenshot({ path: shot });
    const colours = pngColours(shot);
    check(colours > 40, 'the run screenshot is not blank', `${colours} colours, ${shot}`);

    // Turned to portrait and back: the canvas follows, drawn at the screen's pixel ratio.
    const sizes = [];
    for (const [w, h] of [[390, 844], [844, 390]]) {
      await page.setViewport({ width: w, height: h, isMobile: true, hasTouch: true, deviceScaleFactor: 2, isLandscape: w > h });
      await sleep(800);
      sizes.push(await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; }));
    }
    check(sizes[0][0] === 780 && sizes[0][1] === 1688 && sizes[1][0] === 1688 && sizes[1][1] === 780,
      'the canvas follows the turn to portrait and back at pixel ratio 2', JSON.stringify(sizes));

    // Hidden, the page saves and stores the folder; a reload must find all of it.
    await page.evaluate(() => new Promise((resolve) => {
      Module.onDataStored = resolve;
      Module._shardfall_page_hidden(1);
      setTimeout(resolve, 5000);
    }));
    const stored = await inspect();
    check(stored.preferences.energy === energyBefore - 5, 'Play spent energy', `${energyBefore} -> ${stored.preferences.energy}`);
    log.push('--- reload ---');
    await page.reload({ waitUntil: 'load' });
    await waitFor('the game after the reload', () => page.evaluate(() => !!(window.Module && Module.calledRun)), 60000);
    const reloaded = await inspect();
    for (const key of ['energy', 'currentcoin', 'waveid', 'levelid', 'explevelid', 'isrevive']) {
      check(JSON.stringify(reloaded.preferences[key]) === JSON.stringify(stored.preferences[key]),
        `after a reload "${key}" is kept`, `${stored.preferences[key]} -> ${reloaded.preferences[key]}`);
    }
    check(JSON.stringify(reloaded['PlayerData.json']) === JSON.stringify(stored['PlayerData.json']),
      'after a reload the player save is the same');
    check(JSON.stringify(reloaded['WeaponsData.json']) === JSON.stringify(stored['WeaponsData.json']),
      'after a reload the weapon save is the same');
    await sleep(3000);
    await page.screenshot({ path: path.join(outDir, 'after-reload.png') });
    // The desktop's test options through the page's address: a seeded bot run with a fixed clock that
    // stops after its frames and leaves a screenshot in the page's file system.
    log.push('--- autoplay ---');
    await page.goto(server.url + 'index.html?autoplay&seed=3&fixed-dt=0.0166667&frames=900&at-frame=880' +
      '&screenshot=/tmp/autoplay.png', { waitUntil: 'load' });
    const code = await page.evaluate(() => new Promise((resolve) => {
      Module.onGameExit = resolve;
      setTimeout(() => resolve('timeout'), 90000);
    }));
    check(code === 0, 'a bot run from the page address ends after its frames', `exit code ${code}`);
    const png = await page.evaluate(() => {
      try { return Array.from(Module.FS.readFile('/tmp/autoplay.png')); } catch (e) { return null; }
    });
    if (check(!!png, 'the bot run saved its screenshot')) {
      const file = path.join(outDir, 'autoplay.png');
      fs.writeFileSync(file, Buffer.from(png));
      const n = pngColours(file);
      check(n > 40, 'the bot run screenshot is not blank', `${n} colours, ${file}`);
    }
    const errors = log.filter((l) => l.startsWith('[pageerror]'));
    check(errors.length === 0, 'no script errors', errors.join(' | '));
  } catch (e) {
    check(false, 'browser run', e.message);
  } finally {
    fs.writeFileSync(path.join(outDir, 'page.log'), log.join('\n') + '\n');
    await browser.close();
    server.s.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`browser test: ${failures ? failures + ' failed' : 'all passed'} in ${((Date.now() - started) / 1000).toFixed(1)} s` +
    ` (page log: ${path.join(outDir, 'page.log')})`);
  process.exit(failures ? 1 : 0);
})();

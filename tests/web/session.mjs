// One browser, and the page in it driven as a user's mouse and keyboard
// drive it, in the device pixels of the form's client area.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { decodePng } from './png.mjs';

const ViewportCss = { width: 800, height: 600 };

export async function launchBrowser(name, ratio, headful, xtest = false) {
  if (name === 'firefox') {
    // Debian has no geckodriver: WebDriver BiDi straight to Firefox. Its
    // device pixel ratio is a preference.
    return puppeteer.launch({
      browser: 'firefox', protocol: 'webDriverBiDi', executablePath: '/usr/bin/firefox-esr', headless: !headful,
      extraPrefsFirefox: { 'layout.css.devPixelsPerPx': String(ratio) },
    });
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rotate3d-chromium-'));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', `--user-data-dir=${profile}`, `--force-device-scale-factor=${ratio}`];
  if (!headful) args.unshift('--headless');
  if (xtest) args.push('--window-position=0,0', '--window-size=1000,800');
  // Chromium's sandbox cannot start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: false, args, defaultViewport: null });
}

// Real X input, as a user's mouse gives it: XTest through xdotool.
function xdotool(...args) {
  execFileSync('xdotool', args.map(String));
}

export class TPage {
  // With xtest, the mouse is the X server's, moved by XTest, in a headful
  // browser at its real device pixel ratio.
  constructor(browser, name, ratio, url, xtest = false) {
    Object.assign(this, { browser, name, ratio, url, xtest, console: [] });
  }

  // BeforeLoad runs in the page before its own scripts.
  async open(beforeLoad) {
    this.page = await this.browser.newPage();
    if (beforeLoad) await this.page.evaluateOnNewDocument(beforeLoad);
    this.page.on('console', (message) => this.console.push(message.text()));
    this.page.on('pageerror', (error) => this.console.push('page error: ' + error.message));
    if (this.name === 'firefox') await this.page.setViewport(ViewportCss);
    else if (!this.xtest) await this.page.setViewport({ ...ViewportCss, deviceScaleFactor: this.ratio });
    await this.page.goto(this.url);
    await this.page.waitForSelector('html[data-ready]', { timeout: 20000 });
    // Headless Chromium draws the mouse's cursor into its screenshots.
    await this.page.addStyleTag({ content: '* { cursor: none !important; }' });
    this.controls = await this.page.evaluate(() => {
      const device = (id) => {
        const box = document.getElementById(id).getBoundingClientRect(), r = devicePixelRatio;
        return { left: box.left * r, top: box.top * r, width: box.width * r, height: box.height * r };
      };
      return Object.fromEntries(['form', 'paintbox', 'panel1', 'panel2', 'trackbar'].map((id) => [id, device(id)]));
    });
    this.origin = { x: Math.round(this.controls.form.left), y: Math.round(this.controls.form.top) };
    this.mouse = { x: 0, y: 0 };
    if (this.xtest) await this.findViewportOnScreen();
    return this;
  }

  // Where the viewport's corner is on the X screen, from where a move there lands.
  async findViewportOnScreen() {
    await this.page.bringToFront();
    await this.page.evaluate(() => {
      window.addEventListener('pointermove', (event) => { window.lastMove = [event.clientX, event.clientY]; });
    });
    const screen = { x: 600, y: 500 };
    xdotool('mousemove', screen.x, screen.y);
    await this.page.waitForFunction(() => window.lastMove, { polling: 50, timeout: 5000 });
    const [x, y] = await this.page.evaluate(() => window.lastMove);
    this.viewportOnScreen = { x: screen.x - Math.round(x * this.ratio), y: screen.y - Math.round(y * this.ratio) };
  }

  // Lets the page handle what XTest sent before the next step looks.
  settle() { return new Promise((resolve) => setTimeout(resolve, 60)); }

  // A point of a control, (dx, dy) device pixels in, as the closest point at
  // whole CSS pixels that are whole device pixels too at every ratio tried
  // (multiples of 4 CSS pixels), and that point in device pixels of the form.
  pointIn(control, dx, dy) {
    const c = this.controls[control], r = this.ratio;
    const css = (device) => Math.round(device / r / 4) * 4;
    const x = css(this.origin.x + c.left + dx), y = css(this.origin.y + c.top + dy);
    return { css: { x, y }, device: { x: x * r - this.origin.x, y: y * r - this.origin.y } };
  }

  async moveTo(point) {
    this.mouse = point.css;
    if (!this.xtest) return this.page.mouse.move(point.css.x, point.css.y);
    xdotool('mousemove', this.viewportOnScreen.x + point.css.x * this.ratio, this.viewportOnScreen.y + point.css.y * this.ratio);
    await this.settle();
  }

  // Under the pointer lock: a move by (dx, dy) CSS pixels. Firefox takes a
  // synthetic move's movement as its position less the viewport's centre,
  // and once the lock is taken again, the position it was taken at less the
  // mouse's: where a move lifted the lock (the box is up), the mouse goes
  // back there, as a user's pointer would be.
  async moveLockedBy(dx, dy) {
    if (this.xtest) {
      // By device pixels, as a hand's mouse moves: in steps of 20 at most.
      // Chromium keeps a locked X pointer in its window by warping it back to
      // the centre, and a longer jump can reach the screen's edge first.
      const x = dx * this.ratio, y = dy * this.ratio, steps = Math.max(1, Math.ceil(Math.max(Math.abs(x), Math.abs(y)) / 20));
      for (let i = 0; i < steps; ++i) {
        xdotool('mousemove_relative', '--', Math.round((x * (i + 1)) / steps) - Math.round((x * i) / steps),
          Math.round((y * (i + 1)) / steps) - Math.round((y * i) / steps));
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
      await this.settle();
    } else if (this.name === 'firefox') {
      // Each move within the viewport: 200 pixels at most.
      const steps = Math.max(1, Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)) / 200));
      for (let i = 0; i < steps; ++i) {
        const x = Math.round((dx * (i + 1)) / steps) - Math.round((dx * i) / steps);
        const y = Math.round((dy * (i + 1)) / steps) - Math.round((dy * i) / steps);
        await this.page.mouse.move(ViewportCss.width / 2 + x, ViewportCss.height / 2 + y);
        if (!(await this.locked())) return this.page.mouse.move(this.mouse.x, this.mouse.y);
        await this.page.mouse.move(ViewportCss.width / 2, ViewportCss.height / 2);
      }
    } else {
      this.mouse = { x: this.mouse.x + dx, y: this.mouse.y + dy };
      await this.page.mouse.move(this.mouse.x, this.mouse.y);
    }
  }

  async down(button = 'left') {
    if (!this.xtest) return this.page.mouse.down({ button });
    xdotool('mousedown', { left: 1, middle: 2, right: 3 }[button]);
    await this.settle();
  }
  async up(button = 'left') {
    if (!this.xtest) return this.page.mouse.up({ button });
    xdotool('mouseup', { left: 1, middle: 2, right: 3 }[button]);
    await this.settle();
  }
  key(name) { return this.page.keyboard.press(name); }

  locked() { return this.page.evaluate(() => document.pointerLockElement?.id ?? null); }
  // Polled from here: Firefox's own polling in the page now and then never
  // saw a lock lifted while the box was up.
  async waitForLock(wanted) {
    for (const started = Date.now(); Date.now() - started < 5000;) {
      if ((await this.locked()) === wanted) return;
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
    throw new Error(`the pointer lock is on ${await this.locked()}, not ${wanted}`);
  }
  // Where the page draws its own pointer, in device pixels of the form, or null when hidden.
  drawnPointer() {
    return this.page.evaluate(() => {
      const pointer = document.getElementById('pointer');
      if (pointer.style.display === 'none') return null;
      const r = devicePixelRatio, box = pointer.getBoundingClientRect();
      return { x: Math.round(box.left * r), y: Math.round(box.top * r) };
    });
  }
  box() {
    return this.page.evaluate(() => {
      const box = document.getElementById('errorbox');
      return box.open ? { title: document.getElementById('errortitle').textContent,
        text: document.getElementById('errortext').textContent, focused: document.activeElement?.id } : null;
    });
  }
  slider() { return this.page.evaluate(() => Number(document.getElementById('trackbar').value)); }

  // The drawing area's back buffer as the page holds it, RGBA.
  async canvasPixels() {
    const base64 = await this.page.evaluate(() => {
      const canvas = document.getElementById('paintbox');
      const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    });
    return Buffer.from(base64, 'base64');
  }

  // The drawing area as it shows on the screen, in device pixels.
  async shownPixels(shotPath) {
    const png = Buffer.from(await this.page.screenshot({ encoding: 'binary' }));
    if (shotPath) fs.writeFileSync(shotPath, png);
    const shot = decodePng(png), area = this.controls.paintbox;
    const left = Math.round(area.left), top = Math.round(area.top);
    const width = Math.round(area.width), height = Math.round(area.height);
    const pixels = Buffer.alloc(width * height * 4);
    for (let y = 0; y < height; ++y)
      shot.pixels.copy(pixels, y * width * 4, ((top + y) * shot.width + left) * 4, ((top + y) * shot.width + left + width) * 4);
    return pixels;
  }

  async close() { await this.page.close(); }
}

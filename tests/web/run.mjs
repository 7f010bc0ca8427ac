// The browser front end in a real browser, through the desktop programs'
// scenarios: each on a fresh page, in device pixels, every picture held
// pixel for pixel to the geometry library's.
//
//   node run.mjs --browser chromium|firefox --ratio R --page rotate3d.html [--split DIR]
//                --expected expected_picture.js --shots DIR [--headful] [--xtest] [--only WORDS]
//
// --page is the single file, opened from file://; --split the directory of
// the split page, served here over HTTP, as browsers load no .wasm from file://.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { pathToFileURL } from 'node:url';

import { difference, TPictures } from './pictures.mjs';
import { launchBrowser, TPage } from './session.mjs';

const { values: options } = parseArgs({
  options: {
    browser: { type: 'string', default: 'chromium' }, ratio: { type: 'string', default: '1' },
    page: { type: 'string' }, split: { type: 'string' }, expected: { type: 'string' }, shots: { type: 'string', default: os.tmpdir() },
    headful: { type: 'boolean', default: false }, only: { type: 'string', default: '' },
    // Headful on the X server of DISPLAY, the mouse moved by XTest (xdotool).
    xtest: { type: 'boolean', default: false },
  },
});
const ratio = Number(options.ratio);
const pictures = new TPictures(options.expected);
fs.mkdirSync(options.shots, { recursive: true });

const DragFactor = 3;
// The drawing area's description: the rectangle, the stored angles and the
// distance, negative numbers with the minus sign.
function pictureDescription(r, [x, y, z], distance) {
  const n = (v) => (v < 0 ? `\u2212${-v}` : `${v}`);
  return `rectangle ${n(r.left)},${n(r.top)} to ${n(r.right)},${n(r.bottom)}, turned ${n(x)}\u00B0 about X, ` +
    `${n(y)}\u00B0 about Y, ${n(z)}\u00B0 about Z, eye distance ${n(distance)}`;
}
const PictureAtStart = pictureDescription({ left: 0, top: 0, right: 1, bottom: 1 }, [0, 0, 0], -500);
const ErrorTexts = ['Integer overflow.', 'Range check error.', 'Floating point division by zero.',
  'Floating point overflow.', 'Invalid floating point operation.'];

function check(condition, message) {
  if (!condition) throw new Error(message);
}
function checkEqual(actual, expected, what) {
  check(JSON.stringify(actual) === JSON.stringify(expected),
    `${what} is ${JSON.stringify(actual)}, not ${JSON.stringify(expected)}`);
}

// A control's rectangle in the form's device pixels, Right and Bottom excluded.
function areaOf(page, control) {
  const c = page.controls[control];
  const left = Math.round(c.left) - page.origin.x, top = Math.round(c.top) - page.origin.y;
  return { left, top, right: left + Math.round(c.width), bottom: top + Math.round(c.height) };
}

// A pointer kept in Area as the window system keeps a confined one.
function stopped(area, p) {
  return { x: Math.min(Math.max(p.x, area.left), area.right - 1), y: Math.min(Math.max(p.y, area.top), area.bottom - 1) };
}

// What the user did, and the picture it should give: the rectangle in the
// drawing area's pixels, the stored angles.
class TUser {
  constructor(page, label) {
    Object.assign(this, { page, label, rect: null, angles: [0, 0, 0], shots: 0 });
    this.paintBox = areaOf(page, 'paintbox');
  }

  async selectRectangle(from, to) {
    const a = this.page.pointIn('paintbox', from.x, from.y), b = this.page.pointIn('paintbox', to.x, to.y);
    await this.page.moveTo(a);
    await this.page.down();
    await this.page.moveTo(b);
    await this.page.up();
    const local = (p) => ({ x: p.device.x - this.paintBox.left, y: p.device.y - this.paintBox.top });
    const la = local(a), lb = local(b);
    this.rect = { left: la.x, top: la.y, right: lb.x, bottom: lb.y };
    this.angles = [0, 0, 0];
  }

  // Presses in a panel, (dx, dy) device pixels in, and waits for the lock.
  async pressInPanel(panel, dx, dy) {
    const start = this.page.pointIn(panel, dx, dy);
    await this.page.moveTo(start);
    await this.page.down();
    await this.page.waitForLock('form');
    this.drag = { panel, area: areaOf(this.page, panel), start: start.device, at: start.device };
  }

  // Moves of (dx, dy) CSS pixels each, under the lock.
  async dragBy(...moves) {
    for (const [dx, dy] of moves) {
      await this.page.moveLockedBy(dx, dy);
      this.drag.at = stopped(this.drag.area, { x: this.drag.at.x + dx * ratio, y: this.drag.at.y + dy * ratio });
    }
  }

  // The angles the drag gives at the pointer's place.
  turnAt(at = this.drag.at) {
    const [ax, ay, az] = this.angles, x = DragFactor * (at.x - this.drag.start.x), y = DragFactor * (at.y - this.drag.start.y);
    return this.drag.panel === 'panel1' ? [(ax + x) % 360, (ay + y) % 360, az] : [(ax + x) % 360, ay, (az + y) % 360];
  }

  // Waits for the lock to be lifted: a lock still held while the next drag
  // asks for its own would pass for it, and that drag's moves would be taken
  // as positions.
  async release(at) {
    await this.page.up();
    await this.page.waitForLock(null);
    this.angles = this.turnAt(at);
    this.drag = null;
  }

  // The page's buffer and what the screen shows, each against the library's picture.
  async expectPicture(what, turn) {
    const { right, left, bottom, top } = this.paintBox, width = right - left, height = bottom - top;
    const expected = pictures.expected(width, height, this.rect, turn);
    const shot = path.join(options.shots, `${this.label}-${++this.shots}.png`);
    const inBuffer = difference(await this.page.canvasPixels(), expected, width);
    check(!inBuffer, `${what}: in the page's back buffer ${inBuffer}`);
    const onScreen = difference(await this.page.shownPixels(shot), expected, width);
    check(!onScreen, `${what}: on the screen ${onScreen} (${shot})`);
  }

  async expectDrawnPointerAt(at) {
    const drawn = await this.page.drawnPointer();
    checkEqual(drawn && { x: drawn.x - this.page.origin.x, y: drawn.y - this.page.origin.y }, at, 'the drawn pointer');
  }

  // A rectangle small enough to stay in front of the eye at every distance
  // the slider passes on its way to 0, tilted about X.
  async tiltSmallRectangle() {
    await this.selectRectangle({ x: 100, y: 100 }, { x: 130, y: 120 });
    await this.pressInPanel('panel1', 60, 60);
    await this.dragBy([4, 0]);
    await this.release();
  }

  // Distance 0, with the rectangle tilted, raises the box on the last key.
  async slideToZero() {
    const steps = -(await this.page.slider()) / 2;
    for (let i = 0; i < steps; ++i) await this.page.key('PageDown');
    checkEqual(await this.page.slider(), 0, 'the slider');
  }

  async expectBox(title) {
    const box = await this.page.box();
    check(box, 'no error box is up');
    checkEqual(box.title, title, "the box's title");
    check(ErrorTexts.includes(box.text), `the box says "${box.text}"`);
    checkEqual(box.focused, 'ok', 'the focus');
  }

  async clickOk() {
    const ok = await this.page.page.$('#ok');
    await ok.click();
  }
}

const Scenarios = {
  async 'the form lies at the design layout scaled by the font, drawn pixel for pixel, titled by its file'(page) {
    const textHeight = Math.round(12 * ratio);
    const mulDiv = (n) => Math.round((n * textHeight) / 12);
    const scaled = (l, t, w, h) => ({ left: mulDiv(l), top: mulDiv(t), right: mulDiv(l + w), bottom: mulDiv(t + h) });
    checkEqual(areaOf(page, 'paintbox'), scaled(8, 8, 289, 289), 'the drawing area');
    checkEqual(areaOf(page, 'panel1'), scaled(304, 8, 120, 120), 'the XY panel');
    checkEqual(areaOf(page, 'panel2'), scaled(304, 136, 120, 120), 'the XZ panel');
    checkEqual(areaOf(page, 'trackbar'), scaled(304, 264, 121, 33), 'the slider');
    checkEqual(areaOf(page, 'form'), scaled(0, 0, 436, 308), 'the client area');
    const canvas = await page.page.evaluate(() => {
      const c = document.getElementById('paintbox');
      return { width: c.width, height: c.height };
    });
    checkEqual(canvas, { width: areaOf(page, 'paintbox').right - areaOf(page, 'paintbox').left,
      height: areaOf(page, 'paintbox').bottom - areaOf(page, 'paintbox').top }, "the back buffer's size");
    checkEqual(await page.page.title(), 'rotate3d', 'the title');
    checkEqual(await page.slider(), -500, 'the slider');
    const panelText = await page.page.evaluate(() => ['panel1', 'panel2'].map((id) => document.getElementById(id).textContent));
    checkEqual(panelText, ['XY', 'XZ'], "the panels' captions");
  },

  async 'a rectangle selected and turned in XY then in XZ shows the library picture of each turn'(page, user) {
    await user.selectRectangle({ x: 40, y: 60 }, { x: 240, y: 220 });
    await user.expectPicture('the selected rectangle');
    await user.pressInPanel('panel1', 60, 60);
    await user.dragBy([8, 0], [4, 12]);
    await user.expectPicture('during the XY drag', [...user.turnAt(), -500]);
    await user.release();
    await user.pressInPanel('panel2', 40, 40);
    await user.dragBy([-8, 4], [0, 8]);
    await user.expectPicture('during the XZ drag', [...user.turnAt(), -500]);
    await user.release();
    await user.expectPicture('after both drags', [...user.angles, -500]);
    checkEqual(await page.locked(), null, 'the lock after the release');
  },

  async 'a panel drag stops the pointer at all four edges and frees it on the release'(page, user) {
    await user.selectRectangle({ x: 20, y: 20 }, { x: 200, y: 160 });
    for (const panel of ['panel1', 'panel2']) {
      await user.pressInPanel(panel, 60, 60);
      const area = user.drag.area;
      const edges = [['right', [400, 0], (at) => at.x === area.right - 1], ['bottom', [0, 400], (at) => at.y === area.bottom - 1],
        ['left', [-400, 0], (at) => at.x === area.left], ['top', [0, -400], (at) => at.y === area.top]];
      for (const [edge, move, isThere] of edges) {
        await user.dragBy(move);
        check(isThere(user.drag.at), `the model pointer is not at the ${edge} edge`);
        await user.expectDrawnPointerAt(user.drag.at);
        await user.expectPicture(`${panel} at its ${edge} edge`, [...user.turnAt(), -500]);
      }
      await user.release();
      checkEqual(await page.locked(), null, `the lock after the ${panel} drag`);
      checkEqual(await page.drawnPointer(), null, 'the drawn pointer after the release');
    }
    // Free: the pointer now reaches the drawing area, and the picture stays.
    await page.moveTo(page.pointIn('paintbox', 100, 100));
    await user.expectPicture('after the releases', [...user.angles, -500]);
  },

  async "the slider's keys step the distance as a track bar's do, each redrawing"(page, user) {
    await user.selectRectangle({ x: 40, y: 40 }, { x: 240, y: 200 });
    await user.pressInPanel('panel1', 60, 60);
    await user.dragBy([12, 8]);
    await user.release();
    const steps = [['ArrowRight', -499], ['ArrowDown', -498], ['ArrowLeft', -499], ['ArrowUp', -500], ['PageDown', -498],
      ['PageUp', -500], ['PageUp', -502], ['End', 1000], ['ArrowRight', 1000], ['Home', -1000], ['ArrowUp', -1000]];
    for (const [key, distance] of steps) {
      await page.key(key);
      checkEqual(await page.slider(), distance, `the slider after ${key}`);
      await user.expectPicture(`after ${key}`, [...user.angles, distance]);
    }
  },

  async 'at distance 0 the box is answered by a click and by Return, and the drag is confined again after OK'(page, user) {
    await user.tiltSmallRectangle();
    await user.slideToZero();
    await user.expectBox('rotate3d');
    await user.clickOk();
    checkEqual(await page.box(), null, 'the box after the click');
    await user.pressInPanel('panel2', 60, 60);
    await user.dragBy([4, 4]);
    await user.expectBox('rotate3d');
    await page.waitForLock(null);
    await page.key('Enter');
    checkEqual(await page.box(), null, 'the box after Return');
    await page.waitForLock('form');
    await user.release();
    await page.waitForLock(null);
  },

  // As Firefox's own moves come, after the box closes and as the lock takes hold.
  async 'under the lock a move with no button held or no movement is the browser\'s own and turns nothing'(page, user) {
    await user.selectRectangle({ x: 40, y: 60 }, { x: 240, y: 220 });
    await user.pressInPanel('panel1', 60, 60);
    await user.dragBy([8, 0]);
    for (const [buttons, movementX] of [[0, 40], [1, 0]]) {
      await page.page.evaluate((init) => window.dispatchEvent(new PointerEvent('pointermove', init)),
        { pointerId: 1, pointerType: 'mouse', button: -1, buttons, movementX, movementY: 0, clientX: 10, clientY: 10 });
      await user.expectPicture(`after a move with buttons ${buttons} and movement ${movementX}`, [...user.turnAt(), -500]);
    }
    await user.dragBy([0, 4]);
    await user.expectPicture('after the next move of the hand', [...user.turnAt(), -500]);
    await user.release();
  },

  async "the moves under the lock turn the rectangle before the lock's change event comes"(page, user) {
    await user.selectRectangle({ x: 40, y: 60 }, { x: 240, y: 220 });
    await user.pressInPanel('panel1', 60, 60);
    await user.dragBy([8, 0], [0, 4]);
    await user.expectPicture('during the drag', [...user.turnAt(), -500]);
    await user.release();
    await user.expectPicture('after the release', [...user.angles, -500]);
  },

  async 'a release while the box is up ends the drag where the confined pointer would have stopped'(page, user) {
    await user.tiltSmallRectangle();
    await user.slideToZero();
    await user.clickOk();
    await user.pressInPanel('panel1', 40, 80);
    await user.dragBy([4, 0]);
    await user.expectBox('rotate3d');
    await page.waitForLock(null);
    // Off the panel, right and below, where a confined pointer could not go.
    const off = page.pointIn('form', 700, 400);
    await page.moveTo(off);
    await user.release(stopped(user.drag.area, off.device));
    await page.key('Enter');
    checkEqual(await page.box(), null, 'the box after Return');
    checkEqual(await page.locked(), null, 'the lock after OK');
    // The stored turn shows at the next distance.
    await page.page.focus('#trackbar');
    await page.key('Home');
    await user.expectPicture('the stored turn at -1000', [...user.angles, -1000]);
  },
};

// The split page's directory over HTTP on a port of the loopback interface.
async function serve(directory) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((request, response) => {
    const file = path.join(directory, path.basename(new URL(request.url, 'http://localhost').pathname));
    if (!fs.existsSync(file)) return response.writeHead(404).end();
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

const Served = 'the split page served over HTTP lays the form out and turns the rectangle as the single file does';
let server = null;
if (options.split) {
  server = await serve(path.resolve(options.split));
  Scenarios[Served] = async (page, user) => {
    await Scenarios['the form lies at the design layout scaled by the font, drawn pixel for pixel, titled by its file'](page, user);
    await Scenarios['a rectangle selected and turned in XY then in XZ shows the library picture of each turn'](page, user);
  };
}

async function titledCopy(name) {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'rotate3d-page-'));
  const copy = path.join(directory, name);
  fs.copyFileSync(options.page, copy);
  return pathToFileURL(copy).href;
}

Scenarios['a page named DEMO.Page.html is captioned DEMO.Page and its box titled Demo'] = async (page, user) => {
  checkEqual(await page.page.title(), 'DEMO.Page', 'the title');
  await user.tiltSmallRectangle();
  await user.slideToZero();
  await user.expectBox('Demo');
  await page.key('Enter');
};
// The names and roles a screen reader is given, from Chromium's accessibility tree.
if (options.browser === 'chromium') {
  Scenarios['the controls and the box have their names, roles and descriptions in the accessibility tree'] = async (page, user) => {
    const find = (tree, role, name) => {
      if (tree.role === role && tree.name === name) return tree;
      for (const child of tree.children ?? []) {
        const found = find(child, role, name);
        if (found) return found;
      }
      return null;
    };
    const drawing = 'Drag out a rectangle here with any mouse button, or with the arrow keys between two presses of ' +
      'Space; it is drawn turned and in perspective';
    const expected = [['image', 'Drawing area', `${PictureAtStart}. ${drawing}`],
      ['group', 'XY', 'Turns the rectangle about the X axis by a horizontal drag or Left and Right, about the Y axis by ' +
        'a vertical drag or Up and Down'],
      ['group', 'XZ', 'Turns the rectangle about the X axis by a horizontal drag or Left and Right, about the Z axis by ' +
        'a vertical drag or Up and Down'],
      ['slider', 'Eye distance', "The eye's distance in the perspective projection, from -1000 to 1000"]];
    let tree = await page.page.accessibility.snapshot({ interestingOnly: false });
    for (const [role, name, description] of expected) {
      const node = find(tree, role, name);
      check(node, `no ${role} named "${name}" in ${JSON.stringify(tree).slice(0, 2000)}`);
      checkEqual(node.description, description, `the description of "${name}"`);
    }
    await user.tiltSmallRectangle();
    tree = await page.page.accessibility.snapshot({ interestingOnly: false });
    checkEqual(find(tree, 'image', 'Drawing area').description, `${pictureDescription(user.rect, user.angles, -500)}. ${drawing}`,
      'the drawing area after a turn');
    await user.slideToZero();
    tree = await page.page.accessibility.snapshot({ interestingOnly: false });
    const box = find(tree, 'alertdialog', 'rotate3d');
    check(box, 'no alert dialog named "rotate3d"');
    check(ErrorTexts.includes(box.description), `the box is described as "${box.description}"`);
    check(find(box, 'button', 'OK'), 'the box has no OK button');
  };

  // Without the Pointer Lock API (as on a touch screen or where a browser
  // refuses it), the pointer's position is kept in the panel instead.
  Scenarios['without the pointer lock a panel drag turns only as far as the panel reaches, said once'] = async (page, user) => {
    await user.selectRectangle({ x: 40, y: 40 }, { x: 240, y: 200 });
    for (const [panel, far] of [['panel1', { x: 700, y: -100 }], ['panel2', { x: -200, y: 900 }]]) {
      const start = page.pointIn(panel, 60, 60);
      await page.moveTo(start);
      await page.down();
      user.drag = { panel, area: areaOf(page, panel), start: start.device, at: start.device };
      const off = page.pointIn(panel, far.x, far.y);
      await page.moveTo(off);
      user.drag.at = stopped(user.drag.area, off.device);
      await user.expectPicture(`${panel} dragged off the panel`, [...user.turnAt(), -500]);
      await user.release();
      checkEqual(await page.locked(), null, 'the lock');
    }
    const said = page.console.filter((line) => line.includes('cannot be locked'));
    checkEqual(said.length, 1, 'the times the page said so');
  };
}

// A finger drags as the left button does; touch has no pointer lock, so the
// position is kept in the panel, and the page says so once.
if (options.browser === 'chromium' && !options.xtest) {
  Scenarios['a touch selects a rectangle and turns it only as far as the panel reaches'] = async (page, user) => {
    const touch = page.page.touchscreen;
    const a = page.pointIn('paintbox', 40, 40), b = page.pointIn('paintbox', 240, 200);
    await touch.touchStart(a.css.x, a.css.y);
    await touch.touchMove(b.css.x, b.css.y);
    await touch.touchEnd();
    const local = (p) => ({ x: p.device.x - user.paintBox.left, y: p.device.y - user.paintBox.top });
    user.rect = { left: local(a).x, top: local(a).y, right: local(b).x, bottom: local(b).y };
    await user.expectPicture('the rectangle a touch selected');
    const start = page.pointIn('panel1', 60, 60), off = page.pointIn('panel1', 400, 20);
    await touch.touchStart(start.css.x, start.css.y);
    user.drag = { panel: 'panel1', area: areaOf(page, 'panel1'), start: start.device, at: start.device };
    await touch.touchMove(off.css.x, off.css.y);
    user.drag.at = stopped(user.drag.area, off.device);
    await user.expectPicture('a touch dragged off XY', [...user.turnAt(), -500]);
    await touch.touchEnd();
    checkEqual(page.console.filter((line) => line.includes('cannot be locked')).length, 1, 'the times the page said so');
  };
}

// The keyboard alone: Tab's round is the drawing area, XY, XZ, the slider.
Scenarios['the keyboard alone draws a rectangle, turns it in both panels and goes on after the box'] = async (page, user) => {
  const focused = () => page.page.evaluate(() => document.activeElement.id);
  const shiftTab = async () => {
    await page.page.keyboard.down('Shift');
    await page.key('Tab');
    await page.page.keyboard.up('Shift');
  };
  checkEqual(await focused(), 'trackbar', 'the focus at the start');
  for (const id of ['panel2', 'panel1', 'paintbox']) {
    await shiftTab();
    checkEqual(await focused(), id, 'the focus after Shift+Tab');
  }
  const pointer = () => page.page.evaluate(() => [0, 1].map((f) => Module._rotate3d_keyboard_pointer(f)));
  const [x, y] = await pointer();
  const shifted = async (key, times) => {
    await page.page.keyboard.down('Shift');
    for (let i = 0; i < times; ++i) await page.key(key);
    await page.page.keyboard.up('Shift');
  };
  await page.key('Space');
  await shifted('ArrowLeft', 2);
  await shifted('ArrowUp', 1);
  await page.key('ArrowRight');
  await page.key('Space');
  user.rect = { left: x, top: y, right: x - 19, bottom: y - 10 };
  await user.expectPicture('the rectangle the keys selected');
  // A panel's arrow is a drag of a pixel, ten with Shift: 3 degrees a pixel.
  await page.key('Tab');
  checkEqual(await focused(), 'panel1', 'the focus after Tab');
  for (const key of ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowLeft']) await page.key(key);
  user.angles = [-3, 3, 0];
  await user.expectPicture('turned in XY both ways', [...user.angles, -500]);
  await page.key('Tab');
  await shifted('ArrowUp', 2);
  user.angles = [-3, 3, -60];
  await user.expectPicture('turned in XZ', [...user.angles, -500]);
  checkEqual(await page.locked(), null, 'the lock: a key never takes the pointer');
  await page.key('Tab');
  checkEqual(await focused(), 'trackbar', 'the focus after the last Tab');
  await user.slideToZero();
  await user.expectBox('rotate3d');
  await page.key('Enter');
  checkEqual(await page.box(), null, 'the box after Return');
  checkEqual(await focused(), 'trackbar', 'the focus after the box');
  await page.key('PageUp');
  await user.expectPicture('going on after the box', [...user.angles, -2]);
};

const BeforeLoad = {
  // As a busy browser may: the lock holds, but its change event is late.
  "the moves under the lock turn the rectangle before the lock's change event comes": () => {
    const listen = Document.prototype.addEventListener;
    Document.prototype.addEventListener = function (type, listener, ...rest) {
      const late = (event) => setTimeout(() => listener.call(this, event), 1000);
      return listen.call(this, type, type === 'pointerlockchange' ? late : listener, ...rest);
    };
  },
  'without the pointer lock a panel drag turns only as far as the panel reaches, said once': () => {
    delete Element.prototype.requestPointerLock;
  },
};

const PageOf = { 'a page named DEMO.Page.html is captioned DEMO.Page and its box titled Demo': 'DEMO.Page.html' };

// Firefox's synthetic input under the lock has made movement no mouse made,
// in ways the page cannot always tell from the user's (it drops the two kinds
// it can): a scenario that fails there gets two more tries, its failures printed.
const Tries = options.browser === 'firefox' ? 3 : 1;

async function runScenario(name, scenario) {
  let url = PageOf[name] ? await titledCopy(PageOf[name]) : pathToFileURL(path.resolve(options.page)).href;
  if (name === Served) url = `http://127.0.0.1:${server.address().port}/rotate3d.html`;
  const page = await new TPage(browser, options.browser, ratio, url, options.xtest).open(BeforeLoad[name]);
  const label = `${options.browser}${options.xtest ? '-xtest' : ''}-${options.ratio}-${name.split(' ').slice(0, 4).join('-')}`.replace(/[^\w.-]/g, '');
  try {
    await scenario(page, new TUser(page, label));
    return null;
  } catch (error) {
    const where = error.stack.split('\n').filter((line) => line.includes('tests/web/')).slice(0, 3).join(' < ');
    return `${error.message}\n  at ${where}\n  console: ${page.console.join(' | ')}`;
  } finally {
    await page.close();
  }
}

const browser = await launchBrowser(options.browser, ratio, options.headful || options.xtest, options.xtest);
let failures = 0;
try {
  for (const [name, scenario] of Object.entries(Scenarios)) {
    if (options.only && !name.includes(options.only)) continue;
    const failed = [];
    for (let i = 0; i < Tries; ++i) {
      const failure = await runScenario(name, scenario);
      if (!failure) break;
      failed.push(failure);
    }
    if (failed.length === Tries) {
      ++failures;
      console.log(`not ok - ${name}\n  ${failed.join('\n  ')}`);
    } else {
      console.log(`ok - ${name}${failed.map((failure) => `\n  # try ${failed.indexOf(failure) + 1} failed: ${failure}`).join('')}`);
    }
  }
} finally {
  await browser.close();
  server?.close();
}
process.exit(failures ? 1 : 0);

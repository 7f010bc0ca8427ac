// The page around the form core: it lays the controls out where the core
// says, translates the DOM's events, shows the back buffer and the error box,
// and keeps the pointer in a panel during its drag. Runs before the module
// starts (--pre-js), in the module's own scope.
'use strict';

const Control = { PaintBox1: 0, Panel1: 1, Panel2: 2, TrackBar1: 3 };
const Button = { Left: 1, Right: 2, Middle: 4 };
const Kind = { Press: 0, Move: 1, Release: 2 };
// The keys the drawing area and the panels answer, in the core's order (TKey).
const KeyOfDom = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, ' ': 4, Enter: 5 };
const Keyed = [['paintbox', Control.PaintBox1], ['panel1', Control.Panel1], ['panel2', Control.Panel2]];
const FontFamily = 'rotate3d form';

// DOM's event.button, and its event.buttons bits, in the core's terms.
const ButtonOfDom = [Button.Left, Button.Middle, Button.Right];
function heldOf(buttons) {
  return (buttons & 1 ? Button.Left : 0) | (buttons & 2 ? Button.Right : 0) | (buttons & 4 ? Button.Middle : 0);
}

// A CSS position at a fractional ratio lands a hair below the device pixel it stands for.
const Epsilon = 1e-4;
function toDevice(css, ratio) { return Math.floor(css * ratio + Epsilon); }

const Rotate3dPage = {
  ratio: 1,
  origin: { x: 0, y: 0 },
  // The pointer as the form sees it, in the form's client pixels: where the
  // page's own pointer is while locked, fractional as the movements add up.
  pointer: { x: 0, y: 0 },
  pointerId: 1,
  pointerType: 'mouse',
  // free, locking (asked, not yet granted), locked, or clamped (the lock
  // refused or unavailable: pointer capture with the position kept in the panel).
  mode: 'free',
  confinement: null,
  lockRefusalSaid: false,
  boxes: [],
  // Where the keyboard was before the first box came up: it goes back there.
  focusBeforeBox: null,
  context: null,

  element(id) { return document.getElementById(id); },

  setCaption(caption) {
    document.title = caption;
  },

  measureFont(height) {
    const context = document.createElement('canvas').getContext('2d');
    context.font = height + 'px "' + FontFamily + '"';
    const metrics = context.measureText('XYZ');
    return Math.round(metrics.fontBoundingBoxAscent) + Math.round(metrics.fontBoundingBoxDescent);
  },

  blit(bytes, width, height, x, y, w, h) {
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, bytes, width * height * 4);
    this.context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
  },

  trackBarPosition() {
    return Number(this.element('trackbar').value);
  },

  // ---- The layout -------------------------------------------------------------

  // Each control at its device pixels; CSS takes them divided by the ratio.
  place(element, control) {
    const css = (device) => device / this.ratio + 'px';
    const field = (i) => Module._rotate3d_bounds(control, i);
    Object.assign(element.style, { left: css(field(0)), top: css(field(1)), width: css(field(2)), height: css(field(3)) });
    return { width: field(2), height: field(3) };
  },

  layOut() {
    const form = this.element('form');
    const css = (device) => device / this.ratio + 'px';
    form.style.width = css(Module._rotate3d_client_size(0));
    form.style.height = css(Module._rotate3d_client_size(1));
    form.style.fontSize = css(Module._rotate3d_font_height());
    form.style.setProperty('--pixel', css(1));
    const canvas = this.element('paintbox');
    const size = this.place(canvas, Control.PaintBox1);
    canvas.width = size.width;
    canvas.height = size.height;
    this.context = canvas.getContext('2d');
    this.place(this.element('panel1'), Control.Panel1);
    this.place(this.element('panel2'), Control.Panel2);
    this.place(this.element('trackbar'), Control.TrackBar1);
  },

  // The form's client origin in the viewport, in device pixels.
  followOrigin() {
    const box = this.element('form').getBoundingClientRect();
    this.origin = { x: Math.round(box.left * this.ratio), y: Math.round(box.top * this.ratio) };
    Module._rotate3d_set_form_origin(this.origin.x, this.origin.y);
  },

  // ---- The mouse ----------------------------------------------------------------

  // Where the event puts the pointer, in the form's client pixels.
  pointOf(event) {
    if (this.mode === 'locked') {
      const movement = this.movementOf(event);
      this.pointer.x += movement.x * this.ratio;
      this.pointer.y += movement.y * this.ratio;
    } else {
      this.pointer.x = toDevice(event.clientX, this.ratio) - this.origin.x;
      this.pointer.y = toDevice(event.clientY, this.ratio) - this.origin.y;
    }
    if (this.confinement && this.mode !== 'free') this.keepInConfinement();
    this.showPointer();
    return { x: Math.floor(this.pointer.x), y: Math.floor(this.pointer.y) };
  },

  // A move's movement, in CSS pixels: of every move it stands for where the
  // browser has merged several.
  movementOf(event) {
    // Emscripten 3.1.6's optimiser reads no ?. nor ??.
    const merged = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
    const moves = merged.length ? merged : [event];
    return moves.reduce((sum, move) => ({ x: sum.x + move.movementX, y: sum.y + move.movementY }), { x: 0, y: 0 });
  },

  // Stopped where a confined pointer stops.
  keepInConfinement() {
    const x = Math.floor(this.pointer.x), y = Math.floor(this.pointer.y);
    const stopX = Module._rotate3d_confined(x, y, 0), stopY = Module._rotate3d_confined(x, y, 1);
    if (stopX !== x) this.pointer.x = stopX;
    if (stopY !== y) this.pointer.y = stopY;
  },

  showPointer() {
    const drawn = this.element('pointer');
    drawn.style.display = this.mode === 'locked' ? 'block' : 'none';
    drawn.style.left = (this.origin.x + Math.floor(this.pointer.x)) / this.ratio + 'px';
    drawn.style.top = (this.origin.y + Math.floor(this.pointer.y)) / this.ratio + 'px';
  },

  send(kind, button, event, at) {
    Module._rotate3d_mouse(kind, button, heldOf(event.buttons), at.x, at.y, Math.round(event.timeStamp * 1000) + 1);
  },

  // Presses reach the form only over it; moves and releases anywhere, as
  // under the window system's implicit grab.
  onPointer(event) {
    if (this.boxes.length) return this.underBox(event);
    // The lock's change event can come after the first moves under it, whose
    // positions stay where the lock was taken.
    if (this.mode === 'locking' && document.pointerLockElement === this.element('form')) this.mode = 'locked';
    // Firefox makes moves of its own when the lock takes hold: one without
    // movement, and after the box closes one that says no button is held, its
    // position the lock's first and, under the lock, that less the viewport's
    // centre for its movement. The lock is asked for only while a panel drag's
    // button is held, so neither is the user's.
    if ((this.mode === 'locked' || this.mode === 'locking') && event.type === 'pointermove' && event.button < 0) {
      const movement = this.movementOf(event);
      if (!event.buttons || (this.mode === 'locked' && !movement.x && !movement.y)) return;
    }
    this.followOrigin();
    if (event.type === 'pointerdown' || event.type === 'pointerup' || event.type === 'pointercancel') {
      this.pointerId = event.pointerId;
      this.pointerType = event.pointerType;
    }
    const at = this.pointOf(event);
    const button = event.type === 'pointercancel' ? Button.Left : ButtonOfDom[event.button];
    // A second button pressed or let go while another is held comes as a move.
    let kind = Kind.Move;
    if (event.type === 'pointerdown') kind = Kind.Press;
    else if (event.type === 'pointerup' || event.type === 'pointercancel') kind = Kind.Release;
    else if (button) kind = heldOf(event.buttons) & button ? Kind.Press : Kind.Release;
    if (kind === Kind.Press && !this.element('form').contains(event.target) && this.mode !== 'locked') return;
    const taken = Module._rotate3d_takes_mouse(at.x, at.y, kind === Kind.Move ? 1 : 0);
    if (taken && event.cancelable && kind !== Kind.Move) event.preventDefault();
    if (kind === Kind.Move || button) this.send(kind, button || Button.Left, event, at);
  },

  // The box is modal: the form hears nothing, but a button let go now ends a
  // panel drag once the box is answered.
  underBox(event) {
    const button = ButtonOfDom[event.button];
    if (!button || event.type === 'pointerdown') return;
    if (event.type === 'pointermove' && heldOf(event.buttons) & button) return;
    this.followOrigin();
    const x = toDevice(event.clientX, this.ratio) - this.origin.x, y = toDevice(event.clientY, this.ratio) - this.origin.y;
    Module._rotate3d_released_under_box(button, x, y);
  },

  // ---- The confinement ------------------------------------------------------------

  confine(left, top, right, bottom) {
    this.confinement = { left, top, right, bottom };
    const form = this.element('form');
    if (this.pointerType === 'mouse' && form.requestPointerLock) {
      this.mode = 'locking';
      const asked = form.requestPointerLock();
      if (asked && asked.catch) asked.catch(() => this.lockRefusedNow());
    } else {
      this.clampInstead();
    }
  },

  // Each drag asks again: a browser may refuse one only because the last
  // lock was lifted a moment before.
  lockRefusedNow() {
    if (this.mode !== 'locking') return;
    this.clampInstead();
  },

  clampInstead() {
    this.mode = 'clamped';
    if (!this.lockRefusalSaid) {
      this.lockRefusalSaid = true;
      console.info('rotate3d: the pointer cannot be locked here; a panel drag keeps its position inside the panel instead');
    }
    this.holdCapture(true);
  },

  onLockChange() {
    const locked = document.pointerLockElement === this.element('form');
    if (locked && this.mode === 'locking') this.mode = 'locked';
    // Lifted by the browser (Escape): the drag goes on with the position clamped.
    else if (!locked && this.mode === 'locked') this.clampInstead();
    this.showPointer();
  },

  free() {
    this.confinement = null;
    const wasLocked = this.mode === 'locked' || this.mode === 'locking';
    this.mode = 'free';
    if (wasLocked && document.pointerLockElement) document.exitPointerLock();
    this.holdCapture(false);
    this.showPointer();
  },

  // The pointer capture throws under the lock, which needs none.
  holdCapture(hold) {
    const form = this.element('form');
    try {
      if (hold && !document.pointerLockElement) form.setPointerCapture(this.pointerId);
      else if (!hold && form.hasPointerCapture(this.pointerId)) form.releasePointerCapture(this.pointerId);
    } catch (error) {
      // The pointer has gone (a touch lifted) or is locked: nothing to hold.
    }
  },

  // ---- The error box ----------------------------------------------------------------

  // Boxes raised while one is up wait their turn; the last raised is answered first.
  showErrorBox(title, text) {
    if (!this.boxes.length) this.focusBeforeBox = document.activeElement;
    this.boxes.push({ title, text });
    this.showLastBox();
  },

  showLastBox() {
    const box = this.element('errorbox');
    const { title, text } = this.boxes[this.boxes.length - 1];
    this.element('errortitle').textContent = title;
    this.element('errortext').textContent = text;
    if (!box.open) box.showModal();
    this.element('ok').focus();
  },

  answerBox() {
    if (!this.boxes.length) return;
    this.boxes.pop();
    if (!this.boxes.length) this.element('errorbox').close();
    Module._rotate3d_error_box_answered();
    if (this.boxes.length) this.showLastBox();
    else if (this.focusBeforeBox) this.focusBeforeBox.focus();
  },

  // ---- The slider -------------------------------------------------------------------

  // A horizontal track bar's keys: Up and Page Up lower the value as Left does.
  sliderKey(event) {
    const slider = event.target;
    const steps = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1, PageUp: -2, PageDown: 2 };
    const min = Number(slider.min), max = Number(slider.max), value = Number(slider.value);
    let next;
    if (event.key in steps) next = value + steps[event.key];
    else if (event.key === 'Home') next = min;
    else if (event.key === 'End') next = max;
    else return;
    event.preventDefault();
    slider.value = String(Math.min(max, Math.max(min, next)));
    this.sliderChanged();
  },

  sliderChanged() {
    Module._rotate3d_slider_changed();
  },

  // ---- The keyboard and screen readers ------------------------------------------------

  // A key on the drawing area or a panel with the focus runs the mouse's
  // handlers where the core's keyboard rules say; it never moves the pointer.
  controlKey(event, control) {
    if (event.ctrlKey || event.altKey || event.metaKey || !(event.key in KeyOfDom)) return;
    if (!Module._rotate3d_key(control, KeyOfDom[event.key], event.shiftKey ? 1 : 0)) return;
    event.preventDefault();
    this.showKeyboardPointer();
  },

  // Not for the box: the keyboard comes back after it.
  controlBlurred(control) {
    if (this.boxes.length) return;
    Module._rotate3d_focus_lost(control);
    this.showKeyboardPointer();
  },

  // Two marks on the face beside the drawing area point at the keyboard's
  // pointer while the area has the focus: filled while it is pressed.
  showKeyboardPointer() {
    const marks = this.element('keymarks');
    const canvas = this.element('paintbox');
    marks.style.display = document.activeElement === canvas ? 'block' : 'none';
    if (marks.style.display === 'none') return;
    const x = Module._rotate3d_keyboard_pointer(0), y = Module._rotate3d_keyboard_pointer(1);
    const left = canvas.offsetLeft, top = canvas.offsetTop;
    Object.assign(this.element('keymarkx').style, { left: left + (x + 0.5) / this.ratio - 3 + 'px', top: top - 8 + 'px' });
    Object.assign(this.element('keymarky').style, { left: left - 8 + 'px', top: top + (y + 0.5) / this.ratio - 3 + 'px' });
    marks.classList.toggle('pressed', Module._rotate3d_keyboard_pointer(2) !== 0);
  },

  describe(id, control) {
    const text = (field) => UTF8ToString(Module._rotate3d_accessible_text(control, field));
    this.element(id).setAttribute('aria-label', text(0));
    this.element(id).setAttribute('aria-description', text(1));
  },

  // The drawing area's description gives the picture; the core says when it changed.
  describePicture(description) {
    this.element('paintbox').setAttribute('aria-description', description);
  },

  // ---- Start -----------------------------------------------------------------------

  listen() {
    const form = this.element('form');
    form.addEventListener('pointerdown', (event) => this.onPointer(event));
    for (const type of ['pointermove', 'pointerup', 'pointercancel'])
      window.addEventListener(type, (event) => this.onPointer(event));
    form.addEventListener('contextmenu', (event) => event.preventDefault());
    // No focus leaves the slider for a press the handlers take.
    form.addEventListener('mousedown', (event) => {
      if (event.target !== this.element('trackbar')) event.preventDefault();
    });
    document.addEventListener('pointerlockchange', () => this.onLockChange());
    document.addEventListener('pointerlockerror', () => this.lockRefusedNow());
    const slider = this.element('trackbar');
    slider.addEventListener('keydown', (event) => this.sliderKey(event));
    slider.addEventListener('input', () => this.sliderChanged());
    slider.addEventListener('change', () => this.sliderChanged());
    // Emscripten 3.1.6's optimiser mangles a destructured loop variable.
    for (const entry of Keyed) {
      const element = this.element(entry[0]), control = entry[1];
      element.addEventListener('keydown', (event) => this.controlKey(event, control));
      element.addEventListener('focus', () => this.showKeyboardPointer());
      element.addEventListener('blur', () => this.controlBlurred(control));
    }
    const box = this.element('errorbox');
    this.element('ok').addEventListener('click', () => this.answerBox());
    box.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      this.answerBox();
    });
    box.addEventListener('cancel', (event) => {
      event.preventDefault();
      this.answerBox();
    });
    window.addEventListener('pagehide', () => Module._rotate3d_destroy());
  },

  async start() {
    this.ratio = window.devicePixelRatio || 1;
    await document.fonts.load('12px "' + FontFamily + '"');
    ccall('rotate3d_start', null, ['string', 'number'], [decodeURIComponent(location.pathname), this.ratio]);
    this.layOut();
    this.followOrigin();
    for (const entry of Keyed.concat([['trackbar', Control.TrackBar1]])) this.describe(entry[0], entry[1]);
    this.listen();
    const slider = this.element('trackbar');
    slider.value = '-500';
    slider.focus();
    Module._rotate3d_create();
    document.documentElement.dataset.ready = 'true';
  },
};

Module.onRuntimeInitialized = () => Rotate3dPage.start();

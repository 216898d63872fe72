// The program's 80x25 screen on the page: a canvas for the cells'
// backgrounds, blocks and lines, a text layer of the same glyphs (for
// reading and copying) and the cursor. The program hands it each screen as
// 25 rows of text and 2000 attribute bytes.

import { drawnAsShape, shape } from './cell_shapes.js';
import { Emitter, Holdings } from './plugin.js';
import { COLUMNS, ROWS } from './program_interface.js';

// A cell of the PC's text screen, 9 x 16 pixels on a 4:3 monitor, is 2.4
// times as high as it is wide.
const CELL_ASPECT = 2.4;
const FONT = '"DejaVu Sans Mono", Menlo, Consolas, "Liberation Mono", monospace';
// Text smaller than this is hard to read: the larger view then shows the
// screen beside it (body[data-small-text]).
export const LEGIBLE_PX = 14;
// A window this low and wide has the larger view and the keys beside the
// screen (zobira.css has the same query).
const BESIDE = '(orientation: landscape) and (max-height: 540px)';
// The cursor's blinking, 0.53 s a blink, shown for the first half: as
// opacity, which the browser animates without the page's main thread.
const BLINK = [{ opacity: 1, easing: 'steps(1)' }, { opacity: 0, offset: 0.5, easing: 'steps(1)' }, { opacity: 1 }];
// The width of an A4 sheet inside its margins, in CSS pixels: the screen
// prints at most this wide.
const PAPER_PX = 680;
// The width the answers (#answers) take at the screen's right.
export const ANSWERS_BESIDE_PX = 190;

// What an attribute byte says: its foreground (0-15), background (0-7) and
// whether it blinks.
export function decodeAttr(attr) {
  return { foreground: attr & 15, background: (attr >> 4) & 7, blink: (attr & 0x80) !== 0 };
}

// The runs of row `y` (0-based) of `text` (its glyphs) and `attrs` (all
// 2000): cells of one attribute that are all shapes or all text, each
// { text, attr, shaped, className } for one span of the text layer.
export function rowRuns(glyphs, attrs, y) {
  const runs = [];
  let x = 0;
  while (x < COLUMNS) {
    const attr = attrs[y * COLUMNS + x];
    const shaped = drawnAsShape(glyphs[x]);
    let end = x + 1;
    while (end < COLUMNS && attrs[y * COLUMNS + end] === attr &&
           drawnAsShape(glyphs[end]) === shaped) ++end;
    const { foreground, blink } = decodeAttr(attr);
    runs.push({
      text: glyphs.slice(x, end).join(''),
      attr,
      shaped,
      className: `f${foreground}${shaped ? ' shape' : ''}${blink ? ' blink' : ''}`,
    });
    x = end;
  }
  return runs;
}

// The rows (0-based) whose text or attributes differ between what is shown
// (`shownText` rows, `shownAttrs`) and the new screen.
export function changedRows(shownText, shownAttrs, rows, attrs) {
  const changed = [];
  for (let y = 0; y < ROWS; ++y) {
    const from = y * COLUMNS;
    let same = rows[y] === shownText[y];
    for (let x = 0; same && x < COLUMNS; ++x) same = attrs[from + x] === shownAttrs[from + x];
    if (!same) changed.push(y);
  }
  return changed;
}

// Whether the answers stand at the right of a screen that the window's
// height allows `width` CSS pixels, in a monitor `room` wide (at `ratio`
// device pixels each): where that costs the screen no size. Elsewhere they
// stand below it.
export function answersFitBeside(room, width, ratio) {
  const cells = (w) => Math.floor((w * ratio) / COLUMNS);
  return cells(Math.min(room - ANSWERS_BESIDE_PX, width)) === cells(Math.min(room, width));
}

// The first CSS length from `x` on that is whole in CSS pixels and in
// device pixels.
export function wholePixels(x, ratio) {
  const start = Math.max(0, Math.ceil(x - 1e-6));
  for (let k = start; k < start + 20; ++k) {
    if (Math.abs(k * ratio - Math.round(k * ratio)) < 1e-6) return k;
  }
  return start;
}

// The screen, a plug-in: the program's screens drawn in `document`'s
// #screen in the program's 16 colours, fitted to the window. Other plug-ins
// ask it where its cells are (cell()) and whether its text is small
// (smallText()), and follow it (observe({ laidOut() })) each time it is
// laid out anew.
export class ScreenView {
  constructor(document, window) {
    this.document = document;
    this.window = window;
    this.events = new Emitter();
    this.state = {
      rows: [],          // the row elements of the text layer
      text: [],          // each row's text as last shown
      attrs: new Uint8Array(COLUMNS * ROWS),
      cursor: [1, 1],
      cellWidth: 8,      // in device pixels, whole ones so that cells meet
      cellHeight: 19,
      cellCss: 0,
      rowCss: 0,
      small: false,
      below: 0,          // the room below the screen it was laid out with
      width: 0,          // the monitor's width it was laid out with
    };
  }

  activate(model, program) {
    this.palette = [];
    for (let i = 0; i < 16; ++i) this.palette.push(program.colour(i));
    this.held = new Holdings();
    this.build();
    if (this.state.cellCss) {
      // Fitted before the program came (fit): its cells are painted as its
      // screens come.
      this.placeCursor();
      this.events.tell('laidOut');
    } else {
      this.layOut();
    }
    this.held.observe(model, { screenShown: (screen) => this.show(screen) });
    this.held.listen(this.window, 'resize', () => this.layOut());
    // The room left below the screen is the controls' (on a touch screen,
    // the answers'): laid out again when their height is no longer the one
    // it was laid out with.
    const { ResizeObserver } = this.window;
    if (ResizeObserver) {
      const watch = new ResizeObserver(() => { if (this.roomBelow() !== this.state.below) this.layOut(); });
      for (const id of ['controls', 'answers']) watch.observe(this.document.getElementById(id));
      this.held.add({ dispose: () => watch.disconnect() });
    }
  }

  dispose() {
    this.held.dispose();
  }

  observe(observer) {
    return this.events.observe(observer);
  }

  // A cell's width and height in CSS pixels (0 before the first layout).
  cell() {
    return [this.state.cellCss, this.state.rowCss];
  }

  // Whether the screen's text is too small to read (the larger view shows).
  smallText() {
    return this.state.small;
  }

  // The cell ([column, row], 1-based) at a point of the window, or null.
  cellAt(clientX, clientY) {
    const box = this.document.getElementById('screen').getBoundingClientRect();
    const [width, height] = this.cell();
    if (!width) return null;
    return [Math.floor((clientX - box.left) / width) + 1, Math.floor((clientY - box.top) / height) + 1];
  }

  build() {
    const { document, state } = this;
    const layer = document.getElementById('rows');
    for (let y = 0; y < ROWS; ++y) {
      const row = this.held.insert(layer, document.createElement('div'));
      row.className = 'row';
      state.rows.push(row);
      state.text.push(' '.repeat(COLUMNS));
    }
    const style = this.held.insert(document.head, document.createElement('style'));
    style.textContent = this.palette.map((colour, i) => `.f${i}{color:${colour}}`).join('');
  }

  // The room the controls below the screen take (on a touch screen, the
  // answers).
  roomBelow() {
    const touch = this.window.matchMedia('(pointer: coarse)').matches;
    return touch ? this.answersHeight() : Math.max(56, this.document.getElementById('controls').offsetHeight + 8);
  }

  answersHeight() {
    return this.document.getElementById('answers').offsetHeight + 8;
  }

  // The screen fitted to the window, its cells painted and the cursor put
  // where it is.
  layOut() {
    this.fit();
    this.paintCells();
    this.placeCursor();
    this.events.tell('laidOut');
  }

  // Fits the grid into the window, in whole device pixels per cell, on whole
  // device pixels of the window, so that cells meet at every zoom. On an
  // upright touch screen it takes the whole width (the larger view below
  // it carries the reading); elsewhere it fits the height too, leaving room
  // below for the controls (New run stays in view) or, on an upright
  // tablet, the answers; a low window (a phone held sideways) has them
  // beside it. With a mouse, the answers stand at the screen's right where
  // the window is wide enough (body[data-answers="beside"]), else below it.
  // Needs nothing of the program: the page fits the frame before the
  // program has arrived. Fitted once more when fitting it took a scroll bar
  // away (or brought one): the monitor is then of another width.
  fit(again = true) {
    const { document, window, state } = this;
    const $ = (id) => document.getElementById(id);
    const ratio = window.devicePixelRatio || 1;
    const box = $('monitor').getBoundingClientRect();
    state.width = $('monitor').offsetWidth;
    const room = Math.max(box.width, 160);
    const touch = window.matchMedia('(pointer: coarse)').matches;
    const sideways = window.innerWidth > window.innerHeight;
    const beside = window.matchMedia(BESIDE).matches;
    state.below = this.roomBelow();
    // The widest the window's height allows, with `below` left under it.
    const tallest = (below) => (Math.max(window.innerHeight - 24 - below, 120) * COLUMNS) / (ROWS * CELL_ASPECT);
    const fit = (below) => {
      const width = touch && !sideways ? room : Math.min(room, tallest(beside ? 0 : below));
      state.cellWidth = Math.max(1, Math.floor((width * ratio) / COLUMNS));
      state.cellHeight = Math.round(state.cellWidth * CELL_ASPECT);
      return this.sizeFrame(ratio);
    };
    let { frameWidth, frameHeight, small } = fit(state.below);
    // Text small even so: the larger view under the screen, and the answers
    // under it, in the room left too (the text only gets smaller).
    if (small && !touch) ({ frameWidth, frameHeight, small } = fit(state.below + this.answersHeight()));
    const tall = tallest(state.below);
    const answersBeside = !touch && !beside && !small && answersFitBeside(room, tall, ratio);
    // Only for the style sheet.
    document.body.dataset.answers = answersBeside ? 'beside' : 'below';
    // Centred (with the answers); at the left of a low window, the larger
    // view beside it.
    const used = frameWidth + (answersBeside ? ANSWERS_BESIDE_PX : 0);
    const centre = small && beside ? 0 : Math.max(0, (box.width - used) / 2);
    const frame = $('screen');
    const left = wholePixels(box.left + centre, ratio) - box.left;
    frame.style.marginLeft = `${left}px`;
    $('monitor').style.setProperty('--answers-left', `${left + frameWidth + 16}px`);
    $('monitor').style.setProperty('--answers-bottom', `${frame.offsetTop + frameHeight}px`);
    frame.style.setProperty('--print-zoom', `${Math.min(1, PAPER_PX / frameWidth)}`);
    if (again && $('monitor').offsetWidth !== state.width) this.fit(false);
  }

  // The frame and the canvas, whole in CSS and in device pixels, or the
  // browser would stretch the canvas by a pixel somewhere; the cells fill
  // it from the top left, and what is left over is a sliver of frame. The
  // text's size follows the cells'.
  sizeFrame(ratio) {
    const { document, state } = this;
    const cssWidth = (state.cellWidth * COLUMNS) / ratio;
    const cssHeight = (state.cellHeight * ROWS) / ratio;
    const frameWidth = wholePixels(cssWidth, ratio);
    const frameHeight = wholePixels(cssHeight, ratio);
    const canvas = document.getElementById('cells');
    canvas.width = Math.round(frameWidth * ratio);
    canvas.height = Math.round(frameHeight * ratio);
    const frame = document.getElementById('screen');
    frame.style.width = `${frameWidth}px`;
    frame.style.height = `${frameHeight}px`;
    state.cellCss = cssWidth / COLUMNS;
    state.rowCss = cssHeight / ROWS;
    const measure = canvas.getContext('2d');
    measure.font = `100px ${FONT}`;
    const fontSize = state.cellCss / (measure.measureText('M').width / 100);
    state.small = fontSize < LEGIBLE_PX;
    // Only for the style sheet: the page reads smallText().
    document.body.toggleAttribute('data-small-text', state.small);
    const lineHeight = fontSize * 1.2;
    frame.style.setProperty('--font-size', `${fontSize}px`);
    frame.style.setProperty('--line-height', `${lineHeight}px`);
    frame.style.setProperty('--row-height', `${state.rowCss}px`);
    frame.style.setProperty('--row-scale', `${state.rowCss / lineHeight}`);
    frame.style.setProperty('--cell-width', `${state.cellCss}px`);
    return { frameWidth, frameHeight, small: state.small };
  }

  // Backgrounds, blocks and lines of the cells of rows `from` to `to` - 1:
  // each run of cells of one background as one rectangle (the cells are
  // whole device pixels, so the pixels are those of a rectangle a cell).
  paintCells(from = 0, to = ROWS) {
    const { state, palette } = this;
    const g = this.document.getElementById('cells').getContext('2d');
    const w = state.cellWidth;
    const h = state.cellHeight;
    const background = (y, x) => decodeAttr(state.attrs[y * COLUMNS + x]).background;
    for (let y = from; y < to; ++y) {
      for (let x = 0; x < COLUMNS;) {
        const colour = background(y, x);
        let end = x + 1;
        while (end < COLUMNS && background(y, end) === colour) ++end;
        g.fillStyle = palette[colour];
        g.fillRect(x * w, y * h, (end - x) * w, h);
        x = end;
      }
      const glyphs = [...state.text[y]];
      for (let x = 0; x < COLUMNS; ++x) {
        if (!drawnAsShape(glyphs[x])) continue;
        g.fillStyle = palette[decodeAttr(state.attrs[y * COLUMNS + x]).foreground];
        shape(g, glyphs[x], x * w, y * h, w, h);
      }
    }
  }

  renderRow(y) {
    const row = this.state.rows[y];
    row.textContent = '';
    for (const run of rowRuns([...this.state.text[y]], this.state.attrs, y)) {
      const span = this.document.createElement('span');
      span.className = run.className;
      span.dataset.attr = run.attr.toString(16).padStart(2, '0');
      span.textContent = run.text;
      row.appendChild(span);
    }
  }

  placeCursor() {
    const { state, palette } = this;
    const [x, y] = state.cursor;
    const cursor = this.document.getElementById('cursor');
    const ratio = this.window.devicePixelRatio || 1;
    const w = state.cellWidth / ratio;
    const h = state.cellHeight / ratio;
    const thickness = Math.max(1, Math.round((state.cellHeight * 2) / 16)) / ratio;
    cursor.style.left = `${(x - 1) * w}px`;
    cursor.style.top = `${y * h - thickness - Math.round(state.cellHeight / 16) / ratio}px`;
    cursor.style.width = `${w}px`;
    cursor.style.height = `${thickness}px`;
    cursor.style.background = palette[decodeAttr(state.attrs[(y - 1) * COLUMNS + (x - 1)]).foreground];
    cursor.dataset.x = x;
    cursor.dataset.y = y;
    // The blinking starts again where the cursor lands, as on the PC: its
    // animation (made once) rewound, which asks nothing of the style.
    if (!this.blinking && cursor.animate) this.blinking = cursor.animate(BLINK, { duration: 530, iterations: Infinity });
    if (this.blinking) this.blinking.currentTime = 0;
  }

  // A screen of the program: the rows that changed drawn again, and the
  // cursor.
  show({ rows, attrs, cursor }) {
    const { state } = this;
    for (const y of changedRows(state.text, state.attrs, rows, attrs)) {
      const from = y * COLUMNS;
      state.text[y] = rows[y];
      state.attrs.set(attrs.subarray(from, from + COLUMNS), from);
      this.renderRow(y);
      this.paintCells(y, y + 1);
    }
    state.cursor = cursor;
    this.placeCursor();
  }
}

// The program's 80x25 screen on the page: a canvas for the cells'
// backgrounds, blocks and lines, a text layer of the same glyphs (for
// reading and copying) and the cursor. The program hands it each screen as
// 25 rows of text and 2000 attribute bytes.

export const COLUMNS = 80;
export const ROWS = 25;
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
// The width of an A4 sheet inside its margins, in CSS pixels: the screen
// prints at most this wide.
const PAPER_PX = 680;

// Block and line glyphs are drawn as shapes on the canvas, so that they
// meet their neighbours at every zoom; the text layer keeps them as text,
// transparent, for copying. Each line glyph: its arms up, right, down and
// left, 1 for a single line and 2 for a double one.
export const LINES = {};
('│1010┤1011╡1012╢2021╖0021╕0012╣2022║2020╗0022╝2002╜2001╛1002┐0011' +
 '└1100┴1101┬0111├1110─0101┼1111╞1210╟2120╚2200╔0220╩2202╦0222╠2220' +
 '═0202╬2222╧1202╨2101╤0212╥0121╙2100╘1200╒0210╓0120╫2121╪1212┘1001┌0110')
  .match(/.\d{4}/gu)
  .forEach((entry) => { LINES[entry[0]] = [...entry.slice(1)].map(Number); });
export const BLOCKS = {
  '█': [0, 0, 1, 1], '▄': [0, 0.5, 1, 0.5], '▌': [0, 0, 0.5, 1],
  '▐': [0.5, 0, 0.5, 1], '▀': [0, 0, 1, 0.5],
};
export const SHADES = { '░': 0.25, '▒': 0.5, '▓': 0.75 };
export const drawnAsShape = (ch) => ch in LINES || ch in BLOCKS || ch in SHADES;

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

// The first CSS length from `x` on that is whole in CSS pixels and in
// device pixels.
export function wholePixels(x, ratio) {
  const start = Math.max(0, Math.ceil(x - 1e-6));
  for (let k = start; k < start + 20; ++k) {
    if (Math.abs(k * ratio - Math.round(k * ratio)) < 1e-6) return k;
  }
  return start;
}

// The screen in `document`'s #screen, in the program's 16 `palette`
// colours ("#RRGGBB"); `changed()` is called after every change of what it
// shows or of its size.
export function createScreen(document, window, palette, changed) {
  const $ = (id) => document.getElementById(id);
  const state = {
    rows: [],          // the row elements of the text layer
    text: [],          // each row's text as last shown
    attrs: new Uint8Array(COLUMNS * ROWS),
    cursor: [1, 1],
    cellWidth: 8,      // in device pixels, whole ones so that cells meet
    cellHeight: 19,
    cellCss: 0,
    rowCss: 0,
  };

  function build() {
    const layer = $('rows');
    for (let y = 0; y < ROWS; ++y) {
      const row = document.createElement('div');
      row.className = 'row';
      layer.appendChild(row);
      state.rows.push(row);
      state.text.push(' '.repeat(COLUMNS));
    }
    const style = document.createElement('style');
    style.textContent = palette.map((colour, i) => `.f${i}{color:${colour}}`).join('');
    document.head.appendChild(style);
  }

  // Fits the grid into the window, in whole device pixels per cell, on whole
  // device pixels of the window, so that cells meet at every zoom. On an
  // upright touch screen it takes the whole width (the larger view below
  // it carries the reading); elsewhere it fits the height too, leaving room
  // below for the controls (New run stays in view) or, on an upright
  // tablet, the touch keys; a low window (a phone held sideways) has them
  // beside it.
  function layOut() {
    const ratio = window.devicePixelRatio || 1;
    const box = $('monitor').getBoundingClientRect();
    const room = Math.max(box.width, 160);
    const touch = window.matchMedia('(pointer: coarse)').matches;
    const sideways = window.innerWidth > window.innerHeight;
    const beside = window.matchMedia(BESIDE).matches;
    let below = touch ? $('touch-keys').offsetHeight + 8 : Math.max(56, $('controls').offsetHeight + 8);
    if (beside) below = 0;
    const height = Math.max(window.innerHeight - 24 - below, 120);
    const width = touch && !sideways ? room : Math.min(room, (height * COLUMNS) / (ROWS * CELL_ASPECT));
    state.cellWidth = Math.max(1, Math.floor((width * ratio) / COLUMNS));
    state.cellHeight = Math.round(state.cellWidth * CELL_ASPECT);
    // The frame and the canvas are whole in CSS and in device pixels, or the
    // browser would stretch the canvas by a pixel somewhere; the cells fill
    // it from the top left, and what is left over is a sliver of frame.
    const cssWidth = (state.cellWidth * COLUMNS) / ratio;
    const cssHeight = (state.cellHeight * ROWS) / ratio;
    const frameWidth = wholePixels(cssWidth, ratio);
    const frameHeight = wholePixels(cssHeight, ratio);
    const canvas = $('cells');
    canvas.width = Math.round(frameWidth * ratio);
    canvas.height = Math.round(frameHeight * ratio);
    const frame = $('screen');
    frame.style.width = `${frameWidth}px`;
    frame.style.height = `${frameHeight}px`;
    const cellCss = cssWidth / COLUMNS;
    const rowCss = cssHeight / ROWS;
    state.cellCss = cellCss;
    state.rowCss = rowCss;
    const measure = canvas.getContext('2d');
    measure.font = `100px ${FONT}`;
    const advance = measure.measureText('M').width / 100;
    const fontSize = cellCss / advance;
    const small = fontSize < LEGIBLE_PX;
    document.body.toggleAttribute('data-small-text', small);
    // Centred; at the left of a low window, the larger view beside it.
    const centre = small && beside ? 0 : (box.width - frameWidth) / 2;
    frame.style.marginLeft = `${wholePixels(box.left + centre, ratio) - box.left}px`;
    frame.style.setProperty('--print-zoom', `${Math.min(1, PAPER_PX / frameWidth)}`);
    const lineHeight = fontSize * 1.2;
    frame.style.setProperty('--font-size', `${fontSize}px`);
    frame.style.setProperty('--line-height', `${lineHeight}px`);
    frame.style.setProperty('--row-height', `${rowCss}px`);
    frame.style.setProperty('--row-scale', `${rowCss / lineHeight}`);
    frame.style.setProperty('--cell-width', `${cellCss}px`);
    paintCells();
    placeCursor();
    changed();
  }

  // Backgrounds, blocks and lines of the cells of rows `from` to `to` - 1.
  function paintCells(from = 0, to = ROWS) {
    const g = $('cells').getContext('2d');
    const w = state.cellWidth;
    const h = state.cellHeight;
    for (let y = from; y < to; ++y) {
      const glyphs = [...state.text[y]];
      for (let x = 0; x < COLUMNS; ++x) {
        const { foreground, background } = decodeAttr(state.attrs[y * COLUMNS + x]);
        g.fillStyle = palette[background];
        g.fillRect(x * w, y * h, w, h);
        const ch = glyphs[x];
        if (drawnAsShape(ch)) {
          g.fillStyle = palette[foreground];
          shape(g, ch, x * w, y * h, w, h);
        }
      }
    }
  }

  function renderRow(y) {
    const row = state.rows[y];
    row.textContent = '';
    for (const run of rowRuns([...state.text[y]], state.attrs, y)) {
      const span = document.createElement('span');
      span.className = run.className;
      span.dataset.attr = run.attr.toString(16).padStart(2, '0');
      span.textContent = run.text;
      row.appendChild(span);
    }
  }

  function placeCursor() {
    const [x, y] = state.cursor;
    const cursor = $('cursor');
    const ratio = window.devicePixelRatio || 1;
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
    // The blinking starts again where the cursor lands, as on the PC (by
    // rewinding it, which lays nothing out).
    cursor.classList.add('blinking');
    for (const animation of cursor.getAnimations()) animation.currentTime = 0;
  }

  // A screen of the program: its rows joined by "\n", the attributes, and
  // the cursor's column and row (1-based).
  function show(text, attrs, cursorX, cursorY) {
    const rows = text.split('\n');
    for (const y of changedRows(state.text, state.attrs, rows, attrs)) {
      const from = y * COLUMNS;
      state.text[y] = rows[y];
      state.attrs.set(attrs.subarray(from, from + COLUMNS), from);
      renderRow(y);
      paintCells(y, y + 1);
    }
    state.cursor = [cursorX, cursorY];
    placeCursor();
    changed();
  }

  return {
    build, layOut, show,
    // A cell's width and height in CSS pixels (0 before the first layout).
    cell: () => [state.cellCss, state.rowCss],
    // The 25 rows' text as last shown, and the cursor ([column, row]).
    rows: () => state.text,
    cursor: () => state.cursor,
  };
}

function shape(g, ch, left, top, w, h) {
  if (ch in BLOCKS) {
    const [x, y, bw, bh] = BLOCKS[ch];
    g.fillRect(left + Math.round(x * w), top + Math.round(y * h),
               Math.round(bw * w), Math.round(bh * h));
  } else if (ch in SHADES) {
    g.globalAlpha = SHADES[ch];
    g.fillRect(left, top, w, h);
    g.globalAlpha = 1;
  } else {
    lines(g, LINES[ch], left, top, w, h);
  }
}

// The arms of a line glyph from the cell's centre to its edges; a double
// line is two thin lines a line's width apart.
function lines(g, [up, right, down, left], x0, y0, w, h) {
  const t = Math.max(1, Math.round(w / 8));       // the width of a line
  const cx = x0 + Math.floor((w - t) / 2);
  const cy = y0 + Math.floor((h - t) / 2);
  const across = (kind, from, to, y) => {
    if (kind === 1) g.fillRect(from, y, to - from, t);
    if (kind === 2) { g.fillRect(from, y - t, to - from, t); g.fillRect(from, y + t, to - from, t); }
  };
  const along = (kind, from, to, x) => {
    if (kind === 1) g.fillRect(x, from, t, to - from);
    if (kind === 2) { g.fillRect(x - t, from, t, to - from); g.fillRect(x + t, from, t, to - from); }
  };
  // Single arms start and end at the centre line's edges, so corners
  // close; double ones reach over both lines of the other direction.
  const near = (kind) => (kind === 2 ? t : 0);
  along(up, y0, cy + t + near(Math.max(left, right)), cx);
  along(down, cy - near(Math.max(left, right)), y0 + h, cx);
  across(left, x0, cx + t + near(Math.max(up, down)), cy);
  across(right, cx - near(Math.max(up, down)), x0 + w, cy);
}

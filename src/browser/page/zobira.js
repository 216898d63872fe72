// The page of Zobira's browser edition: it shows the program's 80x25 screen,
// turns the keyboard's events into the program's keys, shows a print job as
// paper and lets a person use name lists of their own; the shortlist beside
// the screen is shortlist.js. The program itself
// (WebAssembly, started below) calls Module.page for every screen, key,
// pause and print job; its waits are promises that this script resolves.
'use strict';

(function () {
  const COLUMNS = 80;
  const ROWS = 25;
  // A cell of the PC's text screen, 9 x 16 pixels on a 4:3 monitor, is 2.4
  // times as high as it is wide.
  const CELL_ASPECT = 2.4;
  const FONT = '"DejaVu Sans Mono", Menlo, Consolas, "Liberation Mono", monospace';
  const FOR_BROWSER = -1;
  const SHIPPED_LISTS = '/lists';
  const OWN_LISTS = '/own';
  const LIST_NAME = /^([a-z-])name-([mf])\.dat$/i;

  const $ = (id) => document.getElementById(id);
  const palette = [];

  // ---- The screen ----------------------------------------------------------

  // Block and line glyphs are drawn as shapes on the canvas, so that they
  // meet their neighbours at every zoom; the text layer keeps them as text,
  // transparent, for copying. Each line glyph: its arms up, right, down and
  // left, 1 for a single line and 2 for a double one.
  const LINES = {};
  ('│1010┤1011╡1012╢2021╖0021╕0012╣2022║2020╗0022╝2002╜2001╛1002┐0011' +
   '└1100┴1101┬0111├1110─0101┼1111╞1210╟2120╚2200╔0220╩2202╦0222╠2220' +
   '═0202╬2222╧1202╨2101╤0212╥0121╙2100╘1200╒0210╓0120╫2121╪1212┘1001┌0110')
    .match(/.\d{4}/gu)
    .forEach((entry) => { LINES[entry[0]] = [...entry.slice(1)].map(Number); });
  const BLOCKS = {
    '█': [0, 0, 1, 1], '▄': [0, 0.5, 1, 0.5], '▌': [0, 0, 0.5, 1],
    '▐': [0.5, 0, 0.5, 1], '▀': [0, 0, 1, 0.5],
  };
  const SHADES = { '░': 0.25, '▒': 0.5, '▓': 0.75 };
  const drawnAsShape = (ch) => ch in LINES || ch in BLOCKS || ch in SHADES;

  const screen = {
    rows: [],          // the row elements of the text layer
    text: [],          // each row's text as last shown
    attrs: new Uint8Array(COLUMNS * ROWS),
    cursor: [1, 1],
    cellWidth: 8,      // in device pixels, whole ones so that cells meet
    cellHeight: 19,
  };

  function buildScreen() {
    const layer = $('rows');
    for (let y = 0; y < ROWS; ++y) {
      const row = document.createElement('div');
      row.className = 'row';
      layer.appendChild(row);
      screen.rows.push(row);
      screen.text.push(' '.repeat(COLUMNS));
    }
    const style = document.createElement('style');
    style.textContent = palette.map((colour, i) => `.f${i}{color:${colour}}`).join('');
    document.head.appendChild(style);
  }

  // Fits the grid into the window, in whole device pixels per cell, on whole
  // device pixels of the window, so that cells meet at every zoom. On a
  // touch screen it takes the whole width, as a phone held sideways has
  // little height; elsewhere it fits the height too.
  function layOut() {
    const ratio = window.devicePixelRatio || 1;
    const box = $('monitor').getBoundingClientRect();
    const room = Math.max(box.width, 160);
    const height = Math.max(window.innerHeight - 24, 120);
    const touch = window.matchMedia('(pointer: coarse)').matches;
    const width = touch ? room : Math.min(room, (height * COLUMNS) / (ROWS * CELL_ASPECT));
    screen.cellWidth = Math.max(1, Math.floor((width * ratio) / COLUMNS));
    screen.cellHeight = Math.round(screen.cellWidth * CELL_ASPECT);
    // The frame and the canvas are whole in CSS and in device pixels, or the
    // browser would stretch the canvas by a pixel somewhere; the cells fill
    // it from the top left, and what is left over is a sliver of frame.
    const cssWidth = (screen.cellWidth * COLUMNS) / ratio;
    const cssHeight = (screen.cellHeight * ROWS) / ratio;
    const frameWidth = wholePixels(cssWidth, ratio);
    const frameHeight = wholePixels(cssHeight, ratio);
    const canvas = $('cells');
    canvas.width = Math.round(frameWidth * ratio);
    canvas.height = Math.round(frameHeight * ratio);
    const frame = $('screen');
    frame.style.width = `${frameWidth}px`;
    frame.style.height = `${frameHeight}px`;
    frame.style.marginLeft = `${wholePixels(box.left + (box.width - frameWidth) / 2, ratio) - box.left}px`;
    const cellCss = cssWidth / COLUMNS;
    const rowCss = cssHeight / ROWS;
    screen.cellCss = cellCss;
    screen.rowCss = rowCss;
    const measure = canvas.getContext('2d');
    measure.font = `100px ${FONT}`;
    const advance = measure.measureText('M').width / 100;
    const fontSize = cellCss / advance;
    const lineHeight = fontSize * 1.2;
    frame.style.setProperty('--font-size', `${fontSize}px`);
    frame.style.setProperty('--line-height', `${lineHeight}px`);
    frame.style.setProperty('--row-height', `${rowCss}px`);
    frame.style.setProperty('--row-scale', `${rowCss / lineHeight}`);
    frame.style.setProperty('--cell-width', `${cellCss}px`);
    paintCells();
    placeCursor();
    if (shortlist) shortlist.showMarks();
  }

  // The first CSS length from `x` on that is whole in CSS pixels and in
  // device pixels.
  function wholePixels(x, ratio) {
    const start = Math.max(0, Math.ceil(x - 1e-6));
    for (let k = start; k < start + 20; ++k) {
      if (Math.abs(k * ratio - Math.round(k * ratio)) < 1e-6) return k;
    }
    return start;
  }

  // Backgrounds, blocks and lines of the cells of rows `from` to `to` - 1.
  function paintCells(from = 0, to = ROWS) {
    const canvas = $('cells');
    const g = canvas.getContext('2d');
    const w = screen.cellWidth;
    const h = screen.cellHeight;
    for (let y = from; y < to; ++y) {
      const glyphs = [...screen.text[y]];
      for (let x = 0; x < COLUMNS; ++x) {
        const attr = screen.attrs[y * COLUMNS + x];
        g.fillStyle = palette[(attr >> 4) & 7];
        g.fillRect(x * w, y * h, w, h);
        const ch = glyphs[x];
        if (drawnAsShape(ch)) {
          g.fillStyle = palette[attr & 15];
          shape(g, ch, x * w, y * h, w, h);
        }
      }
    }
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

  // One row of the text layer: runs of one colour, glyphs drawn on the
  // canvas kept as transparent text.
  function renderRow(y) {
    const glyphs = [...screen.text[y]];
    const row = screen.rows[y];
    row.textContent = '';
    let x = 0;
    while (x < COLUMNS) {
      const attr = screen.attrs[y * COLUMNS + x];
      const shaped = drawnAsShape(glyphs[x]);
      let end = x + 1;
      while (end < COLUMNS && screen.attrs[y * COLUMNS + end] === attr &&
             drawnAsShape(glyphs[end]) === shaped) ++end;
      const run = document.createElement('span');
      run.className = `f${attr & 15}${shaped ? ' shape' : ''}${attr & 0x80 ? ' blink' : ''}`;
      run.dataset.attr = attr.toString(16).padStart(2, '0');
      run.textContent = glyphs.slice(x, end).join('');
      row.appendChild(run);
      x = end;
    }
  }

  function placeCursor() {
    const [x, y] = screen.cursor;
    const cursor = $('cursor');
    const ratio = window.devicePixelRatio || 1;
    const w = screen.cellWidth / ratio;
    const h = screen.cellHeight / ratio;
    const thickness = Math.max(1, Math.round((screen.cellHeight * 2) / 16)) / ratio;
    cursor.style.left = `${(x - 1) * w}px`;
    cursor.style.top = `${y * h - thickness - Math.round(screen.cellHeight / 16) / ratio}px`;
    cursor.style.width = `${w}px`;
    cursor.style.height = `${thickness}px`;
    cursor.style.background = palette[screen.attrs[(y - 1) * COLUMNS + (x - 1)] & 15];
    cursor.dataset.x = x;
    cursor.dataset.y = y;
    // The blinking starts again where the cursor lands, as on the PC (by
    // rewinding it, which lays nothing out).
    cursor.classList.add('blinking');
    for (const animation of cursor.getAnimations()) animation.currentTime = 0;
  }

  function show(text, attrs, cursorX, cursorY) {
    const rows = text.split('\n');
    for (let y = 0; y < ROWS; ++y) {
      const from = y * COLUMNS;
      let same = rows[y] === screen.text[y];
      for (let x = 0; same && x < COLUMNS; ++x) same = attrs[from + x] === screen.attrs[from + x];
      if (same) continue;
      screen.text[y] = rows[y];
      screen.attrs.set(attrs.subarray(from, from + COLUMNS), from);
      renderRow(y);
      paintCells(y, y + 1);
    }
    screen.cursor = [cursorX, cursorY];
    placeCursor();
    if (shortlist) shortlist.showMarks();
  }

  // ---- Keys ----------------------------------------------------------------

  const keys = [];
  let wake = null;

  function pushKey(key) {
    keys.push(key);
    if (wake) { const resolve = wake; wake = null; resolve(); }
  }

  function readKey() {
    document.body.dataset.waiting = 'key';
    if (shortlist) shortlist.showMarks();
    return new Promise((resolve) => {
      const take = () => {
        document.body.dataset.waiting = '';
        resolve(keys.shift());
      };
      if (keys.length > 0) take(); else wake = take;
    });
  }

  function sleep(ms) {
    document.body.dataset.waiting = 'pause';
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  let audio = null;
  function bell() {
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      tone.frequency.value = 800;
      tone.connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.12);
    } catch (e) {
      // A page without sound just stays silent.
    }
  }

  // Events from the keyboard go to the program unless they come from one of
  // the page's own controls.
  function forProgram(target) {
    return target === document.body || target === $('typing') || target === $('screen') ||
      target === document.documentElement;
  }

  function onKeyDown(event) {
    if (!running || !forProgram(event.target)) return;
    if (event.isComposing || event.key === 'Process' || event.key === 'Dead') return;
    const chars = [...event.key];
    const character = chars.length === 1 ? event.key.codePointAt(0) : 0;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.metaKey ? 8 : 0) | (event.getModifierState('AltGraph') ? 16 : 0);
    // The program's buffer takes the key's value and code for the call.
    Module.stringToUTF8(event.key, keyText, 64);
    Module.stringToUTF8(event.code, keyText + 64, 64);
    const key = Module._zobira_page_key(keyText, character, keyText + 64, modifiers);
    if (key === FOR_BROWSER) return;
    event.preventDefault();
    if (key >= 0) pushKey(key);
  }

  // Text that the page's input field receives: from an on-screen keyboard,
  // a dead key or an input method.
  function onInput(event) {
    const field = $('typing');
    if (running) {
      if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        pushKey(13);
      } else if (event.inputType === 'deleteContentBackward') {
        pushKey(8);
      } else {
        for (const ch of event.data || '') {
          const key = Module._zobira_typed_key(ch.codePointAt(0));
          if (key >= 0) pushKey(key);
        }
      }
    }
    field.value = ' ';  // something to delete, so that Backspace gives an event
  }

  function focusTyping() {
    const selection = window.getSelection();
    if (selection && !selection.isCollapsed) return;  // a person copying text
    $('typing').focus({ preventScroll: true });
  }

  // ---- The print job -------------------------------------------------------

  let printed = '';

  // The sheets of a print document: split at its form feeds, each laid out
  // as a printer does, "\n" one line down in the same column, "\r" back to
  // the first column.
  function sheets(document_) {
    const pages = document_.split('\f');
    if (pages.length > 1 && pages[pages.length - 1] === '') pages.pop();
    return pages.map((page) => {
      const lines = [[]];
      let column = 0;
      for (const ch of page) {
        if (ch === '\n') {
          lines.push([]);
        } else if (ch === '\r') {
          column = 0;
        } else {
          const line = lines[lines.length - 1];
          while (line.length < column) line.push(' ');
          line[column++] = ch;
        }
      }
      return lines.map((line) => line.join('')).join('\n');
    });
  }

  function printJob(text) {
    printed = text;
    const view = $('sheets');
    view.textContent = '';
    for (const sheet of sheets(text)) {
      const paper = document.createElement('pre');
      paper.className = 'sheet';
      paper.textContent = sheet;
      view.appendChild(paper);
    }
    $('print-view').hidden = false;
  }

  function download(name, text) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  // ---- Lists of one's own --------------------------------------------------

  let listsFolder = SHIPPED_LISTS;

  // The person's files replace the shipped lists of the same names, in a
  // folder of their own for the runs that follow.
  async function useOwnLists(files) {
    const FS = Module.FS;
    const used = [];
    const unused = [];
    if (listsFolder !== OWN_LISTS) {
      FS.mkdir(OWN_LISTS);
      for (const name of FS.readdir(SHIPPED_LISTS)) {
        if (name === '.' || name === '..') continue;
        FS.writeFile(`${OWN_LISTS}/${name}`, FS.readFile(`${SHIPPED_LISTS}/${name}`));
      }
      listsFolder = OWN_LISTS;
    }
    for (const file of files) {
      const match = LIST_NAME.exec(file.name);
      if (!match) { unused.push(file.name); continue; }
      const name = `${match[1].toUpperCase()}name-${match[2].toLowerCase()}.dat`;
      for (const old of FS.readdir(OWN_LISTS)) {
        if (old.toLowerCase() === name.toLowerCase()) FS.unlink(`${OWN_LISTS}/${old}`);
      }
      FS.writeFile(`${OWN_LISTS}/${name}`, new Uint8Array(await file.arrayBuffer()));
      used.push(name);
    }
    const notes = [];
    if (used.length) notes.push(`Your lists for the next run: ${used.join(', ')}.`);
    if (unused.length) {
      notes.push(`Not used (a list is named like Jname-m.dat or -name-f.dat): ${unused.join(', ')}.`);
    }
    $('lists-note').textContent = notes.join(' ');
    $('shipped-lists').hidden = listsFolder !== OWN_LISTS;
  }

  function useShippedLists() {
    const FS = Module.FS;
    for (const name of FS.readdir(OWN_LISTS)) {
      if (name !== '.' && name !== '..') FS.unlink(`${OWN_LISTS}/${name}`);
    }
    FS.rmdir(OWN_LISTS);
    listsFolder = SHIPPED_LISTS;
    $('lists-note').textContent = 'The next run uses the shipped lists.';
    $('shipped-lists').hidden = true;
  }


  // ---- Runs ----------------------------------------------------------------

  let running = false;
  let topNames = 0;  // the next run lists the first topNames names of each list; 0 for all
  let shortlist = null;  // the shortlist beside the screen (shortlist.js)
  let keyText = 0;  // the program's buffer for a key's value and code

  async function startRun() {
    running = true;
    keys.length = 0;
    printed = '';
    $('print-view').hidden = true;
    $('new-run').hidden = true;
    document.body.dataset.run = 'running';
    await Module.ccall('zobira_run', 'number', ['string', 'number'], [listsFolder, topNames],
                       { async: true });
    running = false;
    document.body.dataset.waiting = '';
    document.body.dataset.run = 'ended';
    $('new-run').hidden = false;
  }

  function start() {
    for (let i = 0; i < 16; ++i) palette.push(Module.UTF8ToString(Module._zobira_colour(i)));
    keyText = Module._zobira_key_text();
    buildScreen();
    layOut();
    window.addEventListener('resize', layOut);
    window.addEventListener('keydown', onKeyDown);
    $('typing').addEventListener('input', onInput);
    $('screen').addEventListener('mouseup', focusTyping);
    $('screen').addEventListener('touchend', focusTyping);
    for (const button of document.querySelectorAll('#touch-keys button')) {
      button.addEventListener('click', () => { if (running) pushKey(Number(button.dataset.key)); });
    }
    $('new-run').addEventListener('click', () => { startRun(); focusTyping(); });
    $('print').addEventListener('click', () => {
      document.body.dataset.printing = 'listing';
      window.print();
    });
    $('save').addEventListener('click', () => download('zobira-listing.txt', printed));
    $('own-lists').addEventListener('change', (event) => useOwnLists([...event.target.files]));
    $('shipped-lists').addEventListener('click', useShippedLists);
    shortlist = window.zobiraShortlist({
      rowText: (y) => screen.text[y],
      cursorRow: () => screen.cursor[1],
      waitingForKey: () => document.body.dataset.waiting === 'key',
      cell: () => [screen.cellCss, screen.rowCss],
    }, download);
    focusTyping();
    startRun();
  }

  // What the page's settings change for the runs that follow: setTop(n)
  // cuts each list to its first n names, the most popular ones (0 or none
  // for whole lists).
  window.zobiraRuns = {
    setTop(n) { topNames = Number.isInteger(n) && n > 0 ? Math.min(n, 99999) : 0; },
  };

  window.Module = {
    page: {
      show, readKey, sleep, bell, printJob,
      listing: (answers) => shortlist.listingBegins(answers),
      listingEnded: () => shortlist.listingEnded(),
    },
    onRuntimeInitialized: start,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
})();

// A print job as paper below the screen, one sheet per form feed, to be
// printed alone or saved as a text file; a button beside the screen points
// to it. What each print prints is paper.js's.
import { pointerLabel, printLabel } from './paper.js';
import { Holdings } from './plugin.js';
import { jobPages } from './run_model.js';
import { screenHasKeys } from './run_controls.js';

// One page laid out as a printer does, "\n" one line down in the same
// column, "\r" back to the first column.
function sheetOf(page) {
  // The listing's own layout goes back to the first column before the text
  // of every line and nowhere else: then the page is as it is, less its
  // returns. (A line feed keeps the column: text right after one, or a
  // return after text, takes the whole way below.)
  if (!/[^\n\r]\r|\n[^\n\r]/.test(page)) return page.replace(/\r/g, '');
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
}

// The sheets of a print document, one per form feed.
export function sheets(document_) {
  return jobPages(document_).map(sheetOf);
}

// Where each page of a print document begins and ends in its text, as
// jobPages() splits it: [starts, ends], page n (from 0) the text from
// starts[n] to ends[n]. A job of tens of thousands of pages stays one text.
export function pageBounds(text) {
  const feeds = [];
  for (let at = text.indexOf('\f'); at >= 0; at = text.indexOf('\f', at + 1)) feeds.push(at);
  const count = feeds.length > 0 && feeds[feeds.length - 1] === text.length - 1 ? feeds.length : feeds.length + 1;
  const starts = new Uint32Array(count);
  const ends = new Uint32Array(count);
  for (let n = 0; n < count; ++n) {
    starts[n] = n === 0 ? 0 : feeds[n - 1] + 1;
    ends[n] = n < feeds.length ? feeds[n] : text.length;
  }
  return [starts, ends];
}

// The sheets [first, end) to draw of `count` sheets laid out `columns` to
// a row, each row `rowHeight` pixels, for a view from `top` to `bottom`
// pixels of the sheets' box, with a row to spare on either side.
export function sheetsInView(top, bottom, rowHeight, columns, count) {
  if (count === 0 || rowHeight <= 0) return [0, 0];
  const firstRow = Math.max(0, Math.floor(top / rowHeight) - 1);
  const endRow = Math.max(firstRow, Math.ceil(bottom / rowHeight) + 1);
  return [Math.min(count, firstRow * columns), Math.min(count, endRow * columns)];
}

// What the page says of a job too large to keep, `limit` in bytes.
// What the page says of a job past `limit` bytes: known to be `before` its
// listing began, or grown past it.
export function tooLargeNote(limit, before = false) {
  const mb = Math.round(limit / 1e6);
  const what = before
    ? `This print-out would be over ${mb} MB, more than this page can keep, so the listing ` +
      'stopped before it began and there is nothing to print or save.'
    : `This print-out grew past ${mb} MB, more than this page can keep, so the listing ` +
      'stopped there and there is nothing to print or save.';
  return `${what} Choose fewer names (the most popular names of each list, or shorter lists ` +
    'of your own) or a shorter listing (a middle initial), or print from the terminal ' +
    'edition, which has no such limit.';
}

// Saves `text` as the UTF-8 text file `name`, through a link of `document`.
export function download(document, name, text) {
  const URL = document.defaultView.URL;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new document.defaultView.Blob([text], { type: 'text/plain;charset=utf-8' }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  document.defaultView.setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// The print view, a plug-in (#print-view): a run's job as its sheets, or
// the word that it was too large to keep; put away as the next run begins.
// On the screen only the sheets in view are drawn, from the job's text, in
// rows of as many as the view's width takes; before any print (its Print
// button, Ctrl+P) every sheet is laid out, one per page, and after it the
// view is drawn again. What a print prints, and its title, is `paper`'s
// (paper.js). Each sheet is #sheet-N, N from 1; showSheet(n) brings one
// into view and gives it the focus.
export class PrintView {
  constructor(document, window, paper) {
    this.document = document;
    this.window = window;
    this.paper = paper;
    this.printed = '';
    this.bounds = [new Uint32Array(0), new Uint32Array(0)];
    this.drawn = new Map();  // sheet index -> its node
    this.focused = -1;       // the sheet with the focus, kept drawn
    this.grid = null;        // { width, height, columns } of the laid out sheets
    this.printing = false;
  }

  activate(model) {
    const { document, window, paper } = this;
    const $ = (id) => document.getElementById(id);
    const held = new Holdings();
    this.held = held;
    held.observe(model, {
      runBegins: () => this.hide(),
      printJob: ({ text, title }) => this.show(text, title),
      printJobTooLarge: (limit, before) => this.tooLarge(limit, before),
      runEnds: () => { if (this.printed && screenHasKeys(document)) $('paper-pointer').focus(); },
    });
    held.listen(window, 'beforeprint', () => {
      if (paper.beforePrint() === 'listing') this.layOutAll();
    });
    held.listen(window, 'afterprint', () => {
      paper.afterPrint();
      this.backOnScreen();
    });
    held.listen(window, 'scroll', () => this.draw(), { passive: true });
    held.listen(window, 'resize', () => { this.grid = null; this.draw(); });
    held.listen($('print'), 'click', () => paper.print('listing'));
    held.listen($('save'), 'click', () => download(document, 'zobira-listing.txt', this.printed));
    held.listen($('paper-pointer'), 'click', () => {
      $('print-view').scrollIntoView({ block: 'start' });
      $('print').focus({ preventScroll: true });
    });
    held.listen($('sheets'), 'focusout', (event) => {
      if (!$('sheets').contains(event.relatedTarget)) this.focused = -1;
    });
  }

  dispose() {
    this.hide();
    this.held.dispose();
  }

  get count() {
    return this.bounds[0].length;
  }

  sheet(n) {
    const sheet = this.document.createElement('pre');
    sheet.className = 'sheet';
    sheet.id = `sheet-${n + 1}`;
    sheet.tabIndex = -1;
    sheet.setAttribute('aria-label', `Sheet ${n + 1}`);
    sheet.textContent = sheetOf(this.printed.slice(this.bounds[0][n], this.bounds[1][n]));
    return sheet;
  }

  clear() {
    this.document.getElementById('sheets').textContent = '';
    this.drawn.clear();
  }

  // Every sheet, in its order, for a print.
  layOutAll() {
    if (!this.printed || this.printing) return;
    this.printing = true;
    const view = this.document.getElementById('sheets');
    this.clear();
    view.classList.remove('virtual');
    view.style.height = '';
    const all = this.document.createDocumentFragment();
    for (let n = 0; n < this.count; ++n) all.appendChild(this.sheet(n));
    view.appendChild(all);
  }

  backOnScreen() {
    if (!this.printing) return;
    this.printing = false;
    this.clear();
    this.document.getElementById('sheets').classList.add('virtual');
    this.draw();
  }

  // How the sheets stand: one sheet's size, and how many to a row.
  measure() {
    const view = this.document.getElementById('sheets');
    const probe = this.sheet(0);
    view.appendChild(probe);
    const width = probe.offsetWidth;
    const height = probe.offsetHeight;
    probe.remove();
    const gap = parseFloat(this.window.getComputedStyle(view).rowGap) || 0;
    const columns = Math.max(1, Math.floor((view.clientWidth + gap) / (width + gap)));
    return { width: width + gap, height: height + gap, columns };
  }

  // The sheets in view drawn, those out of it let go.
  draw() {
    if (!this.printed || this.printing) return;
    const view = this.document.getElementById('sheets');
    if (this.document.getElementById('print-view').hidden) return;
    if (!this.grid) {
      this.grid = this.measure();
      view.style.height = `${Math.ceil(this.count / this.grid.columns) * this.grid.height}px`;
    }
    const { width, height, columns } = this.grid;
    const box = view.getBoundingClientRect();
    const top = -box.top;
    const [first, end] = sheetsInView(top, top + this.window.innerHeight, height, columns, this.count);
    const keep = (n) => (n >= first && n < end) || n === this.focused;
    for (const [n, node] of this.drawn) {
      if (!keep(n)) {
        node.remove();
        this.drawn.delete(n);
      }
    }
    for (let n = first; n < end; ++n) this.place(n, width, height, columns);
    if (this.focused >= 0) this.place(this.focused, width, height, columns);
  }

  place(n, width, height, columns) {
    if (this.drawn.has(n)) return this.drawn.get(n);
    const node = this.sheet(n);
    node.style.left = `${(n % columns) * width}px`;
    node.style.top = `${Math.floor(n / columns) * height}px`;
    this.document.getElementById('sheets').appendChild(node);
    this.drawn.set(n, node);
    return node;
  }

  // Sheet `number` (from 1) in view, with the focus.
  showSheet(number) {
    const n = number - 1;
    if (!this.printed || n < 0 || n >= this.count) return;
    this.draw();
    const { width, height, columns } = this.grid;
    this.focused = n;
    const node = this.place(n, width, height, columns);
    node.focus({ preventScroll: true });
    node.scrollIntoView({ block: 'start' });
    this.draw();
  }

  note(text) {
    const $ = (id) => this.document.getElementById(id);
    $('print-note').textContent = text;
    $('print-note').hidden = !text;
    $('print-actions').hidden = !!text;
  }

  show(text, title = 'Zobira') {
    const $ = (id) => this.document.getElementById(id);
    this.printed = text;
    this.bounds = pageBounds(text);
    this.focused = -1;
    this.grid = null;
    this.clear();
    $('sheets').classList.add('virtual');
    this.note('');
    const pages = this.count;
    $('print').textContent = printLabel(pages);
    $('paper-pointer').textContent = pointerLabel(pages);
    $('paper-pointer').hidden = false;
    this.paper.jobReady(title, pages);
    $('print-view').hidden = false;
    this.draw();
  }

  tooLarge(limit, before) {
    this.forget();
    this.note(tooLargeNote(limit, before));
    this.document.getElementById('print-view').hidden = false;
  }

  forget() {
    this.printed = '';
    this.bounds = [new Uint32Array(0), new Uint32Array(0)];
    this.focused = -1;
    this.clear();
    this.document.getElementById('sheets').style.height = '';
  }

  hide() {
    const $ = (id) => this.document.getElementById(id);
    this.forget();
    $('print-view').hidden = true;
    $('paper-pointer').hidden = true;
    this.paper.jobGone();
  }
}

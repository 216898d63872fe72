// A print job as paper below the screen, one sheet per form feed, to be
// printed alone or saved as a text file; a button beside the screen points
// to it. What each print prints is paper.js's.
import { pointerLabel, printLabel } from './paper.js';
import { Holdings } from './plugin.js';
import { jobPages } from './run_model.js';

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

// Sheets laid out at once; the rest follow SHEETS_AT_ONCE at a time for
// SLICE_MS at most between two turns of the page's events, so that the page
// answers while a print-out of tens of thousands of sheets is laid out.
export const SHEETS_AT_ONCE = 50;
export const SLICE_MS = 50;

// What the page says of a job too large to keep, `limit` in bytes.
export function tooLargeNote(limit) {
  return `This print-out grew past ${Math.round(limit / 1e6)} MB, more than this page can ` +
    'keep, so the listing stopped there and there is nothing to print or save. Choose fewer ' +
    'names (shorter lists of your own) or a shorter listing (a middle initial), or print from ' +
    'the terminal edition, which has no such limit.';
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

// The print view, a plug-in (#print-view): a run's job laid out as its
// sheets, or the word that it was too large to keep; put away as the next
// run begins. Its Print prints the job's sheets through `paper`, as every
// print of the browser (Ctrl+P too) prints what paper.js chooses, every
// sheet laid out first. Each sheet is #sheet-N, N from 1.
export class PrintView {
  constructor(document, window, paper) {
    this.document = document;
    this.window = window;
    this.paper = paper;
    this.printed = '';
    this.job = 0;      // tells the slices of one job from those of the next
    this.rest = null;  // { pages, from }: the sheets not yet laid out
    this.laidOut = '';
  }

  activate(model) {
    const { document, window, paper } = this;
    const $ = (id) => document.getElementById(id);
    const held = new Holdings();
    this.held = held;
    held.observe(model, {
      runBegins: () => this.hide(),
      printJob: ({ text, title }) => this.show(text, title),
      printJobTooLarge: (limit) => this.tooLarge(limit),
    });
    held.listen(window, 'beforeprint', () => {
      this.layOutAll();
      paper.beforePrint();
    });
    held.listen(window, 'afterprint', () => paper.afterPrint());
    held.listen($('print'), 'click', () => {
      this.layOutAll();
      paper.print('listing');
    });
    held.listen($('save'), 'click', () => download(document, 'zobira-listing.txt', this.printed));
    held.listen($('paper-pointer'), 'click', () => {
      $('print-view').scrollIntoView({ block: 'start' });
      $('print').focus({ preventScroll: true });
    });
  }

  dispose() {
    this.hide();
    this.held.dispose();
  }

  layOutAll() {
    if (this.rest) this.layOut(this.rest.pages, this.rest.from, this.rest.pages.length);
  }

  layOut(pages, from, many) {
    const { document } = this;
    const view = document.getElementById('sheets');
    const end = Math.min(pages.length, from + many);
    this.rest = end < pages.length ? { pages, from: end } : null;
    const laidOut = this.rest ? 'part' : 'all';
    // A change of the view's attribute restyles every sheet in it: once.
    if (this.laidOut !== laidOut) document.getElementById('print-view').dataset.laidOut = laidOut;
    this.laidOut = laidOut;
    for (let n = from; n < end; ++n) {
      const sheet = document.createElement('pre');
      sheet.className = 'sheet';
      sheet.id = `sheet-${n + 1}`;
      sheet.tabIndex = -1;
      sheet.setAttribute('aria-label', `Sheet ${n + 1}`);
      sheet.textContent = sheetOf(pages[n]);
      view.appendChild(sheet);
    }
  }

  note(text) {
    const $ = (id) => this.document.getElementById(id);
    $('print-note').textContent = text;
    $('print-note').hidden = !text;
    $('print-actions').hidden = !!text;
  }

  show(text, title = 'Zobira') {
    const { window } = this;
    const $ = (id) => this.document.getElementById(id);
    this.printed = text;
    $('sheets').textContent = '';
    this.note('');
    const pages = jobPages(text);
    $('print').textContent = printLabel(pages.length);
    $('paper-pointer').textContent = pointerLabel(pages.length);
    $('paper-pointer').hidden = false;
    this.paper.jobReady(title, pages.length);
    const mine = ++this.job;
    this.layOut(pages, 0, SHEETS_AT_ONCE);
    const more = () => {
      const start = window.performance.now();
      while (mine === this.job && this.rest && window.performance.now() - start < SLICE_MS) {
        this.layOut(this.rest.pages, this.rest.from, SHEETS_AT_ONCE);
      }
      if (mine === this.job && this.rest) window.setTimeout(more, 0);
    };
    window.setTimeout(more, 0);
    $('print-view').hidden = false;
  }

  tooLarge(limit) {
    this.printed = '';
    this.rest = null;
    ++this.job;
    this.document.getElementById('sheets').textContent = '';
    this.note(tooLargeNote(limit));
    this.document.getElementById('print-view').hidden = false;
  }

  hide() {
    const $ = (id) => this.document.getElementById(id);
    this.printed = '';
    this.rest = null;
    ++this.job;
    $('print-view').hidden = true;
    $('paper-pointer').hidden = true;
    this.paper.jobGone();
  }
}

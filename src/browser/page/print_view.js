// A print job as paper below the screen, one sheet per form feed, to be
// printed alone or saved as a text file; a button beside the screen points
// to it. What each print prints is paper.js's.
import { Paper, printLabel } from './paper.js';

// The pages of a print document: split at its form feeds, a last empty one
// dropped.
function pagesOf(document_) {
  const pages = document_.split('\f');
  if (pages.length > 1 && pages[pages.length - 1] === '') pages.pop();
  return pages;
}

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
  return pagesOf(document_).map(sheetOf);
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

// The words of the button that points to the sheets.
export function pointerLabel(count) {
  return `The print-out: ${count.toLocaleString('en')} sheet${count === 1 ? '' : 's'} \u2193`;
}

// The print view of `document` (#print-view): show(text, title) lays out a
// job, told() says it in words, tooLarge(limit) says that a job was too
// large to keep, hide() puts it away until the next one; print(what) prints
// 'listing' or 'shortlist' by the browser's print. Every print of the
// browser, Ctrl+P too, prints what paper.js chooses, every sheet laid out
// first. Each sheet is #sheet-N, N from 1.
export function createPrintView(document, window) {
  const $ = (id) => document.getElementById(id);
  let printed = '';
  let count = 0;  // the sheets of the job shown
  let job = 0;     // tells the slices of one job from those of the next
  let rest = null; // { pages, from }: the sheets not yet laid out
  const paper = new Paper(document);
  const layOutAll = () => { if (rest) layOut(rest.pages, rest.from, rest.pages.length); };
  const print = (what) => {
    layOutAll();
    paper.choose(what);
    window.print();
  };

  function layOut(pages, from, many) {
    const view = $('sheets');
    const end = Math.min(pages.length, from + many);
    rest = end < pages.length ? { pages, from: end } : null;
    const laidOut = rest ? 'part' : 'all';
    // A change of the view's attribute restyles every sheet in it: once.
    if ($('print-view').dataset.laidOut !== laidOut) $('print-view').dataset.laidOut = laidOut;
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

  function note(text) {
    $('print-note').textContent = text;
    $('print-note').hidden = !text;
    $('print-actions').hidden = !!text;
  }

  window.addEventListener('beforeprint', () => {
    layOutAll();
    paper.beforePrint();
  });
  window.addEventListener('afterprint', () => paper.afterPrint());
  $('print').addEventListener('click', () => print('listing'));
  $('save').addEventListener('click', () => download(document, 'zobira-listing.txt', printed));
  $('paper-pointer').addEventListener('click', () => {
    $('print-view').scrollIntoView({ block: 'start' });
    $('print').focus({ preventScroll: true });
  });
  return {
    print,
    show(text, title = 'Zobira') {
      printed = text;
      $('sheets').textContent = '';
      note('');
      const pages = pagesOf(text);
      count = pages.length;
      $('print').textContent = printLabel(pages.length);
      $('paper-pointer').textContent = pointerLabel(pages.length);
      $('paper-pointer').hidden = false;
      paper.jobReady(title, pages.length);
      const mine = ++job;
      layOut(pages, 0, SHEETS_AT_ONCE);
      const more = () => {
        const start = window.performance.now();
        while (mine === job && rest && window.performance.now() - start < SLICE_MS) {
          layOut(rest.pages, rest.from, SHEETS_AT_ONCE);
        }
        if (mine === job && rest) window.setTimeout(more, 0);
      };
      window.setTimeout(more, 0);
      $('print-view').hidden = false;
    },
    // What a person who cannot see the pointer is told of the job, or ''.
    told: () => (count ? `${pointerLabel(count).slice(0, -2)}, below the screen.` : ''),
    tooLarge(limit) {
      printed = '';
      count = 0;
      rest = null;
      ++job;
      $('sheets').textContent = '';
      note(tooLargeNote(limit));
      $('print-view').hidden = false;
    },
    hide() {
      printed = '';
      count = 0;
      rest = null;
      ++job;
      $('print-view').hidden = true;
      $('paper-pointer').hidden = true;
      paper.jobGone();
    },
  };
}

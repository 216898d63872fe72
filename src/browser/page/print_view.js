// A print job as paper below the screen, one sheet per form feed, to be
// printed alone or saved as a text file.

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
  // The listing's own layout returns only at the start of a line, where a
  // return changes nothing: the page as it is, less its returns.
  if (!/[^\n]\r/.test(page)) return page.replace(/\r/g, '');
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

// The print view of `document` (#print-view): show(text) lays out a job,
// tooLarge(limit) says that a job was too large to keep, hide() puts it
// away until the next one. Each sheet is #sheet-N, N from 1.
export function createPrintView(document, window) {
  const $ = (id) => document.getElementById(id);
  let printed = '';
  let job = 0;           // tells the batches of one job from those of the next
  let rest = null;       // { pages, from }: the sheets not yet laid out
  $('print').addEventListener('click', () => {
    if (rest) layOut(rest.pages, rest.from, rest.pages.length);
    document.body.dataset.printing = 'listing';
    window.print();
  });
  $('save').addEventListener('click', () => download(document, 'zobira-listing.txt', printed));

  function layOut(pages, from, count) {
    const view = $('sheets');
    const end = Math.min(pages.length, from + count);
    rest = end < pages.length ? { pages, from: end } : null;
    const laidOut = rest ? 'part' : 'all';
    // A change of the view's attribute restyles every sheet in it: once.
    if ($('print-view').dataset.laidOut !== laidOut) $('print-view').dataset.laidOut = laidOut;
    for (let n = from; n < end; ++n) {
      const paper = document.createElement('pre');
      paper.className = 'sheet';
      paper.id = `sheet-${n + 1}`;
      paper.tabIndex = -1;
      paper.setAttribute('aria-label', `Sheet ${n + 1}`);
      paper.textContent = sheetOf(pages[n]);
      view.appendChild(paper);
    }
  }

  function note(text) {
    $('print-note').textContent = text;
    $('print-note').hidden = !text;
    $('print-actions').hidden = !!text;
  }

  return {
    show(text) {
      printed = text;
      const pages = pagesOf(text);
      const mine = ++job;
      $('sheets').textContent = '';
      note('');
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
    tooLarge(limit) {
      printed = '';
      rest = null;
      ++job;
      $('sheets').textContent = '';
      note(tooLargeNote(limit));
      $('print-view').hidden = false;
    },
    hide() {
      printed = '';
      rest = null;
      ++job;
      $('print-view').hidden = true;
    },
  };
}

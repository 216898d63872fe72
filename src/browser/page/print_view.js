// A print job as paper below the screen, one sheet per form feed, to be
// printed alone or saved as a text file; a button beside the screen points
// to it. What each print prints is paper.js's.
import { Paper, printLabel } from './paper.js';

// The sheets of a print document: split at its form feeds (a last empty
// one dropped), each laid out as a printer does, "\n" one line down in the
// same column, "\r" back to the first column.
export function sheets(document_) {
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
// job, told() says it in words, hide() puts it away until the next one;
// print(what) prints
// 'listing' or 'shortlist' by the browser's print. Every print of the
// browser, Ctrl+P too, prints what paper.js chooses.
export function createPrintView(document, window) {
  const $ = (id) => document.getElementById(id);
  let printed = '';
  let count = 0;  // the sheets of the job shown
  const paper = new Paper(document);
  const print = (what) => {
    paper.choose(what);
    window.print();
  };
  window.addEventListener('beforeprint', () => paper.beforePrint());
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
      const view = $('sheets');
      view.textContent = '';
      const pages = sheets(text);
      count = pages.length;
      $('print').textContent = printLabel(pages.length);
      $('paper-pointer').textContent = pointerLabel(pages.length);
      $('paper-pointer').hidden = false;
      paper.jobReady(title, pages.length);
      for (const sheet of pages) {
        const paper = document.createElement('pre');
        paper.className = 'sheet';
        paper.textContent = sheet;
        view.appendChild(paper);
      }
      $('print-view').hidden = false;
    },
    // What a person who cannot see the pointer is told of the job, or ''.
    told: () => (count ? `${pointerLabel(count).slice(0, -2)}, below the screen.` : ''),
    hide() {
      printed = '';
      count = 0;
      $('print-view').hidden = true;
      $('paper-pointer').hidden = true;
      paper.jobGone();
    },
  };
}

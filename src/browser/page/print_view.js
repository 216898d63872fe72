// A print job as paper below the screen, one sheet per form feed, to be
// printed alone or saved as a text file.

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

// The print view of `document` (#print-view): show(text) lays out a job,
// hide() puts it away until the next one.
export function createPrintView(document, window) {
  const $ = (id) => document.getElementById(id);
  let printed = '';
  $('print').addEventListener('click', () => {
    document.body.dataset.printing = 'listing';
    window.print();
  });
  $('save').addEventListener('click', () => download(document, 'zobira-listing.txt', printed));
  return {
    show(text) {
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
    },
    hide() {
      printed = '';
      $('print-view').hidden = true;
    },
  };
}

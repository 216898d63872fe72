// What the browser prints, and under what title: the page's Print buttons
// and the browser's own print (Ctrl+P) alike. A complete print job prints
// as its sheets under the job's title; the shortlist's Print prints the
// shortlist once; otherwise the screen prints as it stands. Every print
// ends with `afterprint`, which leaves nothing set for the next one.

// "Print 306 sheets", the Print button's words for a job of `count` sheets.
export function printLabel(count) {
  return `Print ${count.toLocaleString('en')} sheet${count === 1 ? '' : 's'}`;
}

// The words of the button that points to a job's sheets.
export function pointerLabel(count) {
  return `The print-out: ${count.toLocaleString('en')} sheet${count === 1 ? '' : 's'} \u2193`;
}

// What the page prints, shared by the panels that print: print(what) prints
// 'listing' or 'shortlist' by the browser's print.
export class Paper {
  // `page` is the document (its body's data set and its title), `window`
  // the browser's, whose print() asks for a print.
  constructor(page, window = page.defaultView) {
    this.page = page;
    this.window = window;
    this.title = page.title;  // the page's own title
    this.job = null;          // { title, sheets } of the complete job
    this.next = null;         // what the next print prints, when chosen
  }

  jobReady(title, sheets) {
    this.job = { title, sheets };
    this.page.body.dataset.job = 'ready';
  }

  jobGone() {
    this.job = null;
    delete this.page.body.dataset.job;
  }

  // A Print button chooses what its print prints: 'listing' or 'shortlist'.
  choose(what) {
    this.next = what;
  }

  print(what) {
    this.choose(what);
    this.window.print();
  }

  // Before any print: what it prints, as the body's data-printing
  // ('listing', 'shortlist' or 'screen'), and the title the browser gives
  // the printed document.
  beforePrint() {
    const what = this.next || (this.job ? 'listing' : 'screen');
    this.page.body.dataset.printing = what;
    if (what === 'listing' && this.job) this.page.title = this.job.title;
    if (what === 'shortlist') this.page.title = `${this.title} shortlist`;
    return what;
  }

  afterPrint() {
    this.next = null;
    delete this.page.body.dataset.printing;
    this.page.title = this.title;
  }
}

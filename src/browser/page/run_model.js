// The one model of the run under way: where the run is, as the program's
// page calls tell it (runs.js hands them here), and the events it tells its
// observers, as the program's listing tells its own observer. Every panel
// of the page is a plug-in that reads this model and follows its events
// (plugin.js); none keeps a second copy of where the run is.
//
// Its state, for reading:
//   running     whether a run is under way
//   run         { lists, top } of the run under way (or the last), null before the first
//   next        { lists, top } the next run takes: the lists' folder, each list's cut (0: none)
//   screen      { rows (25 strings), attrs (2000 bytes), cursor ([column, row], 1-based) }
//   waiting     'key' while the program waits for a key, 'pause' in a pause, else ''
//   lastKey     the character code of the key the program read last
//   question    { row, column, prompt, field, offered } being asked at the key
//               wait, else null: `field` is what it asks for, as the dialog
//               tells it ('firstinitial', 'middleinitial', 'lastname', 'sex',
//               'thats_it', 'dest'), or 'page' at a screen listing's page
//               prompt, 'end' at the end prompt; `offered` the answers the
//               prompt offers as it words them (['Male', 'Female']), [] where
//               it takes any text or any key
//   listing     null before the first listing, else { answers, onScreen, page,
//               combinations (those of the page on the screen), shown (every
//               combination the listing has written, on the screen or on
//               paper, as a ShownList), complete, ended }; it stays, ended,
//               until the next listing begins
//   job         the run's print job: null, { text, title, sheets } or { tooLarge: limit }
//
// Its events (an observer's methods of these names are called, each with
// the model's state already changed): runBegins(run), screenShown(screen),
// questionAsked({ field, offered }) as the program tells it (`offered` as
// "Male/Female"), keyWait(), keyRead(key), pause(ms),
// bell(), listingBegins(answers),
// pageBegins(page), combinationWritten(combination), screenScrolled(),
// listingComplete(), listingEnded(), printJob(job), printJobTooLarge(limit, before),
// runEnds(status), nextRunChanged(next).
//
// A combination on the screen is { first, middle, lastname, text, page,
// row, column, width } (1-based cells; `text` as its column shows it); on
// paper { first, middle, page }, `page` its sheet.

import { Emitter } from './plugin.js';
import { PAGE_CALLS, ROWS, COLUMNS } from './program_interface.js';
import { ShownList } from './shown_list.js';

export const SHIPPED_LISTS = '/lists';

// Words with single spaces between them, in lower case: how a typed name
// is compared.
const words = (text) => text.trim().split(/\s+/).join(' ').toLowerCase();

// The pages of a print document: split at its form feeds, a last empty one
// dropped.
export function jobPages(text) {
  const pages = text.split('\f');
  if (pages.length > 1 && pages[pages.length - 1] === '') pages.pop();
  return pages;
}

// How many pages jobPages(text) gives, without splitting the text.
export function jobPageCount(text) {
  let feeds = 0;
  for (let at = text.indexOf('\f'); at >= 0; at = text.indexOf('\f', at + 1)) ++feeds;
  return feeds > 0 && text.endsWith('\f') ? feeds : feeds + 1;
}

// Whether the question asked at `question` is still the one being asked on
// the screen `rows` with the cursor on `row`: the same row, nothing above
// it changed, the prompt still there (an answer being typed after it).
function stillAsked(question, rows, row) {
  if (!question || question.row !== row) return false;
  for (let i = 0; i < row - 1; ++i) if (rows[i] !== question.rows[i]) return false;
  return rows[row - 1].slice(0, question.column - 1).trimEnd() === question.prompt;
}

export class RunModel {
  constructor() {
    this.events = new Emitter();
    this.running = false;
    this.run = null;
    this.next = { lists: SHIPPED_LISTS, top: 0 };
    this.screen = { rows: new Array(ROWS).fill(' '.repeat(COLUMNS)), attrs: new Uint8Array(ROWS * COLUMNS),
                    cursor: [1, 1] };
    this.waiting = '';
    this.lastKey = 0;
    this.question = null;
    this.asking = null;  // the dialog's question as it told it, until the listing
    this.listing = null;
    this.job = null;
    this.sheetNames = [];
  }

  // `observer` (an object with a method for each event it follows) is told
  // of every event until the disposable given back is disposed.
  observe(observer) {
    return this.events.observe(observer);
  }

  // Whether a screen listing waits for the key that turns its page.
  atPagePrompt() {
    const l = this.listing;
    return Boolean(l && l.onScreen && !l.complete && !l.ended && this.waiting === 'key');
  }

  // Whether the program waits for the key at the listing's end prompt.
  atEndPrompt() {
    const l = this.listing;
    return Boolean(l && l.complete && !l.ended && this.waiting === 'key');
  }

  // The combinations of the listing page on the screen while it waits for
  // its key (when they can be kept), else null.
  keepable() {
    const l = this.listing;
    return l && l.onScreen && !l.ended && this.waiting === 'key' ? l.combinations : null;
  }

  // The combination of the page whose column holds cell `x`, `y`, or null.
  combinationAt(x, y) {
    return (this.keepable() || []).find((c) => c.row === y && x >= c.column && x < c.column + c.width) || null;
  }

  // The combination with these first and middle names, in any case and
  // spacing: the first of the page on the screen, else the first the
  // listing has shown, or null.
  combinationNamed(typed) {
    const wanted = words(typed);
    const onPage = (this.keepable() || []).find((c) => words(`${c.first} ${c.middle}`) === wanted);
    if (onPage || !this.listing) return onPage || null;
    const index = this.listing.shown.named(typed);
    return index < 0 ? null : this.listing.shown.item(index);
  }

  // The next run's lists folder and cut, as far as `changes` gives them.
  changeNext(changes) {
    this.next = { ...this.next, ...changes };
    this.events.tell('nextRunChanged', this.next);
  }

  runBegins() {
    Object.assign(this, { running: true, run: { ...this.next }, waiting: '', question: null, asking: null,
                          job: null });
    this.events.tell('runBegins', this.run);
  }

  runEnds(status) {
    Object.assign(this, { running: false, waiting: '', question: null });
    this.events.tell('runEnds', status);
  }

  show(text, attrs, cursorX, cursorY) {
    this.screen = { rows: text.split('\n'), attrs, cursor: [cursorX, cursorY] };
    this.events.tell('screenShown', this.screen);
  }

  // The dialog asks a question: `offered` is its answers as the prompt
  // words them, "/" between them ("Male/Female"), or "".
  questionAsked(asked) {
    const { field, offered } = asked;
    this.asking = { field, offered: offered ? offered.split('/') : [] };
    this.events.tell('questionAsked', asked);
  }

  keyWait() {
    const { rows, cursor: [x, y] } = this.screen;
    this.waiting = 'key';
    if (!stillAsked(this.question, rows, y)) {
      this.question = { row: y, column: x, prompt: rows[y - 1].slice(0, x - 1).trimEnd(), rows,
                        ...this.asked() };
    }
    this.events.tell('keyWait');
  }

  // What the key the program waits for answers: the dialog's question, or
  // the listing's page or end prompt.
  asked() {
    if (this.atPagePrompt()) return { field: 'page', offered: [] };
    if (this.atEndPrompt()) return { field: 'end', offered: [] };
    return this.asking || { field: '', offered: [] };
  }

  keyRead(key) {
    this.waiting = '';
    this.lastKey = key & 0xFF;
    this.events.tell('keyRead', key);
  }

  pause(ms) {
    this.waiting = 'pause';
    this.events.tell('pause', ms);
  }

  bell() {
    this.events.tell('bell');
  }

  listingBegins(answers) {
    this.listing = { answers, onScreen: answers.dest === 'S', page: 0, combinations: [],
                     shown: new ShownList(answers), complete: false, ended: false };
    this.asking = null;
    this.sheetNames = [];
    this.events.tell('listingBegins', answers);
  }

  pageBegins(page) {
    Object.assign(this.listing, { page, combinations: [] });
    this.events.tell('pageBegins', page);
  }

  combinationWritten(combination) {
    const { listing } = this;
    if (listing.onScreen) listing.combinations.push(combination);
    listing.shown.add(combination.first, combination.middle, combination.page);
    this.events.tell('combinationWritten', combination);
  }

  // On paper, a name the first time it is written, and each combination
  // as the numbers of its names.
  sheetName(id, text) {
    this.sheetNames[id] = text;
  }

  sheetCombination(first, middle, sheet) {
    this.combinationWritten({ first: this.sheetNames[first], middle: this.sheetNames[middle], page: sheet });
  }

  // The screen's text moved up a row: what the page shows stands a row
  // higher, and row 1's is gone.
  screenScrolled() {
    this.listing.combinations = this.listing.combinations.filter((c) => c.row > 1)
      .map((c) => ({ ...c, row: c.row - 1 }));
    this.events.tell('screenScrolled');
  }

  listingComplete() {
    this.listing.complete = true;
    this.events.tell('listingComplete');
  }

  listingEnded() {
    Object.assign(this.listing, { ended: true, combinations: [] });
    this.sheetNames = [];
    this.events.tell('listingEnded');
  }

  printJob(text, title) {
    this.job = { text, title, sheets: jobPageCount(text) };
    this.events.tell('printJob', this.job);
  }

  // A job past `limit` bytes: known to be `before` its listing began, or
  // grown past it. What its sheets held is let go too.
  printJobTooLarge(limit, before = false) {
    this.job = { tooLarge: limit, before };
    if (this.listing) this.listing.shown.begin(null);
    this.events.tell('printJobTooLarge', limit, before);
  }
}

// The text of a print job's document from its pieces (UTF-8 bytes, split
// anywhere).
export function documentText(pieces, TextDecoder = globalThis.TextDecoder) {
  const decoder = new TextDecoder();
  return pieces.map((piece, i) => decoder.decode(piece, { stream: i < pieces.length - 1 })).join('');
}

// The page's side of the program's calls (PAGE_CALLS), feeding `model`:
// the program's waits are promises, for a key of `queue` or a pause.
export function pageCalls(model, queue) {
  // The print job's document as it comes, until the job is complete or lost.
  let pieces = [];
  const calls = {
    printPiece(bytes) { pieces.push(bytes); },
    printJob(title) {
      const text = documentText(pieces);
      pieces = [];
      model.printJob(text, title);
    },
    printJobTooLarge(limit, before) {
      pieces = [];
      model.printJobTooLarge(limit, before);
    },
    readKey() {
      model.keyWait();
      return queue.read().then((key) => {
        model.keyRead(key);
        return key;
      });
    },
    sleep(ms) {
      model.pause(ms);
      return queue.sleep(ms);
    },
  };
  for (const name of PAGE_CALLS) {
    if (!calls[name]) calls[name] = (...args) => model[name](...args);
  }
  return calls;
}

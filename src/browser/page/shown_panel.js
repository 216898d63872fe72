// The panel beside the screen that lists what the screen listing has shown,
// with a search over it and "Find ahead" for a name not yet reached, a
// plug-in (#shown). Its list is one virtual listbox over the model's record
// of the listing (listing.shown): every combination with its page, or the
// matches of the search; Space, Enter, a click or a tap on one keeps it in
// the shortlist or lets it go. The screen stays the program's: Find ahead
// (the shared PageFinder) gives the program the key a person presses to
// turn a page.

import { Listbox } from './listbox.js';
import { Holdings } from './plugin.js';
import { ShownList } from './shown_list.js';

const SCREEN_HINT = 'Every combination the listing has shown, page by page: ' +
  'click or tap one to keep it in the shortlist, again to let it go';
// Only where there is a keyboard to have them (zobira.css hides .with-keys).
const SCREEN_KEYS = ' (in the list, the arrow keys move and Space keeps)';
const PRINTER_HINT = 'This listing goes to the printer: its sheets, and a search over ' +
  'them, come below the screen when it is complete.';

// How long typing pauses before the search's count is said.
export const SEARCH_PAUSE_MS = 700;
// Find ahead says where it is at most this often.
export const PROGRESS_MS = 5000;

const NOTHING = new ShownList();

// "506 on 11 pages": what the list holds.
export function shownCount(length, pages) {
  return length === 0 ? 'none yet'
    : `${length.toLocaleString('en')} on ${pages.toLocaleString('en')} page${pages > 1 ? 's' : ''}`;
}

// What the page says of a search of `query` with `count` matches among
// `length` shown; `turning` while Find ahead could look further.
export function searchNote(query, count, length, turning) {
  const q = query.trim();
  if (!q) return '';
  if (count === 0) {
    return `None of the ${length.toLocaleString('en')} shown so far match "${q}".` +
      (turning ? ' Find ahead turns the pages to look further.' : '');
  }
  return `${count.toLocaleString('en')} of the ${length.toLocaleString('en')} shown so far match "${q}".`;
}

// Where a combination of the screen stands, as the live region says it.
export function foundNote(found, more) {
  const side = found.column > 1 ? 'on the right' : 'on the left';
  const others = more > 0 ? `, with ${more} more on this page` : '';
  return `${found.text} is on page ${found.page}, row ${found.row} ${side}${others}: ` +
    'on the screen now, marked.';
}

// `shortlist` is the ShortlistStore, `finder` the PageFinder.
export class ShownPanel {
  constructor(document, window, shortlist, finder) {
    Object.assign(this, { document, window, shortlist, finder });
    this.search = null;  // the Search of the box's query, null while it is empty
  }

  activate(model) {
    const { document, window, finder } = this;
    const $ = (id) => document.getElementById(id);
    this.model = model;
    this.list = new Listbox($('shown-list'), {
      virtual: true,
      source: { count: () => this.count(), option: (i) => this.option(i) },
      choose: (i) => this.keep(i),
    });
    const held = new Holdings();
    this.held = held;
    held.add(this.list);
    held.observe(model, {
      listingBegins: (answers) => this.listingBegins(answers),
      keyWait: () => { if (model.atPagePrompt()) this.grown(); },
      listingComplete: () => { if (this.onScreen()) this.grown(); },
    });
    held.observe(finder, {
      started: () => { this.progressAt = window.performance.now(); },
      looked: (page) => this.looked(page),
      done: (outcome) => this.findDone(outcome),
    });
    held.observe(this.shortlist, { changed: () => this.list.refresh() });
    held.listen($('search'), 'input', () => this.searchTyped());
    held.listen($('search-form'), 'submit', (event) => this.findAhead(event));
    held.listen($('find-stop'), 'click', () => finder.stop());
    // A key for the program while Find ahead turns the pages: the person
    // takes the pages back.
    for (const kind of ['keydown', 'pointerdown']) {
      held.listen(window, kind, (event) => {
        if (finder.active && !$('shown').contains(event.target)) finder.stop();
      }, true);
    }
    held.add({ dispose: () => window.clearTimeout(this.pause) });
  }

  dispose() {
    this.finder.stop();
    this.held.dispose();
  }

  onScreen() {
    const l = this.model.listing;
    return Boolean(l && l.onScreen);
  }

  // What the listing has shown on the screen (nothing for a printer's).
  shown() {
    return this.onScreen() ? this.model.listing.shown : NOTHING;
  }

  count() {
    return this.search ? this.search.count : this.shown().length;
  }

  option(i) {
    const shown = this.shown();
    const item = shown.item(this.search ? this.search.at(i) : i);
    return { text: item.text, note: `page ${item.page}`, selected: this.shortlist.isKept(item.text) };
  }

  keep(i) {
    const shown = this.shown();
    this.shortlist.toggle(shown.item(this.search ? this.search.at(i) : i), shown.answers);
  }

  listingBegins(answers) {
    const $ = (id) => this.document.getElementById(id);
    this.search = null;
    $('search').value = '';
    this.say('');
    this.list.reset();
    this.showCount();
    const hint = $('shown-hint');
    if (answers.dest === 'S') {
      const keys = this.document.createElement('span');
      keys.className = 'with-keys';
      keys.textContent = SCREEN_KEYS;
      hint.replaceChildren(SCREEN_HINT, keys, '.');
    } else {
      hint.textContent = PRINTER_HINT;
    }
  }

  // The listing showed more: the list and the search take it in.
  grown() {
    if (this.search) this.search.update();
    this.list.refresh();
    this.showCount();
  }

  showCount() {
    const shown = this.shown();
    const all = shownCount(shown.length, shown.pages);
    this.document.getElementById('shown-count').textContent =
      this.search ? `${this.search.count.toLocaleString('en')} match, of ${all}` : all;
  }

  // Whether Find ahead can turn the pages: a screen listing under way.
  turning() {
    const l = this.model.listing;
    return Boolean(l && l.onScreen && !l.ended);
  }

  say(text) {
    this.document.getElementById('search-note').textContent = text;
  }

  // The matches of the box at once; their count said once typing pauses.
  searchTyped() {
    const query = this.document.getElementById('search').value;
    this.search = query.trim() ? this.shown().search(query) : null;
    this.document.getElementById('shown-list').setAttribute('aria-label',
      this.search ? 'Combinations that match' : 'Combinations shown so far');
    this.list.reset();
    this.showCount();
    this.say('');
    this.window.clearTimeout(this.pause);
    this.pause = this.window.setTimeout(() => this.sayCount(), SEARCH_PAUSE_MS);
  }

  sayCount() {
    const query = this.document.getElementById('search').value;
    const count = this.search ? this.search.count : 0;
    this.say(searchNote(query, count, this.shown().length, this.turning()));
  }

  findAhead(event) {
    event.preventDefault();
    const $ = (id) => this.document.getElementById(id);
    const query = $('search').value.trim();
    this.window.clearTimeout(this.pause);
    if (!this.turning()) {
      this.say('Find ahead works while a listing runs on the screen.');
    } else if (this.model.listing.complete) {
      this.say('The listing has shown all its pages: what it has is in the list.');
    } else if (!query) {
      this.say('Type a first name, a middle name or both to look for.');
    } else if (this.finder.start(query)) {
      this.say(`Looking ahead for "${query}"\u2026`);
      $('find-stop').hidden = false;
    }
  }

  // Find ahead looks at a page: where it is, said every few seconds.
  looked(page) {
    const now = this.window.performance.now();
    if (now - this.progressAt < PROGRESS_MS) return;
    this.progressAt = now;
    const query = this.document.getElementById('search').value.trim();
    this.say(`Looking ahead for "${query}": page ${page.toLocaleString('en')}\u2026`);
  }

  findDone(outcome) {
    const $ = (id) => this.document.getElementById(id);
    $('find-stop').hidden = true;
    const query = $('search').value.trim();
    if (this.search) this.search.update();
    this.list.refresh();
    this.showCount();
    if (outcome.found) {
      this.list.show(this.count() - outcome.all.length, false);
      this.say(foundNote(outcome.found, outcome.all.length - 1));
    } else if (outcome.ended) {
      this.say(`The listing ended without "${query}": no combination of these lists has it.`);
    } else {
      this.say(`Stopped looking at page ${this.shown().pages.toLocaleString('en')}.`);
    }
  }
}

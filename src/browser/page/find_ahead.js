// "Find ahead": turns a screen listing's pages for the person, with the key
// a person presses to turn a page, until a page shows a combination that
// answers the search, or the listing ends without one. Every page is shown
// in its turn, for a moment, as when a person turns the pages quickly. The
// FindAheadPanel plug-in is its button, beside the search of "Shown so
// far"; the screen stays the program's.

import { NEXT_PAGE } from './keys.js';
import { Holdings } from './plugin.js';
import { matches, searchWords } from './shown_list.js';

// How long each page stands before the next key.
export const PAGE_MS = 40;

export class FindAhead {
  // `turnPage()` gives the program the key that turns the page;
  // `schedule(f, ms)` calls f after ms milliseconds; `done(outcome)` is told
  // how a search ended: { found: item } at the page that holds it,
  // { ended: true } at the end of the listing, { stopped: true } when it
  // was stopped.
  constructor({ turnPage, schedule, done }) {
    this.turnPage = turnPage;
    this.schedule = schedule;
    this.done = done;
    this.words = null;
    this.turn = 0;  // tells a scheduled key of a stopped search from a live one
  }

  get active() {
    return this.words !== null;
  }

  // Starts looking for `query` on the pages after the one shown;
  // `atPagePrompt` tells whether the program waits at a page prompt now.
  start(query, atPagePrompt) {
    const words = searchWords(query);
    if (words.length === 0) return false;
    this.words = words;
    ++this.turn;
    if (atPagePrompt) this.nextPage();
    return true;
  }

  // The program waits at a page prompt, with `items` the combinations of
  // that page.
  pageShown(items) {
    if (!this.active) return;
    const found = items.find((item) => matches(item, this.words));
    if (found) {
      this.finish({ found });
    } else {
      this.nextPage();
    }
  }

  // The listing has written its last page, or ended by ESC.
  listingEnded() {
    if (this.active) this.finish({ ended: true });
  }

  stop() {
    if (this.active) this.finish({ stopped: true });
  }

  nextPage() {
    const turn = this.turn;
    this.schedule(() => {
      if (this.active && turn === this.turn) this.turnPage();
    }, PAGE_MS);
  }

  finish(outcome) {
    this.words = null;
    ++this.turn;
    this.done(outcome);
  }
}

// The Find ahead and Stop buttons of #search-form, looking for what its
// #search box holds, and their words in #search-note. A key for the
// program, or a click, anywhere but in the #shown panel takes the pages
// back.
export class FindAheadPanel {
  constructor(document, window) {
    Object.assign(this, { document, window });
  }

  activate(model, program) {
    const $ = (id) => this.document.getElementById(id);
    this.model = model;
    this.finder = new FindAhead({
      turnPage: () => { if (model.atPagePrompt()) program.press(NEXT_PAGE); },
      schedule: (f, ms) => this.window.setTimeout(f, ms),
      done: (outcome) => this.done(outcome),
    });
    const { finder } = this;
    const held = new Holdings();
    this.held = held;
    held.observe(model, {
      listingBegins: () => finder.stop(),
      keyWait: () => { if (model.atPagePrompt()) finder.pageShown(model.listing.combinations); },
      listingComplete: () => finder.listingEnded(),
      listingEnded: () => finder.listingEnded(),
    });
    held.listen($('search-form'), 'submit', (event) => this.start(event));
    held.listen($('find-stop'), 'click', () => finder.stop());
    for (const kind of ['keydown', 'pointerdown']) {
      held.listen(this.window, kind, (event) => {
        if (finder.active && !$('shown').contains(event.target)) finder.stop();
      }, true);
    }
  }

  dispose() {
    this.finder.stop();
    this.held.dispose();
  }

  say(text) {
    this.document.getElementById('search-note').textContent = text;
  }

  start(event) {
    event.preventDefault();
    const { model } = this;
    const query = this.document.getElementById('search').value.trim();
    const listing = model.listing && model.listing.onScreen && !model.listing.ended ? model.listing : null;
    if (!listing) {
      this.say('Find ahead works while a listing runs on the screen.');
    } else if (listing.complete) {
      this.say('The listing has shown all its pages: what it has is in the list.');
    } else if (!query) {
      this.say('Type a first name, a middle name or both to look for.');
    } else if (this.finder.start(query, model.atPagePrompt())) {
      this.say(`Looking ahead for "${query}"\u2026`);
      this.document.getElementById('find-stop').hidden = false;
    }
  }

  done(outcome) {
    const query = this.document.getElementById('search').value.trim();
    this.document.getElementById('find-stop').hidden = true;
    if (outcome.found) {
      const { text, page } = outcome.found;
      this.say(`${text} is on page ${page}, on the screen now.`);
    } else if (outcome.ended) {
      this.say(`The listing ended without "${query}": no combination of these lists has it.`);
    } else {
      this.say(`Stopped looking at page ${this.model.listing.page}.`);
    }
  }
}

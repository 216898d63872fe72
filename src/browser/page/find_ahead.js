// "Find ahead": turns a screen listing's pages for the person, with the key
// a person presses to turn a page, until a page shows a combination that
// answers the search, or the listing ends without one. Every page is shown
// in its turn, for a moment, as when a person turns the pages quickly.

import { NEXT_PAGE } from './keys.js';
import { Emitter, Holdings } from './plugin.js';
import { matches, searchWords } from './shown_list.js';

// How long each page stands before the next key.
export const PAGE_MS = 40;

export class FindAhead {
  // `turnPage()` gives the program the key that turns the page;
  // `schedule(f, ms)` calls f after ms milliseconds; `done(outcome)` is told
  // how a search ended: { found: item, all: items } at the page that holds
  // it (`all` every one of the page that answers), { ended: true } at the
  // end of the listing, { stopped: true } when it was stopped.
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
    const all = items.filter((item) => matches(item, this.words));
    if (all.length > 0) {
      this.finish({ found: all[0], all });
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

// Find ahead as the page's panels share it, a plug-in over the model: the
// shown list starts and stops it; the announcer keeps quiet about the pages
// it turns (`quiet`); the screen's marks and the larger view mark what it
// found (`found`, while its page is on the screen). Its events, for
// observe(): started(words), looked(page) at each page it looks at, and
// done(outcome) as FindAhead tells it.
export class PageFinder {
  constructor(window) {
    this.window = window;
    this.events = new Emitter();
    this.found = null;   // { page, texts }: the page that holds what was found, and
                         // the texts of its combinations that answer
    this.quiet = false;  // the page on the screen is one Find ahead turned
  }

  activate(model, program) {
    this.model = model;
    this.finder = new FindAhead({
      turnPage: () => { if (model.atPagePrompt()) program.press(NEXT_PAGE); },
      schedule: (f, ms) => this.window.setTimeout(f, ms),
      done: (outcome) => this.done(outcome),
    });
    const held = new Holdings();
    this.held = held;
    held.observe(model, {
      listingBegins: () => { this.stop(); this.found = null; },
      pageBegins: () => { this.found = null; },
      keyWait: () => {
        if (!this.finder.active || !model.atPagePrompt()) return;
        this.events.tell('looked', model.listing.page);
        this.finder.pageShown(model.keepable());
      },
      keyRead: () => { if (!this.finder.active) this.quiet = false; },
      listingComplete: () => this.finder.listingEnded(),
      listingEnded: () => { this.finder.listingEnded(); this.found = null; },
    });
  }

  dispose() {
    this.stop();
    this.held.dispose();
  }

  observe(observer) {
    return this.events.observe(observer);
  }

  get active() {
    return this.finder.active;
  }

  // Starts looking ahead for `query`; false when it has no words.
  start(query) {
    if (!this.finder.start(query, this.model.atPagePrompt())) return false;
    this.found = null;
    this.quiet = true;
    this.events.tell('started', this.finder.words);
    return true;
  }

  stop() {
    if (this.finder) this.finder.stop();
  }

  done(outcome) {
    if (outcome.found) {
      this.found = { page: outcome.found.page, texts: new Set(outcome.all.map((c) => c.text)) };
    }
    this.events.tell('done', outcome);
  }
}

// "Find ahead": turns a screen listing's pages for the person, with the key
// a person presses to turn a page, until a page shows a combination that
// answers the search, or the listing ends without one. Every page is shown
// in its turn, for a moment, as when a person turns the pages quickly.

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

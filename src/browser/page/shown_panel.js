// The panel beside the screen that lists what the screen listing has shown,
// page by page, with a search over it, a plug-in (#shown); its Find ahead
// button, for a name not yet reached, is find_ahead.js's. A click or tap on
// a combination keeps it in the shortlist or lets it go.

import { Holdings } from './plugin.js';
import { ShownList } from './shown_list.js';

// The most results of a search shown at once; the note tells the rest.
const MOST_RESULTS = 200;
const SCREEN_HINT = 'Every combination the listing has shown, page by page: ' +
  'click or tap one to keep it in the shortlist, again to let it go.';
const PRINTER_HINT = 'This listing goes to the printer: its sheets, and a search over ' +
  'them, come below the screen when it is complete.';

// `shortlist` is the ShortlistStore.
export class ShownPanel {
  constructor(document, shortlist) {
    Object.assign(this, { document, shortlist });
    this.shown = new ShownList();
    this.items = new WeakMap();  // each button's combination
  }

  activate(model) {
    const $ = (id) => this.document.getElementById(id);
    this.model = model;
    const held = new Holdings();
    this.held = held;
    held.observe(model, this.listingObserver());
    held.observe(this.shortlist, { changed: () => this.shortlistChanged() });
    held.listen($('search'), 'input', () => this.showSearch());
    held.listen($('shown'), 'click', (event) => this.onListClick(event));
  }

  dispose() {
    this.held.dispose();
  }

  // What the panel follows of the model: a screen listing's combinations,
  // and its pages as each waits for its key (the search's results drawn
  // anew then, but said only as the search changes).
  listingObserver() {
    const { model, shown } = this;
    const onScreen = () => model.listing.onScreen;
    const drawn = () => {
      this.drawPages();
      this.showSearch({ announce: false });
    };
    return {
      listingBegins: (answers) => this.listingBegins(answers),
      combinationWritten: ({ first, middle, page }) => { if (onScreen()) shown.add(first, middle, page); },
      keyWait: () => { if (model.atPagePrompt()) drawn(); },
      listingComplete: () => { if (onScreen()) drawn(); },
    };
  }

  listingBegins(answers) {
    const $ = (id) => this.document.getElementById(id);
    this.shown.begin(answers.dest === 'S' ? answers : null);
    this.drawnUpTo = 0;
    $('shown-pages').textContent = '';
    this.drawPages();
    this.lastSearch = null;
    this.showSearch({ announce: false });
    $('shown-hint').textContent = answers.dest === 'S' ? SCREEN_HINT : PRINTER_HINT;
  }

  // Whether Find ahead can turn the pages: a screen listing under way.
  turning() {
    const l = this.model.listing;
    return Boolean(l && l.onScreen && !l.ended);
  }

  say(text) {
    this.document.getElementById('search-note').textContent = text;
  }

  // One combination as a button that keeps it or lets it go.
  entry(item) {
    const { document } = this;
    const li = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'shown-item';
    button.dataset.text = item.text;
    button.dataset.page = item.page;
    button.setAttribute('aria-pressed', String(this.shortlist.isKept(item.text)));
    this.items.set(button, item);
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = item.text;
    const page = document.createElement('span');
    page.className = 'page-number';
    page.textContent = `page ${item.page}`;
    button.append(name, page);
    li.append(button);
    return li;
  }

  // The pages shown since the last drawing, each under its heading.
  drawPages() {
    const { document, shown } = this;
    const list = document.getElementById('shown-pages');
    while (this.drawnUpTo < shown.length) {
      const { page } = shown.item(this.drawnUpTo);
      const group = document.createElement('li');
      group.className = 'shown-page';
      const heading = document.createElement('h3');
      heading.textContent = `Page ${page}`;
      const items = document.createElement('ul');
      const fresh = shown.onPage(page).filter((item) => item.number > this.drawnUpTo);
      for (const item of fresh) items.append(this.entry(item));
      this.drawnUpTo += fresh.length;
      group.append(heading, items);
      list.append(group);
    }
    document.getElementById('shown-count').textContent = shown.length === 0 ? 'none yet'
      : `${shown.length} on ${shown.pages} page${shown.pages > 1 ? 's' : ''}`;
  }

  // The results of the search box, or the list of pages when it is empty.
  showSearch({ announce = true } = {}) {
    const $ = (id) => this.document.getElementById(id);
    const { shown } = this;
    const query = $('search').value;
    const results = $('shown-results');
    const { items, count } = shown.search(query, MOST_RESULTS);
    const searching = query.trim() !== '';
    $('shown-pages').hidden = searching;
    results.hidden = !searching;
    results.textContent = '';
    for (const item of items) results.append(this.entry(item));
    if (!announce || query === this.lastSearch) return;
    this.lastSearch = query;
    if (!searching) {
      this.say('');
    } else if (count === 0) {
      this.say(`None of the ${shown.length} shown so far match "${query.trim()}".` +
               (this.turning() ? ' Find ahead turns the pages to look further.' : ''));
    } else {
      const more = count > items.length ? ` The first ${items.length} are listed.` : '';
      this.say(`${count} of the ${shown.length} shown so far match "${query.trim()}".${more}`);
    }
  }

  onListClick(event) {
    const button = event.target.closest('.shown-item');
    const item = button && this.items.get(button);
    if (item) this.shortlist.toggle(item, this.shown.answers);
  }

  shortlistChanged() {
    for (const button of this.document.querySelectorAll('#shown .shown-item')) {
      button.setAttribute('aria-pressed', String(this.shortlist.isKept(this.items.get(button).text)));
    }
  }
}

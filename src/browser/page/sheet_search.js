// The search over a print job's sheets, in the print view, a plug-in: the
// listing to the printer tells each combination it writes and its sheet,
// and a search by first name, middle name or both gives them with their
// sheet numbers, each a way to its sheet and a button that keeps it in the
// shortlist.

import { Holdings } from './plugin.js';
import { ShownList } from './shown_list.js';

const MOST_RESULTS = 200;

// `shortlist` is the ShortlistStore.
export class SheetSearch {
  constructor(document, shortlist) {
    Object.assign(this, { document, shortlist });
    this.sheets = new ShownList();
    this.recording = false;
    this.items = new WeakMap();  // each result's combination
  }

  activate(model) {
    const $ = (id) => this.document.getElementById(id);
    const held = new Holdings();
    this.held = held;
    held.observe(model, {
      listingBegins: (answers) => this.listingBegins(answers),
      combinationWritten: ({ first, middle, page }) => {
        if (this.recording) this.sheets.add(first, middle, page);
      },
      printJob: () => {
        this.recording = false;
        $('sheet-search-form').hidden = this.sheets.length === 0;
      },
      printJobTooLarge: () => {
        this.recording = false;
        this.sheets.begin(null);
        $('sheet-search-form').hidden = true;
      },
    });
    held.observe(this.shortlist, { changed: () => this.shortlistChanged() });
    held.listen($('sheet-search'), 'input', () => this.showSearch());
    held.listen($('sheet-search-form'), 'submit', (event) => event.preventDefault());
    held.listen($('sheet-results'), 'click', (event) => this.onResultClick(event));
  }

  dispose() {
    this.held.dispose();
  }

  listingBegins(answers) {
    const $ = (id) => this.document.getElementById(id);
    this.recording = answers.dest === 'P';
    this.sheets.begin(this.recording ? answers : null);
    $('sheet-search-form').hidden = true;
    $('sheet-search').value = '';
    $('sheet-results').textContent = '';
    this.say('');
  }

  say(text) {
    this.document.getElementById('sheet-search-note').textContent = text;
  }

  result(item) {
    const { document } = this;
    const li = document.createElement('li');
    li.className = 'sheet-result';
    li.dataset.text = item.text;
    li.dataset.sheet = item.page;
    const keep = document.createElement('button');
    keep.type = 'button';
    keep.className = 'keep';
    keep.textContent = item.text;
    keep.setAttribute('aria-pressed', String(this.shortlist.isKept(item.text)));
    keep.title = 'Keep it in the shortlist, or let it go';
    this.items.set(keep, item);
    const link = document.createElement('a');
    link.href = `#sheet-${item.page}`;
    link.textContent = `sheet ${item.page}`;
    li.append(keep, ' ', link);
    return li;
  }

  showSearch() {
    const { sheets } = this;
    const query = this.document.getElementById('sheet-search').value;
    const list = this.document.getElementById('sheet-results');
    list.textContent = '';
    if (!query.trim()) {
      this.say('');
      return;
    }
    const { items, count } = sheets.search(query, MOST_RESULTS);
    for (const item of items) list.append(this.result(item));
    if (count === 0) {
      this.say(`No combination on the ${sheets.pages} sheets matches "${query.trim()}".`);
    } else if (count === 1) {
      this.say(`${items[0].text} is on sheet ${items[0].page}.`);
    } else {
      const more = count > items.length ? ` The first ${items.length} are listed.` : '';
      this.say(`${count} combinations on the sheets match "${query.trim()}", the first on sheet ` +
               `${items[0].page}.${more}`);
    }
  }

  onResultClick(event) {
    const keep = event.target.closest('.keep');
    if (keep) {
      this.shortlist.toggle(this.items.get(keep), this.sheets.answers);
      return;
    }
    const link = event.target.closest('a');
    if (!link) return;
    const sheet = this.document.getElementById(link.hash.slice(1));
    if (!sheet) return;
    event.preventDefault();
    sheet.focus({ preventScroll: true });
    sheet.scrollIntoView({ block: 'start' });
  }

  shortlistChanged() {
    for (const keep of this.document.querySelectorAll('#sheet-results .keep')) {
      keep.setAttribute('aria-pressed', String(this.shortlist.isKept(this.items.get(keep).text)));
    }
  }
}

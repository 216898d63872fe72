// The search over a print job's sheets, in the print view, a plug-in: the
// listing to the printer tells each combination it writes and its sheet
// (the model keeps them, listing.shown), and a search by first name, middle
// name or both gives them with their sheet numbers, in one virtual listbox:
// Space (or a click on its name) keeps one in the shortlist or lets it go,
// Enter (or a click on its sheet number) shows its sheet.

import { Listbox } from './listbox.js';
import { Holdings } from './plugin.js';

// What the page says of a search over the sheets.
export function sheetNote(query, search, sheets, first) {
  const q = query.trim();
  if (!q) return '';
  if (search.count === 0) return `No combination on the ${sheets.toLocaleString('en')} sheets matches "${q}".`;
  if (search.count === 1) return `${first.text} is on sheet ${first.page}.`;
  return `${search.count.toLocaleString('en')} combinations on the sheets match "${q}", the first on ` +
    `sheet ${first.page}.`;
}

// `shortlist` is the ShortlistStore, `sheets` the PrintView that shows a
// sheet (showSheet(n)).
export class SheetSearch {
  constructor(document, shortlist, sheets) {
    Object.assign(this, { document, shortlist, sheets });
    this.search = null;
  }

  activate(model) {
    const $ = (id) => this.document.getElementById(id);
    this.model = model;
    this.list = new Listbox($('sheet-results'), {
      virtual: true,
      source: { count: () => (this.search ? this.search.count : 0), option: (i) => this.option(i) },
      choose: (i, key, target) => this.choose(i, key, target),
    });
    const held = new Holdings();
    this.held = held;
    held.add(this.list);
    held.observe(model, {
      listingBegins: () => this.listingBegins(),
      printJob: () => { $('sheet-search-form').hidden = this.shown().length === 0; },
      printJobTooLarge: () => { $('sheet-search-form').hidden = true; },
    });
    held.observe(this.shortlist, { changed: () => this.list.refresh() });
    held.listen($('sheet-search'), 'input', () => this.showSearch());
    held.listen($('sheet-search-form'), 'submit', (event) => event.preventDefault());
  }

  dispose() {
    this.held.dispose();
  }

  // The combinations of the run's printer listing.
  shown() {
    return this.model.listing.shown;
  }

  listingBegins() {
    const $ = (id) => this.document.getElementById(id);
    this.search = null;
    $('sheet-search-form').hidden = true;
    $('sheet-search').value = '';
    this.list.reset();
    this.say('');
  }

  say(text) {
    this.document.getElementById('sheet-search-note').textContent = text;
  }

  item(i) {
    return this.shown().item(this.search.at(i));
  }

  option(i) {
    const item = this.item(i);
    return { text: item.text, note: `sheet ${item.page}`, selected: this.shortlist.isKept(item.text) };
  }

  choose(i, key, target) {
    const item = this.item(i);
    const toSheet = key === 'Enter' || (key === null && target.classList.contains('note'));
    if (toSheet) this.sheets.showSheet(item.page);
    else this.shortlist.toggle(item, this.shown().answers);
  }

  showSearch() {
    const query = this.document.getElementById('sheet-search').value;
    this.search = query.trim() ? this.shown().search(query) : null;
    this.list.reset();
    if (!this.search) {
      this.say('');
      return;
    }
    const first = this.search.count > 0 ? this.item(0) : null;
    this.say(sheetNote(query, this.search, this.shown().pages, first));
  }
}

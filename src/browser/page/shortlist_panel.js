// The shortlist's panel beside the screen, a plug-in (#shortlist): the kept
// combinations with their notes, each name's rank and chart, and the
// panel's ways to keep one by its names, save, open, print and clear.

import { Holdings } from './plugin.js';
import { createRankRows } from './shortlist_ranks.js';
import { oneLine, openedNote, parseLines, shortlistText } from './shortlist_file.js';

export const PER_SHEET = 40;   // combinations on one printed page

// A file is merged this many lines at a time, the page answering between.
export const LINES_AT_ONCE = 20000;

// The panel lists this many combinations, and as many more at each "Show
// more".
export const LISTED_AT_ONCE = 100;

// `shortlist` is the ShortlistStore, `paper` the Paper that prints,
// `save(name, text)` saves a text file, and `openCard(name, names, sex,
// from)` opens a name's card.
export class ShortlistPanel {
  constructor(document, window, { shortlist, paper, save, openCard }) {
    Object.assign(this, { document, window, shortlist, paper, save, openCard });
    this.listed = LISTED_AT_ONCE;
  }

  activate(model, program) {
    const $ = (id) => this.document.getElementById(id);
    const { shortlist } = this;
    this.model = model;
    this.rows = createRankRows(this.document, program.popularity, this.openCard);
    const held = new Holdings();
    this.held = held;
    held.observe(shortlist, {
      changed: (trouble, what) => {
        if (what !== 'note') this.render();
        if (trouble) this.say(trouble);
      },
    });
    held.listen($('mark-form'), 'submit', (event) => this.markByName(event));
    held.listen($('shortlist-save'), 'click', () => this.save('zobira-shortlist.txt', shortlistText(shortlist.items)));
    held.listen($('shortlist-open-button'), 'click', () => $('shortlist-open').click());
    held.listen($('both-only'), 'change', () => this.render());
    held.listen($('shortlist-open'), 'change', (event) => {
      const [file] = event.target.files;
      if (file) this.open(file);
      event.target.value = '';
    });
    held.listen($('shortlist-print'), 'click', () => this.print());
    held.listen($('shortlist-clear'), 'click', () => {
      $('clear-confirm').hidden = false;
      $('clear-yes').focus();
    });
    held.listen($('clear-yes'), 'click', () => this.clear(true));
    held.listen($('clear-no'), 'click', () => this.clear(false));
    held.listen($('shortlist-more'), 'click', () => {
      this.listed += LISTED_AT_ONCE;
      this.render();
    });
    if (shortlist.loadTrouble) this.say(shortlist.loadTrouble);
    this.render();
  }

  dispose() {
    this.held.dispose();
    this.document.getElementById('shortlist-items').textContent = '';
  }

  say(text) {
    this.document.getElementById('shortlist-note').textContent = text;
  }

  // The keyboard's way: a combination of the listing page by its first and
  // middle name, as typed in the panel.
  markByName(event) {
    event.preventDefault();
    const field = this.document.getElementById('mark-name');
    if (!field.value.trim()) return;
    const { model } = this;
    const found = model.combinationNamed(field.value);
    if (!found) {
      const listing = model.listing && !model.listing.ended;
      this.say(listing ? `No "${field.value.trim()}" on this page.` : 'Marking works on a listing page.');
      return;
    }
    const trouble = this.shortlist.toggle(found, model.listing.answers);
    const done = this.shortlist.isKept(found.text) ? `Kept ${found.text}.` : `Let go of ${found.text}.`;
    this.say(`${done} ${trouble}`.trim());
    field.value = '';
  }

  render() {
    const $ = (id) => this.document.getElementById(id);
    const { items } = this.shortlist;
    const list = $('shortlist-items');
    list.textContent = '';
    const anyBoth = items.some((item) => item.both);
    $('both-only-label').hidden = !anyBoth;
    const bothOnly = anyBoth && $('both-only').checked;
    const chosen = bothOnly ? items.filter((item) => item.both) : items;
    for (const item of chosen.slice(0, this.listed)) list.appendChild(this.entry(item));
    const more = $('shortlist-more');
    more.hidden = chosen.length <= this.listed;
    more.textContent = `Show ${Math.min(LISTED_AT_ONCE, chosen.length - this.listed)} more of ` +
      `${chosen.length - this.listed}`;
    $('shortlist-count').textContent = `${items.length} kept`;
    for (const id of ['shortlist-save', 'shortlist-print', 'shortlist-clear']) $(id).disabled = items.length === 0;
  }

  // One kept combination in the list.
  entry(item) {
    const { document, shortlist } = this;
    const make = (tag, className, text) => {
      const node = document.createElement(tag);
      node.className = className;
      if (text) node.textContent = text;
      return node;
    };
    const entry = document.createElement('li');
    if (item.both) entry.className = 'both';
    const from = item.from || (item.theirs ? `from ${item.theirs}` : 'from a file');
    entry.append(make('span', 'combination', item.text), make('span', 'from', from));
    this.rows.decorate(entry, item);
    const note = make('input', 'note');
    note.type = 'text';
    note.value = item.note;
    note.placeholder = item.theirs ? 'your note' : 'a note';
    note.setAttribute('aria-label', `Your note for ${item.text}`);
    note.addEventListener('input', () => shortlist.setNote(item, oneLine(note.value)));
    entry.append(note);
    if (item.theirNote) entry.append(make('span', 'whose', `Note from ${item.theirs}: ${item.theirNote}`));
    const remove = make('button', 'remove', 'Remove');
    remove.type = 'button';
    remove.setAttribute('aria-label', `Remove ${item.text}`);
    remove.addEventListener('click', () => shortlist.remove(item));
    entry.append(remove);
    return entry;
  }

  // A saved shortlist merged into this one, a part at a time.
  async open(file) {
    const lines = (await file.text()).split(/\r?\n/);
    const counts = { added: 0, both: 0 };
    let skipped = 0;
    for (let from = 0; from < lines.length; from += LINES_AT_ONCE) {
      if (from > 0) {
        this.say(`${file.name}: ${from} of ${lines.length} lines\u2026`);
        await new Promise((resolve) => this.window.setTimeout(resolve, 0));
      }
      const part = parseLines(lines.slice(from, from + LINES_AT_ONCE));
      const merged = this.shortlist.merge(part.entries, file.name);
      counts.added += merged.added;
      counts.both += merged.both;
      skipped += part.skipped;
    }
    const trouble = this.shortlist.store();
    this.say(`${openedNote(file.name, counts, skipped)} ${trouble}`.trim());
  }

  clear(yes) {
    this.document.getElementById('clear-confirm').hidden = true;
    if (!yes) return;
    const trouble = this.shortlist.clear();
    this.say(`The shortlist is empty. ${trouble}`.trim());
  }

  // The shortlist on paper, PER_SHEET combinations a page, with the ranks
  // once the rows can give them.
  print() {
    const ready = this.rows.printReady();
    if (ready === true) this.makeSheets();
    else ready.then(() => this.makeSheets(), () => this.makeSheets());
  }

  makeSheets() {
    const { document, rows } = this;
    const { items } = this.shortlist;
    const sheets = document.getElementById('shortlist-sheets');
    sheets.textContent = '';
    const pages = Math.ceil(items.length / PER_SHEET);
    for (let n = 0; n < pages; ++n) {
      const sheet = document.createElement('section');
      sheet.className = 'shortlist-sheet';
      const heading = document.createElement('h2');
      heading.textContent = pages > 1 ? `Our shortlist (${n + 1} of ${pages})` : 'Our shortlist';
      const list = document.createElement('ol');
      list.start = n * PER_SHEET + 1;
      for (const item of items.slice(n * PER_SHEET, (n + 1) * PER_SHEET)) {
        const entry = document.createElement('li');
        entry.textContent = [rows.sheetLine(item), item.note, item.theirNote].filter(Boolean).join(' \u2014 ');
        list.appendChild(entry);
      }
      sheet.append(heading, list);
      sheets.appendChild(sheet);
    }
    this.paper.print('shortlist');
  }
}

// The shortlist's panel beside the screen, a plug-in (#shortlist): the kept
// combinations, each with who kept it, your note and the others' notes,
// each name's rank and chart, and the panel's ways to keep one by its
// names, save, open, print and clear.

import { ParentName } from './parent_name.js';
import { Holdings } from './plugin.js';
import { createRankRows } from './shortlist_ranks.js';
import { ShortlistReader, oneLine, openedNote, savedName, shortlistText } from './shortlist_file.js';
import { calledToYou, keepers, keptByTwo, nameList, noteTexts } from './shortlist_people.js';

export const PER_SHEET = 40;   // combinations on one printed page

// A file is read this many lines at a time, the page answering between.
export const LINES_AT_ONCE = 20000;

// The panel lists this many combinations, and as many more at each "Show
// more".
export const LISTED_AT_ONCE = 100;

// Who keeps `item`, as the panel says it to you ("kept by you and Ben"), or
// on paper, where you are `me` ("kept by Anna and Ben").
export const keptText = (item, me = null) =>
  `kept by ${nameList(keepers(item).map((name) => (name === null && me ? me : calledToYou(name))))}`;

// The others' notes of `item`: "Ben: after my grandad".
export const theirNotes = (item) =>
  item.others.flatMap((o) => noteTexts(o.note).map((text) => `${calledToYou(o.name)}: ${text}`));

// The line of `item` on paper after its own text (`line`, with its ranks),
// `me` your name.
export function paperLine(item, line, me) {
  const mine = noteTexts(item.note).map((text) => `${me || 'you'}: ${text}`);
  return [line, keptText(item, me || 'you'), ...mine, ...theirNotes(item)].join(' \u2014 ');
}

// `shortlist` is the ShortlistStore, `paper` the Paper that prints,
// `save(name, text)` saves a text file, and `openCard(name, names, sex,
// from)` opens a name's card.
export class ShortlistPanel {
  constructor(document, window, { shortlist, paper, save, openCard }) {
    Object.assign(this, { document, window, shortlist, paper, save, openCard });
    this.listed = LISTED_AT_ONCE;
    this.noteFields = new WeakMap();  // each note field's combination
  }

  activate(model, program) {
    const $ = (id) => this.document.getElementById(id);
    this.model = model;
    this.rows = createRankRows(this.document, program.popularity, this.openCard);
    const held = new Holdings();
    this.held = held;
    this.parentName = new ParentName(this.document, held);
    held.observe(this.shortlist, {
      changed: (trouble, what) => {
        if (what !== 'note') this.render();
        if (trouble) this.say(trouble);
      },
    });
    held.listen($('mark-form'), 'submit', (event) => this.markByName(event));
    held.listen($('shortlist-save'), 'click', () => this.saveFile());
    held.listen($('shortlist-open-button'), 'click', async () => {
      if (await this.me()) $('shortlist-open').click();
    });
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
    if (this.shortlist.loadTrouble) this.say(this.shortlist.loadTrouble);
    this.render();
  }

  dispose() {
    this.held.dispose();
    this.document.getElementById('shortlist-items').textContent = '';
  }

  say(text) {
    this.document.getElementById('shortlist-note').textContent = text;
  }

  // Your name: the one given, or asked for now; '' when you would not.
  async me() {
    const known = this.shortlist.parent();
    if (known) return known;
    const given = await this.parentName.ask();
    if (!given) {
      this.say('Saving and opening a shortlist need your name, to tell whose each mark and note is.');
      return '';
    }
    this.shortlist.setParent(given);
    return this.shortlist.parent();
  }

  // The keyboard's way: a combination the listing has shown (on the page on
  // the screen first) by its first and middle name, as typed in the panel.
  markByName(event) {
    event.preventDefault();
    const field = this.document.getElementById('mark-name');
    if (!field.value.trim()) return;
    const { model } = this;
    const found = model.combinationNamed(field.value);
    if (!found) {
      const shown = model.listing ? model.listing.shown.length : 0;
      this.say(shown ? `No "${field.value.trim()}" among the ${shown.toLocaleString('en')} shown so far.`
        : 'Marking works once a listing has shown its combinations.');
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
    const focus = this.focusedNote();
    list.textContent = '';
    const anyBoth = items.some(keptByTwo);
    $('both-only-label').hidden = !anyBoth;
    const chosen = anyBoth && $('both-only').checked ? items.filter(keptByTwo) : items;
    for (const item of chosen.slice(0, this.listed)) list.appendChild(this.entry(item));
    const more = $('shortlist-more');
    more.hidden = chosen.length <= this.listed;
    more.textContent = `Show ${Math.min(LISTED_AT_ONCE, chosen.length - this.listed)} more of ` +
      `${chosen.length - this.listed}`;
    $('shortlist-count').textContent = `${items.length} kept`;
    for (const id of ['shortlist-save', 'shortlist-print', 'shortlist-clear']) $(id).disabled = items.length === 0;
    if (focus) this.refocus(focus);
  }

  // The note field being typed in, and where in it, so that a change from
  // another tab leaves the typing where it was.
  focusedNote() {
    const field = this.document.activeElement;
    const text = field && this.noteFields.get(field);
    return text === undefined ? null : { text, start: field.selectionStart, end: field.selectionEnd };
  }

  refocus({ text, start, end }) {
    for (const field of this.document.querySelectorAll('#shortlist-items .note')) {
      if (this.noteFields.get(field) !== text) continue;
      field.focus({ preventScroll: true });
      field.setSelectionRange(start, end);
    }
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
    if (keptByTwo(item)) entry.className = 'both';
    entry.append(make('span', 'combination', item.text), make('span', 'from', item.from || 'from a file'),
                 make('span', 'kept', keptText(item)));
    this.rows.decorate(entry, item);
    const note = make('input', 'note');
    note.type = 'text';
    note.value = item.note;
    note.placeholder = 'your note';
    this.noteFields.set(note, item.text);
    note.setAttribute('aria-label', `Your note for ${item.text}`);
    note.addEventListener('input', () => shortlist.setNote(item.text, oneLine(note.value)));
    entry.append(note, ...theirNotes(item).map((text) => make('span', 'whose', `Note from ${text}`)));
    const remove = make('button', 'remove', 'Remove');
    remove.type = 'button';
    remove.setAttribute('aria-label', `Remove ${item.text}`);
    remove.addEventListener('click', () => shortlist.remove(item.text));
    entry.append(remove);
    return entry;
  }

  async saveFile() {
    const me = await this.me();
    if (me) this.save(savedName(me), shortlistText(this.shortlist.items, me));
  }

  // A saved shortlist merged into this one, read and merged a part at a
  // time.
  async open(file) {
    const me = await this.me();
    if (!me) return;
    const lines = (await file.text()).split(/\r?\n/);
    const reader = new ShortlistReader();
    const pause = (what) => {
      this.say(`${file.name}: ${what}\u2026`);
      return new Promise((resolve) => this.window.setTimeout(resolve, 0));
    };
    for (let from = 0; from < lines.length; from += LINES_AT_ONCE) {
      if (from > 0) await pause(`${from} of ${lines.length} lines read`);
      reader.feed(lines.slice(from, from + LINES_AT_ONCE));
    }
    const { entries } = reader;
    const merged = await this.shortlist.mergeInParts(
      entries, me, (done) => pause(`${done} of ${entries.length} combinations taken`), LINES_AT_ONCE);
    this.say(`${openedNote(file.name, merged, reader.skipped)} ${merged.trouble}`.trim());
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
    const me = this.shortlist.parent();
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
        entry.textContent = paperLine(item, rows.sheetLine(item), me);
        list.appendChild(entry);
      }
      sheet.append(heading, list);
      sheets.appendChild(sheet);
    }
    this.paper.print('shortlist');
  }
}

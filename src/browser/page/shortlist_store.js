// The shortlist in the page's local storage, kept as a store that several
// tabs share: every change reads what storage holds now, changes that and
// writes it back, and a change another tab makes (the storage event) is
// taken in at once. Every panel that keeps or lets go of a combination does
// it here, and follows it (observe({ changed(trouble, what) })). Who kept
// each and who wrote each note is shortlist_people.js's; the parent's own
// name is kept beside the shortlist.

import { Emitter } from './plugin.js';
import { LONGEST } from './shortlist_file.js';
import {
  NAME_FIELDS, keepers, mergeCopies, mergeEntries, newItem, personName,
} from './shortlist_people.js';

export const STORAGE_KEY = 'zobira-shortlist';
export const PARENT_KEY = 'zobira-parent';

// Where the combinations come from, as a person says it: "J A SMITH, boys".
export function choiceName(answers) {
  const initials = answers.middle === '-' ? answers.first : `${answers.first} ${answers.middle}`;
  return `${initials} ${answers.lastname}, ${answers.sex === 'F' ? 'girls' : 'boys'}`;
}

const text = (value, longest = LONGEST) => (typeof value === 'string' ? value.slice(0, longest) : '');
const time = (value) => (Number.isFinite(value) && value > 0 ? value : 0);

// A stored item as the page keeps it: strings, flags and times only.
function storedItem(item) {
  const kept = { text: item.text, from: text(item.from), mine: item.mine === true,
                 note: text(item.note, Infinity), noteAt: time(item.noteAt), others: [] };
  for (const field of NAME_FIELDS) if (text(item[field])) kept[field] = text(item[field]);
  for (const o of Array.isArray(item.others) ? item.others : []) {
    if (o && typeof o.name === 'string') {
      kept.others.push({ name: personName(o.name), kept: o.kept === true, note: text(o.note, Infinity), at: time(o.at) });
    }
  }
  return kept;
}

// An item kept before names (version 1): yours where you kept it or kept
// it too, and the file's (one unnamed person's) where it came from one.
function itemOfVersion1(item) {
  const fromFile = typeof item.theirs === 'string' && item.theirs !== '';
  const kept = storedItem({ ...item, mine: Boolean(item.from) || item.both === true || !fromFile });
  if (fromFile) kept.others.push({ name: '', kept: true, note: text(item.theirNote, Infinity), at: 0 });
  return kept;
}

// A shortlist read back from storage (its items), or null when the value
// is not one. A repeat of a combination is dropped.
export function readStored(value) {
  let data;
  try {
    data = JSON.parse(value);
  } catch (e) {
    return null;
  }
  if (!data || (data.version !== 1 && data.version !== 2) || !Array.isArray(data.items)) return null;
  const items = [];
  const seen = new Set();
  for (const item of data.items) {
    if (!item || typeof item.text !== 'string' || !item.text.trim() || item.text.length > LONGEST) return null;
    if (seen.has(item.text)) continue;
    seen.add(item.text);
    items.push(data.version === 1 ? itemOfVersion1(item) : storedItem(item));
  }
  return items;
}

export const storedValue = (items) => JSON.stringify({ version: 2, items });

// What the page says when the shortlist will not last: a storage that is
// full, or none.
export const STORAGE_FULL = 'This browser\'s storage for this page is full: the shortlist ' +
  'lasts only until the page closes. Save it to keep it.';
export const NO_STORAGE = 'This browser keeps nothing for this page: the shortlist lasts ' +
  'only until the page closes. Save it to keep it.';
export const UNREADABLE = 'The shortlist kept in this browser could not be read; it starts empty.';
export const storageTrouble = (error) =>
  (error && (error.name === 'QuotaExceededError' || error.code === 22) ? STORAGE_FULL : NO_STORAGE);

// The shortlist of `window`'s local storage. `items` are what it held at
// the last read; each change gives what the page has to say when it will
// not last ('' when it will) and tells the observers changed(trouble,
// what), `what` 'note' for your note's change (which its own field already
// shows), 'elsewhere' for another tab's, else 'list'.
export class ShortlistStore {
  constructor(window) {
    this.window = window;
    this.events = new Emitter();
    this.items = [];
    this.value = null;     // what storage held at the last read or write
    this.index = null;     // each item by its text, made when first asked
    this.ahead = false;    // whether a change could not be written: `items` is newer than storage
    this.name = '';        // your name, where storage keeps none
    this.loadTrouble = this.read();
    window.addEventListener('storage', (event) => {
      if (event.key === STORAGE_KEY || event.key === null) this.takeIn();
    });
  }

  observe(observer) {
    return this.events.observe(observer);
  }

  // Reads what storage holds into `items`; gives what the page has to say
  // of it, or ''. Where a change of ours could not be written, ours are
  // newer: what another tab wrote is merged into them.
  read() {
    let value = null;
    try {
      value = this.window.localStorage.getItem(STORAGE_KEY);
    } catch (e) {
      return NO_STORAGE;
    }
    if (value === this.value) return '';
    this.value = value;
    this.index = null;
    const stored = value === null ? [] : readStored(value);
    if (this.ahead) {
      if (stored) mergeCopies(this.items, stored);
      return '';
    }
    this.items = stored || [];
    return stored ? '' : UNREADABLE;
  }

  takeIn() {
    this.read();
    this.events.tell('changed', '', 'elsewhere');
  }

  // The one way the shortlist changes: what storage holds now, changed by
  // `change(items)`, written back; gives what `change` gives, and the
  // trouble as `trouble`.
  change(change, what = 'list') {
    this.read();
    const result = change(this.items) || {};
    this.index = null;
    let trouble = '';
    try {
      const value = storedValue(this.items);
      this.window.localStorage.setItem(STORAGE_KEY, value);
      Object.assign(this, { value, ahead: false });
    } catch (e) {
      this.ahead = true;
      trouble = storageTrouble(e);
    }
    this.events.tell('changed', trouble, what);
    return Object.assign(result, { trouble });
  }

  // The item of the combination `text`, or null.
  find(text) {
    if (!this.index) this.index = new Map(this.items.map((item) => [item.text, item]));
    return this.index.get(text) || null;
  }

  // Whether you keep the combination `text`.
  isKept(text) {
    const item = this.find(text);
    return Boolean(item && item.mine);
  }

  // You keep `combination` ({ text, first, middle, lastname }) or let it
  // go: a combination nobody keeps any more leaves the shortlist. `answers`
  // are those of its listing, or null.
  toggle(combination, answers) {
    return this.change((items) => {
      const at = items.findIndex((item) => item.text === combination.text);
      const item = at < 0 ? newItem(combination.text, answers ? choiceName(answers) : '') : items[at];
      if (at < 0) items.push(item);
      if (at < 0 && combination.first) {
        Object.assign(item, { first: combination.first, middle: combination.middle,
                              lastname: combination.lastname || (answers ? answers.lastname : ''),
                              sex: answers ? answers.sex : '' });
      }
      item.mine = !item.mine;
      if (keepers(item).length === 0) items.splice(items.indexOf(item), 1);
    }).trouble;
  }

  // The combination `text` leaves the shortlist, whoever kept it.
  remove(text) {
    return this.change((items) => {
      const at = items.findIndex((item) => item.text === text);
      if (at >= 0) items.splice(at, 1);
    }).trouble;
  }

  // Your note for `text`, written now.
  setNote(text, note) {
    return this.change(() => {
      const item = this.find(text);
      if (item) Object.assign(item, { note, noteAt: this.window.Date.now() });
    }, 'note').trouble;
  }

  clear() {
    return this.change((items) => { items.length = 0; }).trouble;
  }

  // Merges a file's `entries` (as ShortlistReader gives them), `me` your
  // name: { added, both, trouble }.
  merge(entries, me) {
    return this.change((items) => mergeEntries(items, entries, me));
  }

  // The same for a large file, `part` entries at a time with `pause()` (a
  // promise) between, so that the page answers meanwhile. Until it is
  // written this tab's copy is ahead of storage: another tab's changes in
  // the meantime are merged into it by person.
  async mergeInParts(entries, me, pause, part) {
    this.read();
    this.ahead = true;
    const counts = { added: 0, both: 0 };
    let known = null;
    for (let from = 0; from < entries.length; from += part) {
      if (from > 0) await pause(from);
      if (!known || known.size !== this.items.length) known = new Map(this.items.map((i) => [i.text, i]));
      const merged = mergeEntries(this.items, entries.slice(from, from + part), me, known);
      counts.added += merged.added;
      counts.both += merged.both;
      this.index = null;
    }
    return this.change(() => counts);
  }

  // Your name, or '' before you have given it.
  parent() {
    try {
      return personName(this.window.localStorage.getItem(PARENT_KEY) || '') || this.name;
    } catch (e) {
      return this.name;
    }
  }

  setParent(name) {
    this.name = personName(name);
    try {
      this.window.localStorage.setItem(PARENT_KEY, this.name);
    } catch (e) {
      // Kept for this page alone, as the shortlist is then.
    }
  }
}

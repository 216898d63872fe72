// The shortlist: the combinations a person keeps, each with a note, in the
// page's local storage. Every panel that keeps or lets go of a combination
// does it here, and follows it (observe({ changed(trouble, what) })); the
// shortlist's own panel (shortlist_panel.js) shows it.

import { Emitter } from './plugin.js';
import { LONGEST } from './shortlist_file.js';

export const STORAGE_KEY = 'zobira-shortlist';

// Where the combinations come from, as a person says it: "J A SMITH, boys".
export function choiceName(answers) {
  const initials = answers.middle === '-' ? answers.first : `${answers.first} ${answers.middle}`;
  return `${initials} ${answers.lastname}, ${answers.sex === 'F' ? 'girls' : 'boys'}`;
}

// The names a kept combination was made of, kept beside its text when the
// listing told them: its first, middle and last name and the sex of the
// lists they came from.
const NAME_FIELDS = ['first', 'middle', 'lastname', 'sex'];

// A shortlist read back from storage ([{ text, note, from }], with both,
// theirNote and theirs where the other parent's file had it too, and the
// NAME_FIELDS that were kept; duplicates dropped), or null when the value
// is not one.
export function readStored(value) {
  let data;
  try {
    data = JSON.parse(value);
  } catch (e) {
    return null;
  }
  if (!data || data.version !== 1 || !Array.isArray(data.items)) return null;
  const items = [];
  const seen = new Set();
  for (const item of data.items) {
    if (!item || typeof item.text !== 'string' || typeof item.note !== 'string' ||
        typeof item.from !== 'string' || !item.text.trim() || item.text.length > LONGEST) {
      return null;
    }
    if (seen.has(item.text)) continue;
    seen.add(item.text);
    items.push(keptFields(item));
  }
  return items;
}

// What is kept of a stored item: its text, note and choice, and what the
// other parent's file said of it (strings and true only).
function keptFields(item) {
  const kept = { text: item.text, note: item.note, from: item.from };
  if (item.both === true) kept.both = true;
  for (const field of NAME_FIELDS) {
    if (typeof item[field] === 'string' && item[field].length <= LONGEST) kept[field] = item[field];
  }
  for (const name of ['theirNote', 'theirs']) {
    if (typeof item[name] === 'string' && item[name]) kept[name] = item[name];
  }
  return kept;
}

export const storedValue = (items) => JSON.stringify({ version: 1, items });

// Merges `entries`, the other parent's file `theirs`, into `items`: new
// combinations at the end, known ones marked as kept by both; the file's
// notes are kept as theirs (theirNote), beside our own. Gives the numbers
// added and kept by both. `known` maps the text of each of `items` to it,
// and is kept so: a file is merged in time linear in its length.
export function mergeShortlist(items, entries, theirs,
                               known = new Map(items.map((item) => [item.text, item]))) {
  let added = 0;
  let both = 0;
  for (const { text, note } of entries) {
    const found = known.get(text);
    const item = found || { text, note: '', from: '' };
    if (!found) {
      items.push(item);
      known.set(text, item);
      ++added;
    } else if (!item.both && item.theirs !== theirs) {
      item.both = true;
      ++both;
    }
    item.theirs = theirs;
    if (note && note !== item.note) item.theirNote = note;
  }
  return { added, both };
}

// What the page says when the shortlist will not last: a storage that is
// full, or none.
export const STORAGE_FULL = 'This browser\'s storage for this page is full: the shortlist ' +
  'lasts only until the page closes. Save it to keep it.';
export const NO_STORAGE = 'This browser keeps nothing for this page: the shortlist lasts ' +
  'only until the page closes. Save it to keep it.';
export const UNREADABLE = 'The shortlist kept in this browser could not be read; it starts empty.';
export const storageTrouble = (error) =>
  (error && (error.name === 'QuotaExceededError' || error.code === 22) ? STORAGE_FULL : NO_STORAGE);

// The shortlist of `window`'s local storage. Each change gives what the
// page has to say when it will not last ('' when it will) and tells the
// observers changed(trouble, what), `what` 'note' for a note's change
// (which its own field already shows), else 'list'.
export class ShortlistStore {
  constructor(window) {
    this.window = window;
    this.events = new Emitter();
    this.setItems([]);
    this.loadTrouble = this.load();
  }

  observe(observer) {
    return this.events.observe(observer);
  }

  setItems(list) {
    this.items = list;
    this.kept = new Map(list.map((item) => [item.text, item]));
  }

  isKept(text) {
    return this.kept.has(text);
  }

  // Reads what storage holds; gives what the page has to say of it, or ''.
  load() {
    let value = null;
    try {
      value = this.window.localStorage.getItem(STORAGE_KEY);
    } catch (e) {
      return NO_STORAGE;
    }
    if (value === null) return '';
    const stored = readStored(value);
    if (stored === null) return UNREADABLE;
    this.setItems(stored);
    return '';
  }

  store(what = 'list') {
    let trouble = '';
    try {
      this.window.localStorage.setItem(STORAGE_KEY, storedValue(this.items));
    } catch (e) {
      trouble = storageTrouble(e);
    }
    this.events.tell('changed', trouble, what);
    return trouble;
  }

  // Keeps `combination` ({ text, first, middle, lastname }) or lets it go;
  // `answers` are those of its listing, or null.
  toggle(combination, answers) {
    const { text } = combination;
    const item = this.kept.get(text);
    if (item) return this.remove(item);
    const fresh = { text, note: '', from: answers ? choiceName(answers) : '' };
    if (combination.first) {
      Object.assign(fresh, { first: combination.first, middle: combination.middle,
                             lastname: combination.lastname || (answers ? answers.lastname : ''),
                             sex: answers ? answers.sex : '' });
    }
    this.items.push(fresh);
    this.kept.set(text, fresh);
    return this.store();
  }

  remove(item) {
    if (this.kept.get(item.text) === item) {
      this.items.splice(this.items.indexOf(item), 1);
      this.kept.delete(item.text);
    }
    return this.store();
  }

  setNote(item, note) {
    item.note = note;
    return this.store('note');
  }

  clear() {
    this.setItems([]);
    return this.store();
  }

  // Merges some entries of the file `theirs` ([{ text, note }]); stored
  // only by store() once the whole file is in.
  merge(entries, theirs) {
    return mergeShortlist(this.items, entries, theirs, this.kept);
  }
}

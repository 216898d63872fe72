import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  NO_STORAGE, STORAGE_FULL, STORAGE_KEY, ShortlistStore, UNREADABLE, choiceName, readStored, storedValue,
} from './shortlist_store.js';

const SMITH = { first: 'J', middle: 'A', lastname: 'SMITH', sex: 'M', dest: 'S' };
const combination = (first, middle = 'Andrew') =>
  ({ text: `${first} ${middle} SMITH`, first, middle, lastname: 'SMITH' });

// The page's storage in one browser, shared by its tabs: each write tells
// the other tabs (as the browser does, with the storage event). `full`
// refuses every write.
function browserStorage(values = new Map()) {
  const tabs = [];
  let full = false;
  const storage = {
    getItem: (key) => values.get(key) ?? null,
    setItem(key, value) {
      if (full) throw Object.assign(new Error('full'), { name: 'QuotaExceededError' });
      values.set(key, String(value));
      for (const tab of tabs) if (tab !== storage.writer) tab.listeners.forEach((f) => f({ key }));
    },
  };
  return {
    values,
    fill: (yes = true) => { full = yes; },
    // A tab of the page, with its store and what its observers were told.
    tab() {
      const window = { listeners: [], localStorage: null, Date: { now: () => 5 } };
      window.addEventListener = (type, f) => window.listeners.push(f);
      window.localStorage = { getItem: storage.getItem,
                              setItem: (k, v) => { storage.writer = window; storage.setItem(k, v); } };
      tabs.push(window);
      const store = new ShortlistStore(window);
      const told = [];
      store.observe({ changed: (trouble, what) => told.push([what, trouble]) });
      const texts = () => store.items.map((item) => item.text);
      return { store, told, texts };
    },
  };
}

test('you keep a combination and let it go; one another person keeps stays', () => {
  const { tab } = browserStorage();
  const { store, texts } = tab();
  assert.equal(store.toggle(combination('Joshua'), SMITH), '');
  assert.ok(store.isKept('Joshua Andrew SMITH'));
  assert.deepEqual(store.items[0], { text: 'Joshua Andrew SMITH', from: choiceName(SMITH), mine: true, note: '',
                                     noteAt: 0, others: [], first: 'Joshua', middle: 'Andrew', lastname: 'SMITH',
                                     sex: 'M' });
  store.merge([{ text: 'Joshua Andrew SMITH', kept: ['Ben'], notes: [] }], 'Anna');
  store.toggle(combination('Joshua'), SMITH);
  assert.ok(!store.isKept('Joshua Andrew SMITH'), 'let go of by you');
  assert.deepEqual(texts(), ['Joshua Andrew SMITH'], 'but Ben keeps it');
  store.toggle(combination('James'), null);
  store.toggle(combination('James'), null);
  assert.deepEqual(texts(), ['Joshua Andrew SMITH'], 'kept by nobody, it is gone');
  store.setNote('Joshua Andrew SMITH', 'mine');
  assert.deepEqual([store.items[0].note, store.items[0].noteAt], ['mine', 5]);
  store.remove('Joshua Andrew SMITH');
  assert.deepEqual(texts(), []);
});

test('two tabs: each change is made to what storage holds, and the other tab takes it in at once', () => {
  const browser = browserStorage();
  const a = browser.tab();
  const b = browser.tab();
  a.store.merge([{ text: 'Anna B SMITH', kept: ['Dad'], notes: [] }], 'Mum');
  b.store.merge([{ text: 'Carl B SMITH', kept: ['Dad'], notes: [] }], 'Mum');
  assert.deepEqual(a.texts(), ['Anna B SMITH', 'Carl B SMITH'], 'tab A took in tab B\'s file at once');
  a.store.setNote('Anna B SMITH', 'x');
  assert.deepEqual(readStored(browser.values.get(STORAGE_KEY)).map((i) => [i.text, i.note]),
                   [['Anna B SMITH', 'x'], ['Carl B SMITH', '']], 'a note kept Carl');
  assert.deepEqual(b.told.at(-1), ['elsewhere', '']);
  b.store.remove('Anna B SMITH');
  assert.deepEqual(a.texts(), ['Carl B SMITH'], 'a removal in one tab is one in the other');
  const later = browser.tab();
  assert.deepEqual(later.texts(), ['Carl B SMITH'], 'and a reload has what both did');
});

test('a storage that will not take a change: told, and the change kept until it can be written', () => {
  const browser = browserStorage();
  const a = browser.tab();
  const b = browser.tab();
  a.store.toggle(combination('Joshua'), SMITH);
  browser.fill();
  assert.equal(a.store.toggle(combination('James'), SMITH), STORAGE_FULL);
  assert.equal(a.store.setNote('Joshua Andrew SMITH', 'lost?'), STORAGE_FULL);
  assert.deepEqual(a.texts(), ['Joshua Andrew SMITH', 'James Andrew SMITH'], 'this tab keeps what it could not write');
  browser.fill(false);
  b.store.toggle(combination('Jacob'), SMITH);
  assert.deepEqual(a.texts(), ['Joshua Andrew SMITH', 'James Andrew SMITH', 'Jacob Andrew SMITH'],
                   'another tab\'s change is merged into what this one could not write');
  a.store.setNote('Joshua Andrew SMITH', 'kept');
  assert.deepEqual(readStored(browser.values.get(STORAGE_KEY)).map((i) => i.text),
                   ['Joshua Andrew SMITH', 'James Andrew SMITH', 'Jacob Andrew SMITH'], 'and written once it can be');
  assert.deepEqual(b.texts(), a.texts());
  // No storage at all: every change is told so, and kept for the page.
  const none = new ShortlistStore({ addEventListener() {}, Date,
                                    get localStorage() { throw new Error('no storage'); } });
  assert.equal(none.loadTrouble, NO_STORAGE);
  assert.equal(none.toggle(combination('Joshua'), SMITH), NO_STORAGE);
  assert.ok(none.isKept('Joshua Andrew SMITH'));
  none.setParent('Anna');
  assert.equal(none.parent(), 'Anna', 'the name too');
});

test('a large file merged a part at a time: another tab\'s change meanwhile is kept too', async () => {
  const browser = browserStorage();
  const a = browser.tab();
  const b = browser.tab();
  const entries = ['Ann', 'Bea', 'Cy', 'Di', 'Ed'].map((first) => ({ text: `${first} B SMITH`, kept: ['Ben'], notes: [] }));
  const pauses = [];
  const merged = await a.store.mergeInParts(entries, 'Anna', async (done) => {
    pauses.push(done);
    if (done === 2) b.store.toggle(combination('Joshua'), SMITH);
    if (done === 4) b.store.merge([{ text: 'Cy B SMITH', kept: ['Cy'], notes: [] }], 'Anna');
  }, 2);
  assert.deepEqual(pauses, [2, 4]);
  assert.deepEqual(merged, { added: 5, both: 0, trouble: '' });
  const want = ['Ann B SMITH', 'Bea B SMITH', 'Joshua Andrew SMITH', 'Cy B SMITH', 'Di B SMITH', 'Ed B SMITH'];
  assert.deepEqual(a.texts(), want);
  assert.deepEqual(readStored(browser.values.get(STORAGE_KEY)).map((i) => i.text), want);
  assert.deepEqual(a.store.find('Cy B SMITH').others.map((o) => o.name), ['Ben', 'Cy'], 'once, kept by both');
});

test('a stored shortlist is read back, from before names too, or left aside when it is not one', () => {
  const v1 = JSON.stringify({ version: 1, items: [
    { text: 'A B SMITH', note: 'mine', from: 'A B SMITH, boys', both: true, theirs: 'dad.txt', theirNote: 'theirs' },
    { text: 'A D SMITH', note: '', from: '', theirs: 'dad.txt', theirNote: 'again' },
    { text: 'A E SMITH', note: 'typed', from: '', first: 'A', sex: 'M', extra: 'x' },
    { text: 'A E SMITH', note: 'a repeat', from: '' }] });
  assert.deepEqual(readStored(v1), [
    { text: 'A B SMITH', from: 'A B SMITH, boys', mine: true, note: 'mine', noteAt: 0,
      others: [{ name: '', kept: true, note: 'theirs', at: 0 }] },
    { text: 'A D SMITH', from: '', mine: false, note: '', noteAt: 0, others: [{ name: '', kept: true, note: 'again', at: 0 }] },
    { text: 'A E SMITH', from: '', mine: true, note: 'typed', noteAt: 0, others: [], first: 'A', sex: 'M' }]);
  const items = readStored(v1);
  assert.deepEqual(readStored(storedValue(items)), items, 'kept as it is');
  const bad = ['{not json', '"a string"', 'null', '{"version": 3, "items": []}', '{"version": 2}',
               '{"version": 2, "items": [{"text": 5}]}', '{"version": 2, "items": [{"text": "  "}]}',
               JSON.stringify({ version: 2, items: [{ text: 'x'.repeat(81) }] })];
  for (const value of bad) assert.equal(readStored(value), null, value);
  const { tab } = browserStorage(new Map([[STORAGE_KEY, '{not json']]));
  const { store } = tab();
  assert.deepEqual([store.loadTrouble, store.items], [UNREADABLE, []]);
});

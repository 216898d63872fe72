import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openedNote, parseShortlist, shortlistText } from './shortlist_file.js';
import { choiceName, mergeShortlist, readStored, storedValue } from './shortlist_store.js';

const SMITH = { first: 'J', middle: 'A', lastname: 'SMITH', sex: 'M', dest: 'S' };

test('a choice is named as a person says it', () => {
  assert.equal(choiceName(SMITH), 'J A SMITH, boys');
  assert.equal(choiceName({ ...SMITH, middle: '-', sex: 'F' }), 'J SMITH, girls');
});

test('a stored shortlist is read back, or left aside when it is not one', () => {
  const items = [{ text: 'Joshua Andrew SMITH', note: 'nice', from: 'J A SMITH, boys' }];
  assert.deepEqual(readStored(storedValue(items)), items);
  const twice = { version: 1, items: [items[0], { ...items[0], note: 'other' }] };
  assert.deepEqual(readStored(JSON.stringify(twice)), items, 'a repeat is dropped');
  const bad = [
    '{not json', '"a string"', 'null', '{"version": 2, "items": []}', '{"version": 1}',
    '{"version": 1, "items": [{"text": 5}]}',
    '{"version": 1, "items": [{"text": "A", "note": "", "from": 3}]}',
    '{"version": 1, "items": [{"text": "  ", "note": "", "from": ""}]}',
    JSON.stringify({ version: 1, items: [{ text: 'x'.repeat(81), note: '', from: '' }] }),
  ];
  for (const value of bad) assert.equal(readStored(value), null, value);
  // The names a combination was made of stay with it; what is no name does not.
  const named = { ...items[0], first: 'Joshua', middle: 'Andrew', lastname: 'SMITH', sex: 'M' };
  assert.deepEqual(readStored(storedValue([named])), [named]);
  assert.deepEqual(readStored(storedValue([{ ...items[0], first: 7, sex: 'M', extra: 'x' }])), [{ ...items[0], sex: 'M' }]);
});

test('a saved shortlist is read line by line', () => {
  const cases = [
    { what: 'notes after a tab, blank lines skipped, CRLF; after a second tab the note of the other parent',
      file: 'Joshua Atlas SMITH\tstrong\r\n\r\nJoshua Ari SMITH\t my favourite \tyours\n',
      entries: [{ text: 'Joshua Atlas SMITH', note: 'strong' }, { text: 'Joshua Ari SMITH', note: 'my favourite' }],
      skipped: 0 },
    { what: 'a line with no combination, or too long', file: `\tonly a note\n${'y'.repeat(81)}\nAnn Bea SMITH`,
      entries: [{ text: 'Ann Bea SMITH', note: '' }], skipped: 2 },
  ];
  for (const c of cases) assert.deepEqual(parseShortlist(c.file), { entries: c.entries, skipped: c.skipped }, c.what);
});

test('the other parent\'s file: both kept are marked, both notes stay, each with whose', () => {
  const items = [{ text: 'A B SMITH', note: 'mine', from: 'A B SMITH, boys' },
                 { text: 'A C SMITH', note: '', from: 'A B SMITH, boys' },
                 { text: 'A E SMITH', note: 'same', from: 'A B SMITH, boys' }];
  const counts = mergeShortlist(items, [
    { text: 'A B SMITH', note: 'theirs' }, { text: 'A C SMITH', note: 'filled' },
    { text: 'A E SMITH', note: 'same' }, { text: 'A D SMITH', note: 'new' },
    { text: 'A D SMITH', note: 'again' }], 'dad.txt');
  assert.deepEqual(counts, { added: 1, both: 3 });
  const ours = 'A B SMITH, boys';
  assert.deepEqual(items, [
    { text: 'A B SMITH', note: 'mine', from: ours, both: true, theirs: 'dad.txt', theirNote: 'theirs' },
    { text: 'A C SMITH', note: '', from: ours, both: true, theirs: 'dad.txt', theirNote: 'filled' },
    { text: 'A E SMITH', note: 'same', from: ours, both: true, theirs: 'dad.txt' },
    { text: 'A D SMITH', note: '', from: '', theirs: 'dad.txt', theirNote: 'again' }]);
  // Opened again, the file finds nothing new kept by both.
  assert.deepEqual(mergeShortlist(items, [{ text: 'A D SMITH', note: '' }], 'dad.txt'), { added: 0, both: 0 });
  assert.deepEqual(readStored(storedValue(items)), items, 'kept in storage as it is');
  assert.equal(shortlistText(items), 'A B SMITH\tmine\ttheirs\nA C SMITH\t\tfilled\nA E SMITH\tsame\n' +
                                     'A D SMITH\t\tagain\n');
  assert.deepEqual(parseShortlist(shortlistText(items)).entries.map((e) => e.note), ['mine', '', 'same', ''],
                   'a saved file gives its own notes');
  assert.equal(openedNote('theirs.txt', { added: 1, both: 2 }, 0), 'theirs.txt: 1 new, 2 you both kept.');
  assert.equal(openedNote('t.txt', { added: 0, both: 0 }, 1),
               't.txt: 0 new, 0 you both kept. 1 line was not a combination.');
  assert.equal(openedNote('t.txt', { added: 2, both: 0 }, 3),
               't.txt: 2 new, 0 you both kept. 3 lines were not a combination.');
});

test('saved and read again, a shortlist is the same', () => {
  const items = [{ text: 'A B SMITH', note: 'a note', from: 'x' }, { text: 'A C SMITH', note: '', from: 'x' }];
  const text = shortlistText(items);
  assert.equal(text, 'A B SMITH\ta note\nA C SMITH\n');
  assert.deepEqual(parseShortlist(text).entries, items.map(({ text: t, note }) => ({ text: t, note })));
});

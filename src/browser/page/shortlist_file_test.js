import assert from 'node:assert/strict';
import { test } from 'node:test';

import { HEADER, ShortlistReader, openedNote, parseShortlist, savedName, shortlistText } from './shortlist_file.js';

const ITEMS = [
  { text: 'Joshua Andrew SMITH', from: 'J A SMITH, boys', first: 'Joshua', middle: 'Andrew', lastname: 'SMITH', sex: 'M',
    mine: true, note: 'after my\tgrandad', noteAt: Date.UTC(2027, 0, 5, 10),
    others: [{ name: 'Ben', kept: true, note: 'strong', at: Date.UTC(2027, 0, 4) },
             { name: 'Cy', kept: false, note: '', at: 0 }] },
  { text: 'Joshua Ari SMITH', from: '', mine: false, note: '', noteAt: 0,
    others: [{ name: '', kept: true, note: 'from an old file', at: 0 }] },
];

test('a saved file says who kept each combination and who wrote each note, and reads back', () => {
  const file = shortlistText(ITEMS, 'Anna');
  assert.equal(file, `${HEADER}\n` +
    'Joshua Andrew SMITH\n\tfrom\tJ A SMITH, boys\n\tnames\tJoshua\tAndrew\tSMITH\tM\n' +
    '\tkept by\tAnna\n\tkept by\tBen\n\tnote by\tAnna\t2027-01-05T10:00:00.000Z\tafter my grandad\n' +
    '\tnote by\tBen\t2027-01-04T00:00:00.000Z\tstrong\n' +
    'Joshua Ari SMITH\n\tkept by\t\n\tnote by\t\t1970-01-01T00:00:00.000Z\tfrom an old file\n');
  const read = parseShortlist(file.replace(/\n/g, '\r\n'));
  assert.equal(read.skipped, 0);
  assert.deepEqual(read.entries, [
    { text: 'Joshua Andrew SMITH', from: 'J A SMITH, boys', first: 'Joshua', middle: 'Andrew', lastname: 'SMITH',
      sex: 'M', kept: ['Anna', 'Ben'],
      notes: [{ by: 'Anna', at: Date.UTC(2027, 0, 5, 10), text: 'after my grandad' },
              { by: 'Ben', at: Date.UTC(2027, 0, 4), text: 'strong' }] },
    { text: 'Joshua Ari SMITH', from: '', kept: [''], notes: [{ by: '', at: 0, text: 'from an old file' }] }]);
  // Read a few lines at a time, the same.
  const parts = new ShortlistReader();
  const lines = file.split('\n');
  for (let i = 0; i < lines.length; i += 3) parts.feed(lines.slice(i, i + 3));
  assert.deepEqual(parts.entries, read.entries);
});

test('files from before names, and lines that say nothing', () => {
  const cases = [
    { what: 'an old file: its notes after a tab, one unnamed person\'s; what it held of ours left out',
      file: 'Joshua Atlas SMITH\tstrong\r\n\r\nJoshua Ari SMITH\t my favourite \tyours\n',
      entries: [{ text: 'Joshua Atlas SMITH', from: '', kept: [''], notes: [{ by: '', at: 0, text: 'strong' }] },
                { text: 'Joshua Ari SMITH', from: '', kept: [''], notes: [{ by: '', at: 0, text: 'my favourite' }] }],
      skipped: 0 },
    { what: 'an old file\'s lines with no combination, or too long', file: `\tonly a note\n${'y'.repeat(81)}\nAnn Bea SMITH`,
      entries: [{ text: 'Ann Bea SMITH', from: '', kept: [''], notes: [] }], skipped: 2 },
    { what: 'a named file\'s unknown and cut lines, a bad time, a field before any combination',
      file: `${HEADER}\n\tkept by\tAnna\nAnn Bea SMITH\n\tliked by\tBen\n\tnote by\tBen\tyesterday\tok\n\tnote by\tBen\n`,
      entries: [{ text: 'Ann Bea SMITH', from: '', kept: [], notes: [{ by: 'Ben', at: 0, text: 'ok' }] }], skipped: 3 },
  ];
  for (const c of cases) {
    const read = parseShortlist(c.file);
    assert.deepEqual([read.entries, read.skipped], [c.entries, c.skipped], c.what);
  }
});

test('a saved file is named by its parent, and an opened one is told', () => {
  const names = [['Anna', 'zobira-shortlist-Anna.txt'], ['Anna-Lena Ö', 'zobira-shortlist-Anna-Lena-Ö.txt'],
                 ['../../etc', 'zobira-shortlist-etc.txt'], ['   ', 'zobira-shortlist.txt']];
  for (const [name, file] of names) assert.equal(savedName(name), file, name);
  assert.equal(openedNote('theirs.txt', { added: 1, both: 2 }, 0), 'theirs.txt: 1 new, 2 you both kept.');
  assert.equal(openedNote('t.txt', { added: 0, both: 0 }, 1),
               't.txt: 0 new, 0 you both kept. 1 line was not a combination.');
  assert.equal(openedNote('t.txt', { added: 2, both: 0 }, 3),
               't.txt: 2 new, 0 you both kept. 3 lines were not a combination.');
});

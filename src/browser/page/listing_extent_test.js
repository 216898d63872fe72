import assert from 'node:assert/strict';
import { test } from 'node:test';

import { extentText, grouped, lineShapes, listingExtent, readList } from './listing_extent.js';

const list = (...names) => ({ count: names.length, entries: names });
const numbered = (n, name = 'N') => list(...Array.from({ length: n }, (_, i) => `${name}${i}`));

test('a list file reads as the listing reads it', () => {
  assert.deepEqual(readList('3\nAdam\r\nAlan\nAmos\n'), { count: 3, entries: ['Adam', 'Alan', 'Amos'] });
  assert.deepEqual(readList(' +2x\nBen'), { count: 2, entries: ['Ben'] });
  assert.deepEqual(readList('-4\n'), { count: -4, entries: [] });
  assert.deepEqual(readList('none\n\n'), { count: 0, entries: [''] });
});

test('the worked example and its variants', () => {
  const adamAlan = list('Adam', 'Alan');
  // Two lines a first name, the second one column wide.
  assert.deepEqual(listingExtent(adamAlan, list('Ben', 'Bill', 'Bob')), { combinations: 6, screens: 1, sheets: 1 });
  assert.deepEqual(listingExtent(adamAlan, list('Ben', 'Bill', 'Bob', 'Burt')),
                   { combinations: 8, screens: 1, sheets: 1 });
  // A count larger than the entries repeats the last as one-column lines;
  // equal names in one line, whatever their case, make one column.
  assert.deepEqual(lineShapes({ count: 6, entries: ['Ben', 'Bill', 'Bob'] }), [true, false, false]);
  assert.deepEqual(lineShapes(list('Ann', 'ANN', 'Bea', 'Cy')), [false, true]);
  // A smaller count with an odd number: the next entry fills the right.
  assert.deepEqual(lineShapes({ count: 1, entries: ['Ben', 'Bill'] }), [true]);
  assert.deepEqual(listingExtent(list(), list('Ben')), { combinations: 0, screens: 0, sheets: 0 });
  assert.deepEqual(listingExtent({ count: -1, entries: [] }, list('Ben')), { combinations: 0, screens: 0, sheets: 0 });
});

test('pages end where the listing ends them', () => {
  const cases = [
    // 23 lines of two columns: one screen; a 24th starts a second.
    [numbered(23), list('A', 'B'), { combinations: 46, screens: 1, sheets: 1 }],
    [numbered(24), list('A', 'B'), { combinations: 48, screens: 2, sheets: 1 }],
    // One-column lines take two rows: 12 of them fill a screen (24 rows).
    [numbered(12), list('A'), { combinations: 12, screens: 1, sheets: 1 }],
    [numbered(13), list('A'), { combinations: 13, screens: 2, sheets: 1 }],
    // 26 text rows to a sheet.
    [numbered(26), list('A', 'B'), { combinations: 52, screens: 2, sheets: 1 }],
    [numbered(27), list('A', 'B'), { combinations: 54, screens: 2, sheets: 2 }],
  ];
  for (const [first, middle, want] of cases) assert.deepEqual(listingExtent(first, middle), want, JSON.stringify(want));
});

test('a cut to the first N names of each list', () => {
  const j = numbered(57, 'J');
  const a = numbered(159, 'A');
  assert.deepEqual(listingExtent(j, a, 20), { combinations: 400, screens: 9, sheets: 8 });
  assert.deepEqual(listingExtent(j, a, 1), { combinations: 1, screens: 1, sheets: 1 });
  assert.deepEqual(listingExtent(j, a, 1000), listingExtent(j, a, 0), 'a cut longer than the lists');
  assert.equal(listingExtent(j, a).combinations, 57 * 159);
  assert.equal(extentText({ combinations: 400, screens: 9, sheets: 8 }),
               '400 combinations: 9 screens, or 8 sheets of paper');
  assert.equal(extentText({ combinations: 1, screens: 1, sheets: 1 }, 'P'), '1 combination on 1 sheet of paper');
  assert.equal(extentText({ combinations: 9063, screens: 400, sheets: 349 }, 'S'), '9,063 combinations on 400 screens');
});

test('numbers are grouped as toLocaleString writes them in English', () => {
  for (const n of [0, 7, 999, 1000, 15755, 100000, 1234567, 999999999, 2 ** 53 - 1]) {
    assert.equal(grouped(n), n.toLocaleString('en-US'), String(n));
  }
});

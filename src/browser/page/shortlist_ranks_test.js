import assert from 'node:assert/strict';
import { test } from 'node:test';

import { entryOf, namesOf, sheetLineOf } from './shortlist_ranks.js';

const TABLE = {
  lastYear: 2024,
  entries: {
    'M jordan': { name: 'Jordan', sex: 'M', rank: 90 },
    'F jordan': { name: 'Jordan', sex: 'F', rank: 300 },
    'F taylor': { name: 'Taylor', sex: 'F', rank: 0 },
    'M joshua': { name: 'Joshua', sex: 'M', rank: 57 },
    'M andrew': { name: 'Andrew', sex: 'M', rank: 41 },
  },
  find(name, sex) { return this.entries[`${sex} ${name.toLowerCase()}`] || null; },
};

test('a kept combination has the names the listing told, or those of its text', () => {
  const cases = [
    [{ text: 'Joshua Andrew SM', from: 'J A SMITH, boys', first: 'Joshua', middle: 'Andrew', lastname: 'SMITH', sex: 'M' },
     { first: 'Joshua', middle: 'Andrew', lastname: 'SMITH', sex: 'M' }],
    [{ text: 'Ann Bea SMITH', from: 'A B SMITH, girls' }, { first: 'Ann', middle: 'Bea', lastname: 'SMITH', sex: 'F' }],
    [{ text: 'Joshua SMITH', from: '' }, { first: 'Joshua', middle: '', lastname: 'SMITH', sex: '' }],
    [{ text: 'Joshua', from: '' }, { first: 'Joshua', middle: '', lastname: '', sex: '' }],
  ];
  for (const [item, names] of cases) assert.deepEqual(namesOf(item), names, item.text);
});

test('a name of no known sex is taken in the sex it ranks higher in', () => {
  assert.equal(entryOf(TABLE, 'Jordan', '').sex, 'M');
  assert.equal(entryOf(TABLE, 'Jordan', 'F').rank, 300);
  assert.equal(entryOf(TABLE, 'Taylor', '').sex, 'F', 'unranked, but held');
  assert.equal(entryOf(TABLE, 'Zzyzx', ''), null);
});

test('on paper each combination has its names\' ranks', () => {
  const item = (text, from = '') => ({ text, note: '', from });
  assert.equal(sheetLineOf(TABLE, item('Joshua Andrew SMITH', 'J A SMITH, boys')),
               'Joshua Andrew SMITH (Joshua #57, Andrew #41 in 2024)');
  assert.equal(sheetLineOf(TABLE, item('Taylor Zzyzx SMITH', 'T Z SMITH, girls')),
               'Taylor Zzyzx SMITH (Taylor unranked in 2024)');
  assert.equal(sheetLineOf(TABLE, item('Name1 Middle SMITH')), 'Name1 Middle SMITH', 'no rank to give');
});

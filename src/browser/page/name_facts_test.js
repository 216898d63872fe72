import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  asWritten, count, createWordCheck, initialsOf, peakOf, rankText, trendOf, trendText,
} from './name_facts.js';

test('the peak is the year of most births, the earliest of equal ones', () => {
  assert.deepEqual(peakOf([0, 5, 9, 9, 2], 2000), { year: 2002, births: 9 });
  assert.deepEqual(peakOf([7], 1880), { year: 1880, births: 7 });
  assert.equal(peakOf([0, 0, 0], 1880), null);
});

test('the trend compares the last year with ten years before it', () => {
  const years = (from, to) => [...Array(5).fill(1), from, ...Array(9).fill(1), to];  // 16 years
  const cases = [
    { births: years(100, 135), way: 'rose', change: 0.35 },
    { births: years(100, 30), way: 'fell', change: -0.7 },
    { births: years(100, 105), way: 'steady', change: 0.05 },  // 5% is no change
    { births: years(100, 95), way: 'steady', change: -0.05 },
    { births: years(100, 94), way: 'fell', change: -0.06 },
    { births: years(0, 40), way: 'new', change: null },
    { births: years(0, 0), way: 'none', change: null },
  ];
  for (const c of cases) {
    const trend = trendOf(c.births, 2009);
    assert.equal(trend.way, c.way, JSON.stringify(c));
    assert.equal(trend.fromYear, 2014);
    assert.equal(trend.toYear, 2024);
    if (c.change === null) assert.equal(trend.change, null);
    else assert.ok(Math.abs(trend.change - c.change) < 1e-9);
  }
  const short = trendOf([10, 20, 40], 2022);  // fewer years than ten: from the first
  assert.deepEqual([short.fromYear, short.from, short.way], [2022, 10, 'rose']);
  assert.equal(trendText(trendOf(years(3879, 5244), 2009)),
               'Rose 35% (3,879 in 2014, 5,244 in 2024).');
  assert.equal(trendText(trendOf(years(0, 12), 2009)),
               'New (none in 2014, 12 in 2024).');
});

test('numbers, ranks and last names as a person reads them', () => {
  assert.deepEqual([count(0), count(999), count(42198), count(1234567)], ['0', '999', '42,198', '1,234,567']);
  assert.equal(rankText(57, 2024), '#57 in 2024');
  assert.equal(rankText(0, 2024), 'not ranked in 2024');
  assert.deepEqual(['SMITH', "O'NEIL", 'LEE-JONES'].map(asWritten), ['Smith', "O'Neil", 'Lee-Jones']);
});

test('initials spell a word of the list or none', () => {
  const words = createWordCheck('jam ox ace Abe ab\'s x  ');
  assert.equal(words.size, 3, 'only two and three lower-case letters');
  const cases = [
    ['Jacob', 'Andrew', 'MILLER', 'JAM', 'jam'],
    ['Oliver', '', 'XU', 'OX', 'ox'],
    ['Joshua', 'Andrew', 'SMITH', 'JAS', null],
    ['Abe', '', 'EVANS', 'AE', null],
  ];
  for (const [first, middle, last, initials, word] of cases) {
    assert.equal(initialsOf(first, middle, last), initials);
    assert.equal(words.spells(initials), word, initials);
  }
});

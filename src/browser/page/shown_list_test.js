import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ShownList, columnText, matches, searchWords } from './shown_list.js';

test('a column text is the combination cut at the column, without its filling', () => {
  assert.equal(columnText('Joshua', 'Andrew', 'SMITH'), 'Joshua Andrew SMITH');
  // 39 characters: the last name cut after its first letters.
  assert.equal(columnText('Maximilianus', 'Bartholomew', 'WOLFESCHLEGELSTEIN'),
               'Maximilianus Bartholomew WOLFESCHLEGELS');
  // A cut that falls on a space leaves no space at the end.
  assert.equal(columnText('Aaaaaaaaaaaaaaaaaa', 'Bbbbbbbbbbbbbbbbbb', 'SMITH'),
               'Aaaaaaaaaaaaaaaaaa Bbbbbbbbbbbbbbbbbb S');
  assert.equal(columnText('Aaaaaaaaaaaaaaaaaa', 'Bbbbbbbbbbbbbbbbbbb', 'SMITH'),
               'Aaaaaaaaaaaaaaaaaa Bbbbbbbbbbbbbbbbbbb');
  // Only spaces fill a column: code page 437's no-break space is a letter.
  assert.equal(columnText('Ann\u00a0', 'Bea', 'X'), 'Ann\u00a0 Bea X');
  assert.equal(columnText('Aaaaaaaaaaaaaaaaaa', 'Bbbbbbbbbbbbbbbbbb\u00a0', 'SMITH'),
               'Aaaaaaaaaaaaaaaaaa Bbbbbbbbbbbbbbbbbb\u00a0');
});

test('a search answers by first name, middle name or both, ignoring case', () => {
  const james = { first: 'James', middle: 'Alexander' };
  const cases = [
    ['james', true], ['JAMES', true], ['  jam ', true], ['alex', true],
    ['james alexander', true], ['james   ALEX', true], ['jam al', true], ['j a', true],
    ['alexander james', false], ['james b', false], ['ames', false], ['', false], ['   ', false],
    ['james alexander smith', false],
  ];
  for (const [query, expected] of cases) {
    assert.equal(matches(james, searchWords(query)), expected, query);
  }
  // A name with a space in it, from a list of one's own.
  const maryAnn = { first: 'Mary Ann', middle: 'Lou' };
  assert.ok(matches(maryAnn, searchWords('mary ann lou')));
  assert.ok(matches(maryAnn, searchWords('mary ann')));
  assert.ok(matches(maryAnn, searchWords('lou')));
  assert.ok(!matches(maryAnn, searchWords('ann')));
  // Letters beyond ASCII, as code page 437 has them.
  assert.ok(matches({ first: 'Élodie', middle: 'Ève' }, searchWords('élodie ÈVE')));
});

// The indexes of a search's matches, in order.
const found = (search) => Array.from({ length: search.count }, (_, k) => search.at(k));

test('the list keeps each combination with its page, in the order written', () => {
  const shown = new ShownList();
  assert.equal(shown.pages, 0);
  shown.begin({ lastname: 'SMITH' });
  shown.add('Joshua', 'Adam', 1);
  shown.add('Joshua', 'Alan', 1);
  shown.add('James', 'Adam', 2);
  shown.add('Jacob', 'James', 3);
  assert.equal(shown.pages, 3);
  assert.deepEqual(shown.onPage(2).map((item) => item.text), ['James Adam SMITH']);
  assert.deepEqual(shown.onPage(4), []);
  // A page the listing turned past without a combination, as a printer's
  // sheets never are but a screen page of a list that ran out can be.
  shown.add('Jacob', 'Alan', 5);
  assert.equal(shown.pages, 5);
  assert.deepEqual(shown.onPage(4), []);
  assert.deepEqual(shown.onPage(5).map((item) => [item.text, item.page]), [['Jacob Alan SMITH', 5]]);
  assert.deepEqual([0, 1, 2, 3, 4].map((i) => shown.pageOf(i)), [1, 1, 2, 3, 5]);
  assert.deepEqual(shown.onPage(1).map((item) => [item.text, item.number]),
                   [['Joshua Adam SMITH', 1], ['Joshua Alan SMITH', 2]]);
  const james = shown.search('james');
  assert.deepEqual(found(james).map((i) => [shown.item(i).text, shown.item(i).page]),
                   [['James Adam SMITH', 2], ['Jacob James SMITH', 3]]);
  assert.deepEqual(found(shown.search('joshua a')).map((i) => shown.item(i).middle), ['Adam', 'Alan']);
  assert.equal(shown.search('j').count, 5);
  assert.equal(shown.search('xavier').count, 0);
  assert.equal(shown.search('  ').count, 0);
  // A search takes in what the listing shows after it, and only that.
  shown.add('Jamie', 'Bo', 6);
  shown.add('Jo', 'James', 6);
  james.update();
  assert.deepEqual(found(james), [2, 3, 6]);
  james.update();
  assert.equal(james.count, 3);
  shown.begin({ lastname: 'JONES' });
  assert.deepEqual([shown.length, shown.pages, shown.onPage(1)], [0, 0, []]);
});

test('a combination found by its first and middle name, as a person types them', () => {
  const shown = new ShownList({ lastname: 'SMITH' });
  for (const [first, middle, page] of [['Ann', 'Lou', 1], ['Mary Ann', 'Lou', 1], ['Mary', 'Ann Lou', 2],
                                       ['ANN', 'Bo', 2], ['Ann', 'Bo', 3], ['Jo', '', 3]]) {
    shown.add(first, middle, page);
  }
  const cases = [
    ['ann lou', 0], ['  ANN   LOU ', 0], ['mary ann lou', 1], ['ann bo', 3], ['Ann Bo', 3],
    ['jo', 5], ['ann', -1], ['ann l', -1], ['lou', -1], ['', -1], ['mary ann', -1], ['bo ann', -1],
  ];
  for (const [typed, index] of cases) assert.equal(shown.named(typed), index, typed);
});

test('the list and its search agree with the plain rule, and hold a million', () => {
  const shown = new ShownList();
  shown.begin({ lastname: 'SMITH' });
  const firsts = ['Ann', 'Anna', 'Bea', 'Mary Ann'];
  const middles = ['Ann', 'Bob', 'Annette', 'Lou'];
  const all = [];
  for (let n = 0; n < 1_000_000; ++n) {
    const index = shown.add(firsts[n % 4], middles[(n >> 2) % 4], 1 + Math.floor(n / 46));
    if (n < 64) all.push(shown.item(index));
  }
  assert.equal(shown.length, 1_000_000);
  assert.equal(shown.item(999_999).page, 1 + Math.floor(999_999 / 46));
  for (const query of ['ann', 'ANN b', 'anna ann', 'mary ann l', 'bea', 'lou', 'b a', 'x']) {
    const words = searchWords(query);
    const wanted = all.filter((item) => matches(item, words)).map((item) => item.number - 1);
    const got = found(shown.search(query)).filter((index) => index < 64);
    assert.deepEqual(got, wanted, query);
  }
});

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';

import { createPopularity, inflate, parseTable } from './popularity.js';

// Table bytes written out the way tools/make-name-lists writes them.
function number(value) {
  const out = [];
  for (; value >= 0x80; value = Math.floor(value / 128)) out.push((value % 128) | 0x80);
  return [...out, value];
}

function entry(sex, name, rank, births) {
  const out = [sex.charCodeAt(0), name.length, ...[...name].map((c) => c.charCodeAt(0)),
               ...number(rank)];
  let before = 0;
  for (const count of births) {
    const change = count - before;
    out.push(...number(change >= 0 ? 2 * change : -2 * change - 1));
    before = count;
  }
  return out;
}

function table(firstYear, years, entries) {
  return new Uint8Array([...[...'ZOBIRA POPULARITY 1\n'].map((c) => c.charCodeAt(0)),
                         ...number(firstYear), ...number(years), ...number(entries.length),
                         ...entries.flat()]);
}

test('a table is read whole and found by name and sex in any case', () => {
  const read = parseTable(table(2000, 3, [entry('F', 'Ann', 7, [5, 0, 120000]),
                                          entry('M', 'Ann', 0, [9, 8, 0])]));
  assert.equal(read.firstYear, 2000);
  assert.equal(read.lastYear, 2002);
  assert.deepEqual(read.entries.map((e) => `${e.name} ${e.sex}`), ['Ann F', 'Ann M']);
  const girls = read.find('aNN', 'F');
  assert.equal(girls.rank, 7);
  assert.deepEqual([...girls.births], [5, 0, 120000]);
  assert.deepEqual([...read.find('ANN', 'M').births], [9, 8, 0]);
  assert.equal(read.find('Anne', 'F'), null);
  assert.equal(read.find('Ann', 'X'), null);
});

test('damaged tables are refused with what is wrong and where', () => {
  const ann = entry('F', 'Ann', 1, [1, 2]);
  const cases = [
    ['empty', new Uint8Array(), 'not a popularity table'],
    ['cut short in an entry', table(2000, 2, [ann]).slice(0, -1), 'cut short'],
    ['no years', table(2000, 0, []), 'years out of range'],
    ['sex X', table(2000, 2, [entry('X', 'Ann', 1, [1, 2])]), 'neither M nor F'],
    ['19 letters', table(2000, 2, [entry('F', 'a'.repeat(19), 1, [1, 2])]), 'longer than 18'],
    ['a digit', table(2000, 2, [entry('F', 'Ann2', 1, [1, 2])]), 'not letters'],
    ['births below zero', table(2000, 2, [entry('F', 'Ann', 1, [1, -1])]), 'births out of range'],
    ['a number of six bytes', table(2000, 1, [[70, 1, 65, 0x80, 0x80, 0x80, 0x80, 0x80, 1]]),
     'a number out of range'],
    ['the same name twice', table(2000, 2, [ann, entry('F', 'ANN', 2, [0, 0])]), 'a second time'],
    ['a byte after the last entry', new Uint8Array([...table(2000, 2, [ann]), 70]),
     'bytes after the last entry'],
  ];
  for (const [what, bytes, error] of cases) {
    assert.throws(() => parseTable(bytes), (e) => e.message.includes(error), what);
  }
});

// The shipped table as the page carries it, against figures read once from
// the database it was drawn from.
test('the page inflates the shipped table when first asked, and once', async () => {
  const shipped = readFileSync(new URL('../../../data/popularity.dat', import.meta.url));
  const element = { textContent: `\n${gzipSync(shipped).toString('base64')}\n` };
  let looked = 0;
  const document = { readyState: 'complete',
                     getElementById: (id) => { looked += 1; return id === 'popularity-table' ? element : null; } };
  const popularity = createPopularity(document, { requestAnimationFrame: (f) => setTimeout(f, 0), setTimeout });
  assert.equal(looked, 0, 'nothing read before it is asked for');
  const loading = popularity.load();
  assert.equal(popularity.load(), loading);
  const read = await loading;
  assert.equal(looked, 1);
  assert.deepEqual(await inflate(gzipSync(shipped)), new Uint8Array(shipped));
  assert.deepEqual([read.firstYear, read.lastYear, read.entries.length], [1880, 2024, 3276]);
  const joshua = read.find('joshua', 'M');
  assert.deepEqual([joshua.name, joshua.rank, joshua.births[1985 - 1880], joshua.births[2024 - 1880]],
                   ['Joshua', 57, 42198, 5244]);
  assert.deepEqual([read.find('Emily', 'F').rank, read.find('Emily', 'F').births[2024 - 1880]],
                   [25, 5955]);
  assert.equal(read.find('Zzyzx', 'M'), null);
});

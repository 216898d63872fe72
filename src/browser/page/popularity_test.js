import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';

import { createPopularity, inflate } from './popularity.js';

// The program's exports as the page asks them for the table: a file system
// of its own, and a reader that takes the file it is handed for a table of
// `entries` ([name, sex, rank, births]) from 2022 on, or gives `refusal`.
function fakeProgram(entries, refusal = '') {
  const files = new Map();
  const asked = [];
  let read = null;
  const answers = {
    zobira_popularity_read: (folder) => { read = files.get(`${folder}/popularity.dat`); return refusal; },
    zobira_popularity_first_year: () => 2022,
    zobira_popularity_last_year: () => 2024,
    zobira_popularity_find: (name, sex) => entries.findIndex(([n, s]) => n.toLowerCase() === name.toLowerCase() &&
                                                           s.charCodeAt(0) === sex),
    zobira_popularity_name: (i) => entries[i][0],
    zobira_popularity_rank: (i) => entries[i][2],
    zobira_popularity_births: (i) => entries[i][3],
  };
  return {
    asked, files,
    read: () => read,
    call: (name, ...args) => { asked.push([name, ...args]); return answers[name](...args); },
    text: (text) => text,
    int32s: (numbers, n) => Int32Array.from(numbers.slice(0, n)),
    fs: {
      analyzePath: (path) => ({ exists: files.has(path) }),
      mkdir: (path) => files.set(path, 'folder'),
      writeFile: (path, bytes) => files.set(path, bytes),
      unlink: (path) => files.delete(path),
    },
  };
}

// The page with the shipped table in its element, `frames` the first
// frame's callbacks until it is painted.
function pageWith(bytes) {
  const element = { textContent: `\n${gzipSync(bytes).toString('base64')}\n` };
  let looked = 0;
  const frames = [];
  const document = { readyState: 'complete',
                     getElementById: (id) => { looked += 1; return id === 'popularity-table' ? element : null; } };
  const window = { requestAnimationFrame: (f) => frames.push(f), setTimeout };
  return { document, window, frames, looked: () => looked };
}

test('the table is inflated after the first frame, once, and read by the program', async () => {
  const shipped = readFileSync(new URL('../../../data/popularity.dat', import.meta.url));
  const page = pageWith(shipped);
  const program = fakeProgram([['Joshua', 'M', 57, [5600, 5400, 5244]], ['Jordan', 'F', 0, [0, 3, 0]]]);
  const popularity = createPopularity(page.document, page.window, program);
  const loading = popularity.load();
  assert.equal(popularity.load(), loading);
  await new Promise((resolve) => setTimeout(resolve, 5));
  assert.equal(page.looked(), 0, 'nothing read before the first frame is painted');
  page.frames.forEach((f) => f());
  const table = await loading;
  assert.equal(page.looked(), 1);
  assert.deepEqual(new Uint8Array(program.read()), new Uint8Array(shipped), 'the program got the very file');
  assert.ok(!program.files.has('/popularity/popularity.dat'), 'and the file is let go of once read');
  assert.deepEqual([table.firstYear, table.lastYear], [2022, 2024]);
  const joshua = table.find('JOSHUA', 'M');
  assert.deepEqual([joshua.name, joshua.sex, joshua.rank, [...joshua.births]], ['Joshua', 'M', 57, [5600, 5400, 5244]]);
  assert.equal(table.find('joshua', 'M'), joshua, 'a name is asked of the program once');
  assert.equal(table.find('Joshua', 'F'), null);
  assert.equal(table.find('Jordan', 'F').rank, 0);
  assert.equal(program.asked.filter(([name]) => name === 'zobira_popularity_find').length, 3);
  assert.deepEqual(await inflate(gzipSync(shipped)), new Uint8Array(shipped));
});

test('a table the program refuses is told as it says', async () => {
  const page = pageWith(Buffer.from('ZOBIRA POPULARITY 1\n'));
  const program = fakeProgram([], "popularity.dat in /popularity: cut short at byte 20");
  const loading = createPopularity(page.document, page.window, program).load();
  page.frames.forEach((f) => f());
  await assert.rejects(loading, /cut short at byte 20/);
});

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { OwnLists, listFileName, listsNote } from './own_lists.js';
import { RunModel } from './run_model.js';

test('a list file is known by its initial and sex, in any case', () => {
  const cases = [
    ['Jname-m.dat', 'Jname-m.dat'], ['jname-M.DAT', 'Jname-m.dat'], ['-name-f.dat', '-name-f.dat'],
    ['ANAME-F.dat', 'Aname-f.dat'], ['Jname-x.dat', null], ['JJname-m.dat', null],
    ['Jname-m.dat.txt', null], ['Jname-m.txt', null], ['1name-m.dat', null], ['../Jname-m.dat', null],
    ['', null],
  ];
  for (const [file, want] of cases) assert.equal(listFileName(file), want, file);
});

test('the note names the lists used and the files left out', () => {
  assert.equal(listsNote(['Jname-m.dat'], []), 'Your lists for the next run: Jname-m.dat.');
  assert.equal(listsNote([], ['a.txt', 'b.dat']),
               'Not used (a list is named like Jname-m.dat or -name-f.dat): a.txt, b.dat.');
  assert.equal(listsNote(['Aname-f.dat', '-name-f.dat'], ['x']),
               'Your lists for the next run: Aname-f.dat, -name-f.dat. ' +
               'Not used (a list is named like Jname-m.dat or -name-f.dat): x.');
  assert.equal(listsNote([], []), '');
});

// A file system of folders of files, as the program's.
function memoryFs(folders) {
  const files = new Map(Object.entries(folders).flatMap(
      ([dir, names]) => Object.entries(names).map(([name, bytes]) => [`${dir}/${name}`, bytes])));
  const dirs = new Set(Object.keys(folders));
  return {
    files, dirs,
    mkdir: (d) => { assert.ok(!dirs.has(d), `${d} exists`); dirs.add(d); },
    rmdir: (d) => { assert.ok(![...files.keys()].some((f) => f.startsWith(`${d}/`))); dirs.delete(d); },
    readdir: (d) => ['.', '..', ...[...files.keys()].filter((f) => f.startsWith(`${d}/`)).map((f) => f.slice(d.length + 1))],
    readFile: (f) => files.get(f),
    writeFile: (f, bytes) => files.set(f, bytes),
    unlink: (f) => { assert.ok(files.delete(f), `${f} to delete`); },
  };
}

function fakeDocument() {
  const elements = {};
  return {
    getElementById: (id) => (elements[id] ??= { hidden: true, textContent: '', addEventListener() {},
                                               removeEventListener() {} }),
  };
}

test('own lists replace the shipped ones of the same name, in a folder of their own', async () => {
  const fs = memoryFs({ '/lists': { 'Jname-m.dat': 'shipped J', 'Aname-f.dat': 'shipped A' } });
  const document = fakeDocument();
  const model = new RunModel();
  const told = [];
  model.observe({ nextRunChanged: (next) => told.push(next.lists) });
  const lists = new OwnLists(document);
  lists.activate(model, { fs, useLists: (folder) => model.changeNext({ lists: folder }) });
  assert.equal(model.next.lists, '/lists');
  const file = (name, text) => ({ name, arrayBuffer: async () => new TextEncoder().encode(text).buffer });
  await lists.use([file('jNAME-M.DAT', 'mine'), file('notes.txt', '')]);
  assert.equal(model.next.lists, '/own');
  assert.deepEqual([...fs.files.keys()].filter((f) => f.startsWith('/own/')).sort(),
                   ['/own/Aname-f.dat', '/own/Jname-m.dat']);
  assert.equal(new TextDecoder().decode(fs.files.get('/own/Jname-m.dat')), 'mine');
  assert.equal(fs.files.get('/lists/Jname-m.dat'), 'shipped J', 'the shipped list stays');
  assert.match(document.getElementById('lists-note').textContent, /Jname-m\.dat\. Not used .*notes\.txt\.$/);
  assert.equal(document.getElementById('shipped-lists').hidden, false);

  await lists.use([file('Jname-m.dat', 'mine again')]);  // the folder is made once
  assert.equal(new TextDecoder().decode(fs.files.get('/own/Jname-m.dat')), 'mine again');

  lists.useShipped();
  assert.equal(model.next.lists, '/lists');
  assert.deepEqual(told, ['/own', '/own', '/lists'], 'the next run is told of every change of its lists');
  assert.ok(!fs.dirs.has('/own'));
  assert.equal(document.getElementById('shipped-lists').hidden, true);
});

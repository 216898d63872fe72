import assert from 'node:assert/strict';
import { test } from 'node:test';

import { PAGE_CALLS, createRuns, startProgram } from './runs.js';

// The program's side as emscripten gives it, noting each call.
function fakeModule(module, calls) {
  const memory = {};
  Object.assign(module, {
    _zobira_key_text: () => 1000,
    _zobira_colour: (i) => `colour ${i}`,
    UTF8ToString: (p) => `#${p}`,
    stringToUTF8: (text, at, room) => { memory[at] = [text, room]; },
    _zobira_page_key: (key, character, code, modifiers) => {
      calls.push([memory[key], character, memory[code], modifiers]);
      return 0x4800;
    },
    _zobira_typed_key: (c) => c + 1,
    FS: 'the file system',
    ccall: (...args) => { calls.push(args); return Promise.resolve(0); },
  });
}

test('the program and the page meet through Module, and nowhere else', () => {
  const window = {};
  const calls = [];
  let program = null;
  const heard = [];
  const page = Object.fromEntries(PAGE_CALLS.map((name) => [name, (...args) => heard.push([name, ...args])]));
  // The first run begins once the page's side is in place: its first
  // screen reaches the page.
  page.begin = () => module.page.show('the title');
  const module = startProgram(window, (p) => { program = p; return page; });
  assert.equal(window.Module, module);
  fakeModule(module, calls);
  module.onRuntimeInitialized();
  assert.deepEqual(heard.pop(), ['show', 'the title']);

  assert.equal(program.colour(3), '#colour 3');
  assert.equal(program.pageKey('ArrowUp', 0, 'ArrowUp', 2), 0x4800);
  // The key's value and its code go in the program's buffer, 64 bytes each.
  assert.deepEqual(calls.pop(), [['ArrowUp', 64], 0, ['ArrowUp', 64], 2]);
  assert.equal(program.typedKey(0x41), 0x42);
  assert.equal(program.fs, 'the file system');
  program.run('/own');
  assert.deepEqual(calls.pop(),
                   ['zobira_run', 'number', ['string', 'number'], ['/own', 0], { async: true }]);
  program.run('/lists', 20);
  assert.deepEqual(calls.pop(),
                   ['zobira_run', 'number', ['string', 'number'], ['/lists', 20], { async: true }]);

  // What the program calls reaches the page's side, each with its arguments.
  for (const name of PAGE_CALLS) module.page[name](name, 1);
  assert.deepEqual(heard, PAGE_CALLS.map((name) => [name, name, 1]));
});

test('a run shows New run only once it has ended', async () => {
  const elements = { 'new-run': { hidden: true } };
  const document = { body: { dataset: {} }, getElementById: (id) => elements[id] };
  let finish;
  const program = { run: (folder) => { assert.equal(folder, '/lists'); return new Promise((r) => { finish = r; }); } };
  let before = 0;
  let after = 0;
  const runs = createRuns(document, program, () => '/lists', () => { ++before; }, () => { ++after; });
  const done = runs.start();
  assert.ok(runs.running());
  assert.equal(before, 1);
  assert.equal(document.body.dataset.run, 'running');
  assert.equal(elements['new-run'].hidden, true);
  assert.equal(after, 0);
  finish(0);
  await done;
  assert.equal(after, 1);
  assert.ok(!runs.running());
  assert.equal(document.body.dataset.run, 'ended');
  assert.equal(elements['new-run'].hidden, false);
});

test('the runs that follow take the first N names of each list once set', async () => {
  const elements = { 'new-run': { hidden: true } };
  const document = { body: { dataset: {} }, getElementById: (id) => elements[id] };
  const asked = [];
  const program = { run: (folder, top) => { asked.push([folder, top]); return Promise.resolve(0); } };
  const runs = createRuns(document, program, () => '/lists', () => {});
  const cases = [  // what setTop is given, the cut the next run takes
    [20, 20], [1, 1], [0, 0], [-3, 0], [2.5, 0], ['20', 0], [null, 0], [1e9, 99999], [7, 7],
  ];
  for (const [given, taken] of cases) {
    runs.setTop(given);
    assert.equal(runs.top(), taken, String(given));
    await runs.start();
    assert.deepEqual(asked.pop(), ['/lists', taken], String(given));
  }
});

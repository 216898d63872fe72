import assert from 'node:assert/strict';
import { test } from 'node:test';

import { exportsOf, startProgram } from './runs.js';

// The program's side as emscripten gives it, noting each call; each run
// waits until finish(status) is called.
function fakeModule(module, calls) {
  const memory = {};
  const runs = [];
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
    ccall: (...args) => {
      calls.push(args);
      return new Promise((resolve) => runs.push(resolve));
    },
  });
  return { finish: (status) => runs.shift()(status) };
}

function fakeWindow() {
  const body = { dataset: {} };
  return { body, document: { body, readyState: 'complete' }, setTimeout, console,
           requestAnimationFrame: (f) => setTimeout(f, 0) };
}

test('the plug-ins are activated in order on the program, then the runs follow one another', async () => {
  const window = fakeWindow();
  const calls = [];
  const activated = [];
  const plugin = (name) => ({ activate: (model, program) => activated.push([name, model, program]) });
  const module = startProgram(window, [plugin('screen'), plugin('shortlist')]);
  assert.equal(window.Module, module);
  const { finish } = fakeModule(module, calls);
  module.page.show('the title', new Uint8Array(2000), 1, 1);
  assert.equal(module.model.screen.rows[0], 'the title', 'the page calls feed the model');
  assert.ok(!module.started);
  module.onRuntimeInitialized();
  assert.ok(module.started);
  assert.deepEqual(activated.map(([name, model]) => [name, model === module.model]),
                   [['screen', true], ['shortlist', true]]);
  const [, , program] = activated[0];
  assert.equal(activated[1][2], program, 'one program for all');

  // The first run began, with the shipped lists whole.
  assert.deepEqual(calls.pop(), ['zobira_run', 'number', ['string', 'number'], ['/lists', 0], { async: true }]);
  assert.ok(module.model.running);
  assert.equal(window.body.dataset.run, 'running');
  program.start();
  assert.equal(calls.length, 0, 'no second run while one is under way');
  // The next run's cut: a whole number from 1, else none.
  const cuts = [[20, 20], [0, 0], [-3, 0], [2.5, 0], ['20', 0], [null, 0], [1e9, 99999], [7, 7]];
  for (const [given, taken] of cuts) {
    program.setTop(given);
    assert.equal(module.model.next.top, taken, String(given));
  }
  program.useLists('/own');
  finish(0);
  await new Promise((resolve) => setTimeout(resolve, 0));
  assert.ok(!module.model.running);
  assert.equal(window.body.dataset.run, 'ended');
  program.start();
  assert.deepEqual(calls.pop()[3], ['/own', 7]);

  assert.equal(program.colour(3), '#colour 3');
  assert.equal(program.pageKey('ArrowUp', 0, 'ArrowUp', 2), 0x4800);
  // The key's value and its code go in the program's buffer, 64 bytes each.
  assert.deepEqual(calls.pop(), [['ArrowUp', 64], 0, ['ArrowUp', 64], 2]);
  assert.equal(program.typedKey(0x41), 0x42);
  assert.equal(program.fs, 'the file system');
  // A key pressed for the program is the one its next read takes.
  program.press(0x1c0d);
  assert.equal(await module.page.readKey(), 0x1c0d);
  assert.equal(module.model.lastKey, 0x0d);
});

test('an export is called at once, its strings on the program\'s stack for the call alone', () => {
  let stack = 5000;
  const memory = {};
  const Module = {
    stackSave: () => stack,
    stackAlloc: (size) => { stack -= size; return stack; },
    stackRestore: (at) => { stack = at; },
    stringToUTF8: (text, at, room) => { memory[at] = [text, room]; },
    UTF8ToString: (at) => `text at ${at}`,
    HEAP32: Int32Array.from([0, 1, 2, 3, 4]),
    _zobira_measure_listing: (lists, first, lastname) => [memory[lists], first, memory[lastname], stack],
    _zobira_fails: () => { throw new Error('no'); },
  };
  const program = exportsOf(Module);
  assert.deepEqual(program.call('zobira_measure_listing', '/own', 74, 'SMITH'),
                   [['/own', 17], 74, ['SMITH', 21], 5000 - 17 - 21]);
  assert.equal(stack, 5000, 'the stack as it was');
  assert.throws(() => program.call('zobira_fails', 'x'), /no/);
  assert.equal(stack, 5000, 'as it was after a failure too');
  assert.equal(program.text(12), 'text at 12');
  assert.deepEqual([...program.int32s(8, 2)], [2, 3]);
});

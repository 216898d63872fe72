import assert from 'node:assert/strict';
import { test } from 'node:test';

import { loadFailure, watchProgramLoad } from './program_load.js';

test('why the program did not start, in words', () => {
  assert.equal(loadFailure(new RangeError('Out of memory'), true), 'RangeError: Out of memory');
  assert.equal(loadFailure(new RangeError('Out of memory'), false),
               'this browser has no WebAssembly');
  assert.equal(loadFailure('Aborted(both async and sync fetching of the wasm failed)', true),
               'Aborted(both async and sync fetching of the wasm failed)');
  assert.equal(loadFailure(null, true), 'the program did not start');
});

// A page of one note and a window that keeps its listeners.
function fakePage() {
  const listeners = {};
  const note = { hidden: true, textContent: '' };
  const window = {
    addEventListener: (type, f) => { listeners[type] = f; },
    removeEventListener: (type) => { delete listeners[type]; },
    document: { getElementById: () => note, body: { dataset: {} } },
    WebAssembly: {},
  };
  return { window, listeners, note };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

test('an error before the start, an abort, or no start by the load event is told once', async () => {
  for (const [what, fail] of [
    ['error', (h) => h.listeners.error({ error: new TypeError('x is not a function') })],
    ['abort', (h) => h.module.onAbort('Aborted(OOM)')],
    ['load', (h) => h.listeners.load()],
    ['load, then its WebAssembly refused', (h) => {
      h.module.instantiating = Promise.reject(new WebAssembly.CompileError('bad code'));
      h.listeners.load();
    }],
  ]) {
    const h = { ...fakePage(), module: {} };
    watchProgramLoad(h.window, h.module, () => false);
    fail(h);
    await settle();
    assert.equal(h.note.hidden, false, what);
    assert.match(h.note.textContent, /^Zobira could not start in this browser: /, what);
    assert.match(h.note.textContent, /terminal edition/, what);
    assert.equal(h.window.document.body.dataset.run, 'failed', what);
    const first = h.note.textContent;
    h.module.onAbort('later');
    assert.equal(h.note.textContent, first, `${what}: told once`);
  }
  // A browser without WebAssembly: said so, whatever the error.
  const bare = { ...fakePage(), module: {} };
  delete bare.window.WebAssembly;
  watchProgramLoad(bare.window, bare.module, () => false);
  bare.listeners.error({ error: new ReferenceError('WebAssembly is not defined') });
  assert.match(bare.note.textContent, /this browser has no WebAssembly/);
  // Started: nothing to tell, whatever comes later.
  const h = { ...fakePage(), module: {} };
  watchProgramLoad(h.window, h.module, () => true);
  h.listeners.load();
  h.module.onAbort('Aborted(later)');
  await settle();
  assert.equal(h.note.hidden, true);
  // Still compiling at the load event, and started once compiled: nothing.
  const slow = { ...fakePage(), module: {} };
  let started = false;
  watchProgramLoad(slow.window, slow.module, () => started);
  let compiled;
  slow.module.instantiating = new Promise((resolve) => { compiled = resolve; });
  slow.listeners.load();
  await settle();
  assert.equal(slow.note.hidden, true, 'not told while compiling');
  started = true;
  compiled();
  await settle();
  assert.equal(slow.note.hidden, true);
});

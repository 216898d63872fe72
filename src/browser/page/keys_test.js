import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  BACKSPACE, ENTER, KEYS_AT_ONCE_MS, PASTE_LIMIT, characterOf, composing, createKeyQueue, cutText,
  inputKeys, modifierBits, pageKeyRole, pasteCutText,
} from './keys.js';

test('modifier keys are bits: Shift 1, Ctrl 2, Alt 4, Meta 8, AltGraph 16', () => {
  const event = (flags, altGraph = false) => ({ ...flags, getModifierState: (k) => k === 'AltGraph' && altGraph });
  const cases = [
    [{}, false, 0],
    [{ shiftKey: true }, false, 1],
    [{ ctrlKey: true, altKey: true }, false, 6],
    [{ shiftKey: true, ctrlKey: true, altKey: true, metaKey: true }, false, 15],
    [{ ctrlKey: true, altKey: true }, true, 22],
  ];
  for (const [flags, altGraph, want] of cases) {
    assert.equal(modifierBits(event(flags, altGraph)), want, JSON.stringify(flags) + altGraph);
  }
});

test('a key press types its character, a named key none', () => {
  const cases = [['a', 0x61], ['É', 0xc9], ['€', 0x20ac], ['😀', 0x1f600], ['Enter', 0], ['F1', 0], ['ArrowUp', 0]];
  for (const [key, want] of cases) assert.equal(characterOf(key), want, key);
});

test('keys still composing go to the input method', () => {
  assert.ok(composing({ isComposing: true, key: 'a' }));
  assert.ok(composing({ key: 'Dead' }));
  assert.ok(composing({ key: 'Process' }));
  assert.ok(!composing({ key: 'a' }));
});

test('text from the input field becomes the program\'s keys', () => {
  // The program's code page has é (130) but no €.
  const typed = (c) => ({ 0xe9: 130, 0x20ac: -2 }[c] ?? (c < 128 ? c : -2));
  const cases = [
    ['insertLineBreak', null, [ENTER]],
    ['insertParagraph', null, [ENTER]],
    ['deleteContentBackward', null, [BACKSPACE]],
    ['insertText', 'jé€', [0x6a, 130]],
    ['insertCompositionText', '😀', []],
    ['insertText', null, []],
  ];
  for (const [type, data, want] of cases) assert.deepEqual(inputKeys(type, data, typed), want, `${type} ${data}`);
});

test('the program waits for a key until one comes, then takes them in order', async () => {
  const queue = createKeyQueue(setTimeout);
  const first = queue.read();
  queue.push(65);
  queue.push(66);
  assert.equal(await first, 65);
  assert.equal(await queue.read(), 66);
  queue.push(67);
  queue.clear();  // a new run forgets what the last one left
  const later = queue.read();
  queue.push(68);
  assert.equal(await later, 68);
  let slept = false;
  await queue.sleep(1).then(() => { slept = true; });
  assert.ok(slept);
});

test('keys typed ahead are read at once for a while, then after the page has had its turn', async () => {
  let time = 0;
  const tasks = [];
  const queue = createKeyQueue((f) => tasks.push(f), () => time);
  for (let key = 1; key <= 4; ++key) queue.push(key);
  const read = async () => {
    let key = null;
    queue.read().then((k) => { key = k; });
    await Promise.resolve();
    return key;
  };
  assert.equal(await read(), 1);
  time = KEYS_AT_ONCE_MS - 1;
  assert.equal(await read(), 2, 'within the time, at once');
  time = KEYS_AT_ONCE_MS;
  assert.equal(await read(), null, 'past it, the page has a task first');
  assert.equal(tasks.length, 1);
  tasks.shift()();
  await Promise.resolve();
  assert.equal(await read(), 4, 'then at once again');
  // Cleared (a new run) while the program waited for its turn: it waits
  // for the next key.
  time = 2 * KEYS_AT_ONCE_MS;
  queue.push(5);
  let waited = null;
  queue.read().then((k) => { waited = k; });
  queue.clear();
  tasks.shift()();
  await Promise.resolve();
  assert.equal(waited, null);
  queue.push(6);
  await Promise.resolve();
  assert.equal(waited, 6);
});

test('a paste is cut to its first 64 KiB of characters, and the cut is told', () => {
  const long = 'a'.repeat(PASTE_LIMIT) + '😀b';
  const cases = [
    ['', '', 0],
    ['smith', 'smith', 5],
    ['a😀b', 'a😀b', 3],
    [long, 'a'.repeat(PASTE_LIMIT), PASTE_LIMIT + 2],
    ['😀'.repeat(PASTE_LIMIT + 1), '😀'.repeat(PASTE_LIMIT), PASTE_LIMIT + 1],
  ];
  for (const [text, taken, total] of cases) {
    assert.deepEqual(cutText(text), { taken, total }, `${text.length} units`);
  }
  assert.equal(pasteCutText(1048576), 'Only the first 65,536 of the 1,048,576 characters pasted were typed: ' +
               'Zobira takes 64 KiB of a paste, as it does in a terminal.');
});

test('the page keeps Ctrl+M, Tab while it moves the focus or nothing has it, and Ctrl+C while copying', () => {
  const key = (key, code, flags = {}) => ({ key, code, ctrlKey: false, altKey: false, shiftKey: false,
                                            metaKey: false, ...flags });
  const ctrl = { ctrlKey: true };
  const cases = [
    // [what, event, Tab moves the focus, text selected, nothing has the focus, role]
    ['Ctrl+M', key('m', 'KeyM', ctrl), false, false, false, 'toggle'],
    ['Ctrl+M while Tab moves the focus', key('m', 'KeyM', ctrl), true, false, false, 'toggle'],
    ['Ctrl+M on a Cyrillic layout, by its place', key('\u044c', 'KeyM', ctrl), false, false, false, 'toggle'],
    ['Ctrl+M on AZERTY, where M is at Semicolon', key('m', 'Semicolon', ctrl), false, false, false, 'toggle'],
    ['Ctrl+Shift+M', key('M', 'KeyM', { ctrlKey: true, shiftKey: true }), false, false, false, 'program'],
    ['plain m', key('m', 'KeyM'), false, false, false, 'program'],
    ['plain m with nothing focused', key('m', 'KeyM'), false, false, true, 'program'],
    ['Tab', key('Tab', 'Tab'), false, false, false, 'program'],
    ['Tab moving the focus', key('Tab', 'Tab'), true, false, false, 'browser'],
    ['Shift+Tab moving the focus', key('Tab', 'Tab', { shiftKey: true }), true, false, false, 'browser'],
    ['Tab as the page opens, to the way in', key('Tab', 'Tab'), false, false, true, 'browser'],
    ['Shift+Tab as the page opens', key('Tab', 'Tab', { shiftKey: true }), false, false, true, 'browser'],
    ['Ctrl+Tab', key('Tab', 'Tab', ctrl), true, false, true, 'program'],
    ['Ctrl+C', key('c', 'KeyC', ctrl), false, false, false, 'program'],
    ['Ctrl+C with text selected', key('c', 'KeyC', ctrl), false, true, false, 'browser'],
    ['Ctrl+A with text selected', key('a', 'KeyA', ctrl), false, true, false, 'program'],
  ];
  for (const [what, event, tabMovesFocus, selecting, nowhere, role] of cases) {
    assert.equal(pageKeyRole(event, tabMovesFocus, selecting, nowhere), role, what);
  }
});

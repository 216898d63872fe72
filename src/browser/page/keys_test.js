import assert from 'node:assert/strict';
import { test } from 'node:test';

import { BACKSPACE, ENTER, characterOf, composing, createKeyQueue, inputKeys, modifierBits } from './keys.js';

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
  const told = [];
  const queue = createKeyQueue((what) => told.push(what), setTimeout);
  const first = queue.read();
  assert.deepEqual(told, ['key']);
  queue.push(65);
  queue.push(66);
  assert.equal(await first, 65);
  assert.equal(await queue.read(), 66);
  queue.push(67);
  queue.clear();  // a new run forgets what the last one left
  const later = queue.read();
  queue.push(68);
  assert.equal(await later, 68);
  assert.deepEqual(told, ['key', '', 'key', '', 'key', '']);
  await queue.sleep(1);
  assert.equal(told.at(-1), 'pause');
});

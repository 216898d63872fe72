import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  BACKSPACE, ENTER, characterOf, composing, createKeyQueue, inputKeys, modifierBits, pageKeyRole,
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

// The program's keys from the page: the keyboard's events and text typed
// into the page's input field (an on-screen keyboard, a dead key, an input
// method), queued for the program's read_key. What a key press means is the
// program's to say (`program.pageKey`).

import { grouped } from './number_text.js';
import { Holdings } from './plugin.js';
import { FOR_BROWSER, MODIFIER_BITS } from './program_interface.js';

export const ENTER = 13;
export const BACKSPACE = 8;
export const ESC = 27;
// The key a person presses to turn a listing page.
export const NEXT_PAGE = 32;

// A screen that is touched and has no pointer that hovers: a phone or a
// tablet, with no keyboard to speak of (zobira.css hides the Tab toggle there).
export const NO_KEYBOARD = '(hover: none) and (pointer: coarse)';

// What a person at a keyboard needs to know first, said once as the first
// question is asked (the way in, #way-in, says it on the page).
export const TAB_TOLD = "Zobira's screen takes every key, Tab too; Ctrl+M lets Tab move through the " +
  "page's controls, and Ctrl+M again gives Tab back.";

// The modifier bits the program takes with a key press.
export const MODIFIERS = [
  ['shiftKey', MODIFIER_BITS.shift], ['ctrlKey', MODIFIER_BITS.ctrl], ['altKey', MODIFIER_BITS.alt],
  ['metaKey', MODIFIER_BITS.meta],
];

export function modifierBits(event) {
  let bits = 0;
  for (const [name, bit] of MODIFIERS) if (event[name]) bits |= bit;
  if (event.getModifierState && event.getModifierState('AltGraph')) bits |= MODIFIER_BITS.altGraph;
  return bits;
}

// The character a key press types (its code point), or 0 for a named key
// such as "Enter" or "ArrowUp".
export function characterOf(key) {
  return [...key].length === 1 ? key.codePointAt(0) : 0;
}

// Key presses that belong to an input method or a dead key still composing.
export function composing(event) {
  return event.isComposing || event.key === 'Process' || event.key === 'Dead';
}

// The program's keys for text the input field received: a line break is
// Enter, a deletion Backspace, and each typed character what `typedKey`
// makes of it (a negative value for none).
export function inputKeys(inputType, data, typedKey) {
  if (inputType === 'insertLineBreak' || inputType === 'insertParagraph') return [ENTER];
  if (inputType === 'deleteContentBackward') return [BACKSPACE];
  const keys = [];
  for (const ch of data || '') {
    const key = typedKey(ch.codePointAt(0));
    if (key >= 0) keys.push(key);
  }
  return keys;
}

// The most characters one paste (or any one input of text) types: a
// terminal's paste is taken up to 64 KiB, and the program reads each
// character as a key.
export const PASTE_LIMIT = 64 * 1024;

// `text` cut to its first `limit` characters (code points): { taken, total },
// total being how many it had.
export function cutText(text, limit = PASTE_LIMIT) {
  if (text.length <= limit) return { taken: text, total: [...text].length };
  let total = 0;
  let end = text.length;
  for (let i = 0; i < text.length; ++i) {
    if (total === limit) end = Math.min(end, i);
    const unit = text.charCodeAt(i);
    if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < text.length) ++i;  // a pair
    ++total;
  }
  return { taken: text.slice(0, end), total };
}

// What the page says of a paste cut to `limit` of its `total` characters.
export const pasteCutText = (total, limit = PASTE_LIMIT) =>
  `Only the first ${grouped(limit)} of the ${grouped(total)} characters pasted were typed: ` +
  'Zobira takes 64 KiB of a paste, as it does in a terminal.';

// Whether a key press is Ctrl with `letter` alone (no Shift, Alt or Meta):
// by the key's letter, or by its place on the keyboard where the layout
// types no Latin letter there.
export function isCtrlLetter(event, letter) {
  if (!event.ctrlKey || event.altKey || event.shiftKey || event.metaKey) return false;
  if (/^[a-z]$/i.test(event.key)) return event.key.toLowerCase() === letter;
  return event.code === `Key${letter.toUpperCase()}`;
}

// What a key press is to the page before the program is asked: 'toggle'
// for Ctrl+M, which switches whether Tab moves the focus; 'browser' for
// Tab while it does or while nothing has the focus (`nowhere`: the page as
// it opens, where the first Tab reaches the way in), and for Ctrl+C while
// text is selected (a copy); otherwise 'program'.
export function pageKeyRole(event, tabMovesFocus, selecting, nowhere = false) {
  if (isCtrlLetter(event, 'm')) return 'toggle';
  const tab = event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey;
  if (tab && (tabMovesFocus || nowhere)) return 'browser';
  if (selecting && isCtrlLetter(event, 'c')) return 'browser';
  return 'program';
}

// How long the program may take keys typed ahead one after another before
// the page has its turn (draws, takes events): a long paste never freezes it.
export const KEYS_AT_ONCE_MS = 8;

// The queue of keys for the program, and its waits: read() gives a
// promise of the next key, sleep(ms) one that ms have passed. Keys typed
// ahead are read at once for KEYS_AT_ONCE_MS (by `now()`), then after a
// task of `setTimeout`.
export function createKeyQueue(setTimeout, now = () => Date.now()) {
  const keys = [];
  let wake = null;
  let since = null;  // when the program began to read keys without a pause
  return {
    push(key) {
      keys.push(key);
      if (wake) { const resolve = wake; wake = null; resolve(); }
    },
    clear() { keys.length = 0; },
    read() {
      return new Promise((resolve) => {
        const take = () => {
          if (keys.length > 0) resolve(keys.shift()); else { since = null; wake = take; }
        };
        if (keys.length === 0) { since = null; wake = take; return; }
        const time = now();
        if (since === null) since = time;
        if (time - since < KEYS_AT_ONCE_MS) { take(); return; }
        since = null;
        setTimeout(take, 0);
      });
    },
    sleep(ms) {
      since = null;
      return new Promise((resolve) => setTimeout(resolve, ms));
    },
  };
}

// The page's keyboard, a plug-in: key presses and typed text go to the
// program while a run is under way, unless they come from one of the page's
// own controls. Tab is the program's key until Ctrl+M (or the #tab-mode
// button) lets it move the focus, as in the terminals of code editors;
// `say(text)` tells a person who cannot see the button. The page opens with
// the focus nowhere: keys typed go to the program, and the screen takes the
// focus with the first of them, but the first Tab reaches the way in
// (#way-in), which tells all this. As each later run begins, the keys go to
// the screen.
export class Keyboard {
  constructor(document, window, say = () => {}) {
    this.document = document;
    this.window = window;
    this.say = say;
    this.tabMovesFocus = false;
  }

  activate(model, program) {
    const { document, window } = this;
    const $ = (id) => document.getElementById(id);
    const held = new Holdings();
    this.held = held;
    const press = (key) => { if (model.running) program.press(key); };
    let runs = 0;
    held.observe(model, { runBegins: () => { if (runs++ > 0) this.focusTyping(); } });
    held.listen($('tab-mode'), 'click', () => this.toggleTabMode());
    held.listen($('to-screen'), 'click', () => this.focusTyping());
    held.listen(window, 'keydown', (event) => this.onKeyDown(event, model, program));
    held.listen($('typing'), 'input', (event) => {
      const { taken, total } = cutText(event.data || '');
      for (const key of inputKeys(event.inputType, taken, program.typedKey)) press(key);
      $('typing').value = ' ';  // something to delete, so that Backspace gives an event
      if (model.running) this.tellPaste(total);
    });
    // The larger view leaves the keys with the screen (and a phone's
    // keyboard up).
    held.listen($('mirror'), 'mousedown', (event) => event.preventDefault());
    held.listen($('screen'), 'mouseup', () => this.focusTyping());
    held.listen($('screen'), 'touchend', () => this.focusTyping());
  }

  dispose() {
    this.held.dispose();
  }

  // Says when the text just typed was cut (#typing-note), and takes the
  // word back at the next one that was not.
  tellPaste(total) {
    const note = this.document.getElementById('typing-note');
    note.textContent = total > PASTE_LIMIT ? pasteCutText(total) : '';
  }

  // Whether a key press at `target` is for the program: at the screen, its
  // input field, or nowhere in particular.
  forProgram(target) {
    const d = this.document;
    return this.nowhere(target) || target === d.getElementById('typing') || target === d.getElementById('screen');
  }

  nowhere(target) {
    return target === this.document.body || target === this.document.documentElement;
  }

  onKeyDown(event, model, program) {
    const selection = this.window.getSelection();
    const role = pageKeyRole(event, this.tabMovesFocus, selection && !selection.isCollapsed,
                             this.nowhere(event.target));
    if (role === 'toggle') {
      event.preventDefault();
      this.toggleTabMode();
      return;
    }
    if (role === 'browser') return;
    if (!model.running || !this.forProgram(event.target) || composing(event)) return;
    const key = program.pageKey(event.key, characterOf(event.key), event.code, modifierBits(event));
    if (key === FOR_BROWSER) return;
    event.preventDefault();
    if (key >= 0) program.press(key);
    if (this.nowhere(event.target)) this.focusTyping();
  }

  toggleTabMode() {
    this.tabMovesFocus = !this.tabMovesFocus;
    const button = this.document.getElementById('tab-mode');
    button.setAttribute('aria-pressed', String(this.tabMovesFocus));
    button.textContent = this.tabMovesFocus ? 'Tab moves the focus \u00b7 Ctrl+M' : "Tab: Zobira's key \u00b7 Ctrl+M";
    this.say(this.tabMovesFocus ? 'Tab moves the focus now; Ctrl+M gives Tab back to Zobira.'
      : "Tab is Zobira's key again; Ctrl+M lets Tab move the focus.");
  }

  focusTyping() {
    const selection = this.window.getSelection();
    if (selection && !selection.isCollapsed) return;  // a person copying text
    this.document.getElementById('typing').focus({ preventScroll: true });
  }
}

// The bell, a plug-in: a short tone, or silence on a page without sound.
export class Bell {
  constructor(window) {
    this.window = window;
    this.audio = null;
  }

  activate(model) {
    this.held = new Holdings();
    this.held.observe(model, { bell: () => this.ring() });
  }

  dispose() {
    this.held.dispose();
  }

  ring() {
    try {
      this.audio = this.audio || new this.window.AudioContext();
      const tone = this.audio.createOscillator();
      tone.frequency.value = 800;
      tone.connect(this.audio.destination);
      tone.start();
      tone.stop(this.audio.currentTime + 0.12);
    } catch (e) {
      // A page without sound just stays silent.
    }
  }
}

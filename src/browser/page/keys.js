// The program's keys from the page: the keyboard's events, text typed into
// the page's input field (an on-screen keyboard, a dead key, an input
// method) and the touch buttons, queued for the program's read_key. What a
// key press means is the program's to say (`program.pageKey`).

// The program's answer when a key press is the browser's own.
export const FOR_BROWSER = -1;
export const ENTER = 13;
export const BACKSPACE = 8;

// The modifier bits the program takes with a key press.
export const MODIFIERS = [
  ['shiftKey', 1], ['ctrlKey', 2], ['altKey', 4], ['metaKey', 8],
];
const ALT_GRAPH = 16;

export function modifierBits(event) {
  let bits = 0;
  for (const [name, bit] of MODIFIERS) if (event[name]) bits |= bit;
  if (event.getModifierState && event.getModifierState('AltGraph')) bits |= ALT_GRAPH;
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
// Tab while it does, and for Ctrl+C while text is selected (a copy);
// otherwise 'program'.
export function pageKeyRole(event, tabMovesFocus, selecting) {
  if (isCtrlLetter(event, 'm')) return 'toggle';
  if (tabMovesFocus && event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) return 'browser';
  if (selecting && isCtrlLetter(event, 'c')) return 'browser';
  return 'program';
}

// The queue of keys for the program, and its waits: read() and sleep(ms)
// are promises; `waiting(what)` is told 'key', 'pause' or '' as the program
// waits for a key, pauses or goes on.
export function createKeyQueue(waiting, setTimeout) {
  const keys = [];
  let wake = null;
  return {
    push(key) {
      keys.push(key);
      if (wake) { const resolve = wake; wake = null; resolve(); }
    },
    clear() { keys.length = 0; },
    read() {
      waiting('key');
      return new Promise((resolve) => {
        const take = () => {
          waiting('');
          resolve(keys.shift());
        };
        if (keys.length > 0) take(); else wake = take;
      });
    },
    sleep(ms) {
      waiting('pause');
      return new Promise((resolve) => setTimeout(resolve, ms));
    },
  };
}

// The page's keyboard: key presses and typed text go to `queue` while
// `running()`, unless they come from one of the page's own controls. Tab is
// the program's key until Ctrl+M (or the #tab-mode button) lets it move
// the focus, as in the terminals of code editors; `say(text)` tells a
// person who cannot see the button.
export function listenToKeys(document, window, program, queue, running, say = () => {}) {
  const $ = (id) => document.getElementById(id);
  const forProgram = (target) => target === document.body || target === $('typing') ||
    target === $('screen') || target === document.documentElement;
  let tabMovesFocus = false;

  function toggleTabMode() {
    tabMovesFocus = !tabMovesFocus;
    const button = $('tab-mode');
    button.setAttribute('aria-pressed', String(tabMovesFocus));
    button.textContent = tabMovesFocus ? 'Tab moves the focus \u00b7 Ctrl+M' : "Tab: Zobira's key \u00b7 Ctrl+M";
    say(tabMovesFocus ? 'Tab moves the focus now; Ctrl+M gives Tab back to Zobira.'
                      : "Tab is Zobira's key again; Ctrl+M lets Tab move the focus.");
  }
  $('tab-mode').addEventListener('click', toggleTabMode);

  window.addEventListener('keydown', (event) => {
    const selection = window.getSelection();
    const role = pageKeyRole(event, tabMovesFocus, selection && !selection.isCollapsed);
    if (role === 'toggle') {
      event.preventDefault();
      toggleTabMode();
      return;
    }
    if (role === 'browser') return;
    if (!running() || !forProgram(event.target) || composing(event)) return;
    const key = program.pageKey(event.key, characterOf(event.key), event.code, modifierBits(event));
    if (key === FOR_BROWSER) return;
    event.preventDefault();
    if (key >= 0) queue.push(key);
  });
  const field = $('typing');
  field.addEventListener('input', (event) => {
    if (running()) {
      for (const key of inputKeys(event.inputType, event.data, program.typedKey)) queue.push(key);
    }
    field.value = ' ';  // something to delete, so that Backspace gives an event
  });
  for (const button of document.querySelectorAll('#touch-keys button')) {
    button.addEventListener('click', () => { if (running()) queue.push(Number(button.dataset.key)); });
  }
  // The page's keys and the larger view leave the keys with the screen
  // (and a phone's keyboard up).
  for (const part of document.querySelectorAll('#touch-keys, #mirror')) {
    part.addEventListener('mousedown', (event) => event.preventDefault());
  }
  const focusTyping = () => {
    const selection = window.getSelection();
    if (selection && !selection.isCollapsed) return;  // a person copying text
    field.focus({ preventScroll: true });
  };
  $('screen').addEventListener('mouseup', focusTyping);
  $('screen').addEventListener('touchend', focusTyping);
  return { focusTyping };
}

// The bell: a short tone, or silence on a page without sound.
export function createBell(window) {
  let audio = null;
  return () => {
    try {
      audio = audio || new window.AudioContext();
      const tone = audio.createOscillator();
      tone.frequency.value = 800;
      tone.connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.12);
    } catch (e) {
      // A page without sound just stays silent.
    }
  };
}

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
// `running()`, unless they come from one of the page's own controls.
export function listenToKeys(document, window, program, queue, running) {
  const $ = (id) => document.getElementById(id);
  const forProgram = (target) => target === document.body || target === $('typing') ||
    target === $('screen') || target === document.documentElement;

  window.addEventListener('keydown', (event) => {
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

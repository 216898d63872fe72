// Runs the program: the one module that reaches emscripten's Module. It
// gives the program (WebAssembly, in the page's last script) the page's side
// of every call it makes (Module.page: each screen, key, pause, print job
// and what the listing writes), and gives the page the program's side
// (`program` below): its colours, what a key press means to it, its file
// system, and a run.

// The page's calls that the program makes; the program's waits (readKey,
// sleep) are promises.
export const PAGE_CALLS = [
  'show', 'readKey', 'sleep', 'bell', 'printJob', 'printJobTooLarge',
  'listing', 'listingPage', 'combination', 'listingScrolled', 'listingComplete', 'listingEnded',
  'sheetName', 'sheetCombination',
];

const KEY_TEXT = 64;  // bytes of the program's buffer for a key's value, and for its code

// Sets up the program in `window`: once it is ready, `start(program)` is
// called and gives back the page's side, an object with each of PAGE_CALLS
// and begin(), called once that side is in place (the program calls it as
// soon as a run starts).
// `program` has colour(i) ("#RRGGBB" of colour 0-15), pageKey(key,
// character, code, modifiers) (the program's key, -1 for the browser's,
// -2 for none), typedKey(codePoint), fs (its file system) and
// run(listsFolder, top), a promise of the run's exit status, with each list
// cut to its first `top` names (0 for whole lists).
export function startProgram(window, start) {
  let page = null;
  const calls = {};
  for (const name of PAGE_CALLS) calls[name] = (...args) => page[name](...args);
  const Module = {
    page: calls,
    onRuntimeInitialized: () => {
      page = start(programOf(Module));
      page.begin();
    },
    print: (text) => window.console.log(text),
    printErr: (text) => window.console.warn(text),
  };
  window.Module = Module;
  return Module;
}

function programOf(Module) {
  const keyText = Module._zobira_key_text();
  return {
    colour: (i) => Module.UTF8ToString(Module._zobira_colour(i)),
    pageKey(key, character, code, modifiers) {
      // The program's buffer takes the key's value and code for the call.
      Module.stringToUTF8(key, keyText, KEY_TEXT);
      Module.stringToUTF8(code, keyText + KEY_TEXT, KEY_TEXT);
      return Module._zobira_page_key(keyText, character, keyText + KEY_TEXT, modifiers);
    },
    typedKey: (codePoint) => Module._zobira_typed_key(codePoint),
    fs: Module.FS,
    run: (lists, top = 0) => Module.ccall('zobira_run', 'number', ['string', 'number'],
                                          [lists, top], { async: true }),
  };
}

// The most names a run takes from a list: more than any list holds.
export const MOST_TOP = 99999;

// The runs of the page, one after another: start() begins a run with the
// lists of `listsFolder()`, from the title; the New run button, shown once
// a run has ended, begins the next. `before()` is called as each begins,
// `after()` once it has ended. setTop(n) cuts each list of the runs that
// follow to its first n names, the most popular (a whole number from 1 up;
// anything else for whole lists), and top() tells the cut (0 for none).
export function createRuns(document, program, listsFolder, before, after = () => {}) {
  const $ = (id) => document.getElementById(id);
  let running = false;
  let top = 0;

  async function start() {
    running = true;
    before();
    $('new-run').hidden = true;
    document.body.dataset.run = 'running';
    await program.run(listsFolder(), top);
    running = false;
    document.body.dataset.waiting = '';
    after();
    document.body.dataset.run = 'ended';
    $('new-run').hidden = false;
  }

  function setTop(n) {
    top = Number.isInteger(n) && n > 0 ? Math.min(n, MOST_TOP) : 0;
  }

  return { start, running: () => running, setTop, top: () => top };
}

// Runs the program: the one module that reaches emscripten's Module. It
// gives the program (WebAssembly, in the page's last script) the page's side
// of every call it makes (Module.page: each screen, key, pause, print job
// and what the listing writes), and gives the page the program's side
// (`program` below): its colours, what a key press means to it, its file
// system, and a run.

// The page's calls that the program makes; the program's waits (readKey,
// sleep) are promises.
export const PAGE_CALLS = [
  'show', 'readKey', 'sleep', 'bell', 'printJob',
  'listing', 'listingPage', 'combination', 'listingScrolled', 'listingEnded',
];

const KEY_TEXT = 64;  // bytes of the program's buffer for a key's value, and for its code

// Sets up the program in `window`: once it is ready, `start(program)` is
// called and gives back the page's side, an object with each of PAGE_CALLS
// and begin(), called once that side is in place (the program calls it as
// soon as a run starts).
// `program` has colour(i) ("#RRGGBB" of colour 0-15), pageKey(key,
// character, code, modifiers) (the program's key, -1 for the browser's,
// -2 for none), typedKey(codePoint), fs (its file system) and
// run(listsFolder), a promise of the run's exit status.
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
    run: (lists) => Module.ccall('zobira_run', 'number', ['string'], [lists], { async: true }),
  };
}

// The runs of the page, one after another: start() begins a run with the
// lists of `listsFolder()`, from the title; the New run button, shown once
// a run has ended, begins the next. `before()` is called as each begins,
// `after()` once it has ended.
export function createRuns(document, program, listsFolder, before, after = () => {}) {
  const $ = (id) => document.getElementById(id);
  let running = false;

  async function start() {
    running = true;
    before();
    $('new-run').hidden = true;
    document.body.dataset.run = 'running';
    await program.run(listsFolder());
    running = false;
    document.body.dataset.waiting = '';
    after();
    document.body.dataset.run = 'ended';
    $('new-run').hidden = false;
  }

  return { start, running: () => running };
}

// Runs the program: the one module that reaches emscripten's Module. It
// gives the program (WebAssembly, in the page's last script) the page's side
// of every call it makes (Module.page, which feeds the run's model), and
// gives the plug-ins the program's side (`program` below).
//
// `program`, as every plug-in's activate(model, program) gets it:
//   colour(i)          "#RRGGBB" of the screen's colour i (0-15)
//   pageKey(key, character, code, modifiers)
//                      what a key press means to the program: its key
//                      (code + 256 * scan), FOR_BROWSER or NO_KEY
//   typedKey(codePoint) the key of a typed character, or NO_KEY
//   fs                 the program's file system, where the lists are
//   press(key)         gives the program a key, after those typed ahead
//   start()            begins a run with the model's `next` lists and cut,
//                      unless one is under way
//   setTop(n)          cuts each list of the runs that follow to its first n
//                      names, the most popular (a whole number from 1 up;
//                      anything else for whole lists)
//   useLists(folder)   the folder of lists the runs that follow read (told
//                      again when the folder's lists changed)
//   measureListing({ lists, first, middle, sex, lastname, top })
//                      how long the listing of these initials and sex with
//                      the lists of `lists`, cut to `top` (0: none), will
//                      be, as the listing itself counts it: { combinations,
//                      screens, sheets, missing, unread } (the last two the
//                      lists it could not open or read whole)
//   popularity()       a promise of the popularity table (popularity.js)

import { bytesOfBase64 } from './base64.js';
import { createKeyQueue } from './keys.js';
import { createPopularity } from './popularity.js';
import { KEY_TEXT } from './program_interface.js';
import { RunModel, pageCalls } from './run_model.js';

// The most names a run takes from a list: more than any list holds.
export const MOST_TOP = 99999;

// The cut a run takes for `n`: 0 for whole lists.
export const topCut = (n) => (Number.isInteger(n) && n > 0 ? Math.min(n, MOST_TOP) : 0);

// The longest the plug-ins the first frame does not need wait for it: a
// page in a tab out of sight paints no frames.
export const LATER_MS = 200;

// Calls `f` once the frame now due has been painted, or after LATER_MS.
function afterNextFrame(window, f) {
  let called = false;
  const once = () => { if (!called) { called = true; f(); } };
  window.requestAnimationFrame(() => window.setTimeout(once, 0));
  window.setTimeout(once, LATER_MS);
}

// The program's WebAssembly, from its element of the page (#program-code,
// gzipped and in base64), instantiated with `imports`: inflated by the
// browser and compiled off the main thread as it comes.
function instantiate(window, imports) {
  return Promise.resolve().then(() => {
    const packed = bytesOfBase64(window.document.getElementById('program-code').textContent);
    const code = new window.Blob([packed]).stream().pipeThrough(new window.DecompressionStream('gzip'));
    const response = new window.Response(code, { headers: { 'Content-Type': 'application/wasm' } });
    return window.WebAssembly.instantiateStreaming(response, imports);
  });
}

// Sets up the program in `window`: once it is ready, each of `plugins` is
// activated, in order, and the first run begins; once its first frame is
// painted, each of `later` (what that frame does not need). Gives the
// Module, whose `model` is the run's model, `started` whether the program
// started and `instantiating` the promise of its WebAssembly.
export function startProgram(window, plugins, later = []) {
  const model = new RunModel();
  const queue = createKeyQueue((resolve, ms) => window.setTimeout(resolve, ms));
  const Module = {
    page: pageCalls(model, queue),
    model,
    started: false,
    instantiating: null,
    // Called by the program's script as it runs.
    instantiateWasm: (imports, receive) => {
      Module.instantiating = instantiate(window, imports)
        .then(({ instance, module }) => receive(instance, module));
      Module.instantiating.catch((error) => { if (Module.onAbort) Module.onAbort(error); });
      return {};
    },
    onRuntimeInitialized: () => {
      Module.started = true;
      const program = programOf(Module, window, model, queue);
      for (const plugin of plugins) plugin.activate(model, program);
      program.start();
      afterNextFrame(window, () => {
        for (const plugin of later) plugin.activate(model, program);
      });
    },
    print: (text) => window.console.log(text),
    printErr: (text) => window.console.warn(text),
  };
  window.Module = Module;
  return Module;
}

// The program's exports as the page calls them: call(name, ...args) calls
// `name` with numbers as they are and strings put on the program's stack
// for the call; text(pointer) reads a string it gave; int32s(pointer, n)
// copies n numbers it gave. A direct call, where ccall would wait for the
// run under way to end (every export here gives its answer at once).
export function exportsOf(Module) {
  function call(name, ...args) {
    const stack = Module.stackSave();
    try {
      return Module[`_${name}`](...args.map((arg) => {
        if (typeof arg !== 'string') return arg;
        const size = 4 * arg.length + 1;
        const at = Module.stackAlloc(size);
        Module.stringToUTF8(arg, at, size);
        return at;
      }));
    } finally {
      Module.stackRestore(stack);
    }
  }
  return {
    call,
    text: (pointer) => Module.UTF8ToString(pointer),
    int32s: (pointer, n) => Module.HEAP32.slice(pointer / 4, pointer / 4 + n),
    fs: Module.FS,
  };
}

function programOf(Module, window, model, queue) {
  const keyText = Module._zobira_key_text();
  const exported = exportsOf(Module);
  const table = createPopularity(window.document, window, exported);
  async function start() {
    if (model.running) return;
    queue.clear();
    model.runBegins();
    window.document.body.dataset.run = 'running';
    const status = await Module.ccall('zobira_run', 'number', ['string', 'number'],
                                      [model.run.lists, model.run.top], { async: true });
    model.runEnds(status);
    window.document.body.dataset.run = 'ended';
  }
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
    press: (key) => queue.push(key),
    start,
    setTop: (n) => model.changeNext({ top: topCut(n) }),
    useLists: (folder) => model.changeNext({ lists: folder }),
    measureListing: ({ lists, first, middle, sex, lastname = '', top = 0 }) => JSON.parse(exported.text(
      exported.call('zobira_measure_listing', lists, first.charCodeAt(0), middle.charCodeAt(0),
                    sex.charCodeAt(0), lastname, top))),
    popularity: table.load,
  };
}

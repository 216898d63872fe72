// Says on the page when the program cannot start: a browser without
// WebAssembly (some turn it off in a strict security mode), one that runs
// out of memory compiling it, or any error before the program runs. Without
// it the page would show an empty screen and no word.
//
// watchProgramLoad(window, module, hasStarted) is called before the
// program's script runs; `module` is the program's Module object,
// `hasStarted()` tells whether the program has started.

const ADVICE = 'Zobira needs WebAssembly, which some browsers turn off in a strict ' +
  'security mode. Try another browser, or the terminal edition.';

// Why the program did not start, in a line a person can read.
export function loadFailure(error, hasWebAssembly) {
  if (!hasWebAssembly) return 'this browser has no WebAssembly';
  if (error && error.message) return `${error.name || 'Error'}: ${error.message}`;
  if (typeof error === 'string' && error) return error;
  return 'the program did not start';
}

export function watchProgramLoad(window, module, hasStarted) {
  const { document } = window;
  let told = false;
  const hasWebAssembly = () => typeof window.WebAssembly === 'object' && window.WebAssembly !== null;
  const tell = (error) => {
    if (told || hasStarted()) return;
    told = true;
    const note = document.getElementById('load-failure');
    note.textContent = `Zobira could not start in this browser: ` +
      `${loadFailure(error, hasWebAssembly())}. ${ADVICE}`;
    note.hidden = false;
    document.body.dataset.run = 'failed';
  };
  const onError = (event) => tell(event.error || event.message);
  window.addEventListener('error', onError);
  module.onAbort = (what) => tell(what);
  // The program's script asks for its WebAssembly as it runs: by the page's
  // load event it has been asked for (`module.instantiating`), and once that
  // is settled the program has started, or it never will.
  window.addEventListener('load', () => {
    window.removeEventListener('error', onError);
    const settled = () => tell(null);
    Promise.resolve(module.instantiating).then(settled, settled);
  });
}

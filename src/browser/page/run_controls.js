// The New run button, a plug-in: shown once a run has ended, it begins the
// next. A run that ends without sheets to look at, while the screen had the
// keys, gives it the focus (the print view takes it to its sheets' pointer
// otherwise).

import { Holdings } from './plugin.js';

// Whether the program had the keys in `document`: the screen's field, or
// nothing in particular, has the focus.
export function screenHasKeys(document) {
  const focused = document.activeElement;
  return !focused || focused === document.body || focused === document.getElementById('typing');
}

export class RunControls {
  constructor(document) {
    this.document = document;
  }

  activate(model, program) {
    const button = this.document.getElementById('new-run');
    this.held = new Holdings();
    this.held.observe(model, {
      runBegins: () => { button.hidden = true; },
      runEnds: () => {
        button.hidden = false;
        if (!(model.job && model.job.sheets) && screenHasKeys(this.document)) button.focus();
      },
    });
    this.held.listen(button, 'click', () => program.start());
  }

  dispose() {
    this.held.dispose();
  }
}

// The New run button, a plug-in: shown once a run has ended, it begins the
// next.

import { Holdings } from './plugin.js';

export class RunControls {
  constructor(document) {
    this.document = document;
  }

  activate(model, program) {
    const button = this.document.getElementById('new-run');
    this.held = new Holdings();
    this.held.observe(model, {
      runBegins: () => { button.hidden = true; },
      runEnds: () => { button.hidden = false; },
    });
    this.held.listen(button, 'click', () => program.start());
  }

  dispose() {
    this.held.dispose();
  }
}

// The dialog that asks the parent at this browser for their name, once:
// the first time they save or open a shortlist, so that a saved file says
// who kept each combination and who wrote each note. Modal (modal.js).

import { holdModal } from './modal.js';
import { personName } from './shortlist_people.js';

export class ParentName {
  // Holds the dialog #parent-name of `document` for as long as `held` lasts.
  constructor(document, held) {
    const $ = (id) => document.getElementById(id);
    this.dialog = $('parent-name');
    this.field = $('parent-name-field');
    this.answer = null;
    holdModal(this.dialog, document, held);
    held.listen($('parent-name-form'), 'submit', (event) => {
      event.preventDefault();
      const name = personName(this.field.value);
      if (name) this.close(name);
      else this.field.focus();
    });
    held.listen($('parent-name-cancel'), 'click', () => this.close(null));
    held.listen(this.dialog, 'close', () => this.close(null));
  }

  // A promise of the name given, or null when the person would not.
  ask() {
    if (!this.answer) {
      this.answer = new Promise((resolve) => { this.resolve = resolve; });
      this.opener = this.dialog.ownerDocument.activeElement;
      this.field.value = '';
      this.dialog.showModal();
      this.field.focus();
    }
    return this.answer;
  }

  close(name) {
    if (!this.answer) return;
    const resolve = this.resolve;
    this.answer = null;
    if (this.dialog.open) this.dialog.close();
    if (this.opener && this.opener.isConnected) this.opener.focus();
    resolve(name);
  }
}

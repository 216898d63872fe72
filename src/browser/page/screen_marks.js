// The kept combinations on the screen, a plug-in: an outline over each
// kept combination that a listing page shows, and a mark under each that
// Find ahead found there (#marks, a layer above the screen; its cells stay
// the program's), and a click or tap on a combination keeps it or lets it
// go. Which combinations the page shows,
// and where, the model knows from the listing; nothing is read back from
// the screen.

import { Holdings } from './plugin.js';

// `screen` is the ScreenView, `shortlist` the ShortlistStore, `finder` the
// PageFinder.
export class ScreenMarks {
  constructor(document, window, screen, shortlist, finder) {
    Object.assign(this, { document, window, screen, shortlist, finder });
    this.hadKeys = false;
  }

  activate(model) {
    this.model = model;
    const $ = (id) => this.document.getElementById(id);
    const draw = () => this.draw();
    const held = new Holdings();
    this.held = held;
    held.observe(model, { screenShown: draw, keyWait: draw, listingEnded: draw });
    held.observe(this.screen, { laidOut: draw });
    held.observe(this.shortlist, { changed: draw });
    held.observe(this.finder, { done: draw });
    // Whether the screen had the keys when a click on it began: a click
    // that only gives it them keeps nothing; a tap always may.
    held.listen($('screen'), 'pointerdown', (event) => {
      this.hadKeys = event.pointerType === 'touch' || this.document.activeElement === $('typing');
    }, true);
    held.listen($('screen'), 'click', (event) => this.onClick(event));
    held.add({ dispose: () => { $('marks').textContent = ''; } });
  }

  dispose() {
    this.held.dispose();
  }

  onClick(event) {
    if (!this.hadKeys) return;  // a click that only gives the screen the keys
    const selection = this.window.getSelection();
    if (selection && !selection.isCollapsed) return;  // a person selecting text
    const cell = this.screen.cellAt(event.clientX, event.clientY);
    const combination = cell && this.model.combinationAt(...cell);
    if (combination) this.shortlist.toggle(combination, this.model.listing.answers);
  }

  // The outlines over the kept combinations that the screen shows, and the
  // marks under those Find ahead found.
  draw() {
    const layer = this.document.getElementById('marks');
    const [width, height] = this.screen.cell();
    if (!width) return;
    if (layer.firstChild) layer.textContent = '';
    const shown = this.model.keepable();
    const { found } = this.finder;
    const foundHere = found && found.page === this.model.listing.page ? found.texts : null;
    if (!shown || (this.shortlist.items.length === 0 && !foundHere)) return;
    for (const combination of shown) {
      const kept = this.shortlist.isKept(combination.text);
      const isFound = Boolean(foundHere && foundHere.has(combination.text));
      if (!kept && !isFound) continue;
      const mark = this.document.createElement('div');
      // Kept: an outline (.mark); found: a band (.found), on its own or
      // inside the outline.
      mark.className = [kept ? 'mark' : '', isFound ? 'found' : ''].filter(Boolean).join(' ');
      mark.dataset.text = combination.text;
      // Half a cell of room on either side, so that the outline leaves
      // the letters clear.
      mark.style.left = `${(combination.column - 1.5) * width}px`;
      mark.style.top = `${(combination.row - 1) * height}px`;
      mark.style.width = `${([...combination.text].length + 1) * width}px`;
      mark.style.height = `${height}px`;
      layer.appendChild(mark);
    }
  }
}

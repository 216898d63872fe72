// The screen at a size a person can read and touch, for windows where the
// 80x25 screen's own text is small (a phone, upright or sideways, a small
// window): its lines in words, the question being asked with the answer
// typed so far, and on a listing page its combinations as a list (one Tab
// stop, the arrow keys inside) in which a tap, Space or Enter keeps one or
// lets it go, with a word on how. It stands beside the screen and changes
// nothing on it. Where the screen's text is large enough it is not seen,
// but it is the screen's text for a screen reader (whose tree leaves the
// screen's rows out), and its list shows once it has the focus.

import { words } from './announcer.js';
import { Listbox } from './listbox.js';
import { Holdings } from './plugin.js';

// Beside a listing page's combinations.
export const KEEP_HINT = 'Tap or click a combination to keep it in the shortlist; again to let it go.';

export class PhoneView {
  // `box` is the element the view fills; `onCombination(text)` is called
  // when a person taps a combination (or chooses it with a key),
  // `onEscape()` when Escape leaves its list.
  constructor(box, onCombination, onEscape = () => {}) {
    this.box = box;
    this.onCombination = onCombination;
    this.onEscape = onEscape;
    const doc = box.ownerDocument;
    this.lines = doc.createElement('div');
    this.lines.className = 'mirror-lines';
    this.lines.setAttribute('role', 'group');
    this.lines.setAttribute('aria-label', 'What the screen shows');
    this.question = doc.createElement('p');
    this.question.className = 'mirror-question';
    box.append(this.lines, this.question);
    this.shown = '';
    this.combinations = [];
    this.state = { isKept: () => false, isFound: () => false };
    const list = doc.createElement('ul');
    list.className = 'mirror-combinations';
    this.list = new Listbox(list, {
      label: "This page's combinations",
      source: {
        count: () => this.combinations.length,
        option: (i) => {
          const text = this.combinations[i];
          const found = this.state.isFound(text);
          return { text, selected: this.state.isKept(text), marked: found,
                   label: found ? `${text}, found` : '' };
        },
      },
      choose: (i) => this.onCombination(this.combinations[i]),
      escape: () => this.onEscape(),
    });
  }

  // Shows the screen `rows` with the cursor at `cursor` ([column, row]):
  // `question` is { row, column } of the question being asked (null while
  // the program does not wait for an answer), `combinations` the texts of
  // those a listing page shows, as the listing tells them (null when no
  // listing page is on the screen), `isKept(text)` whether one is kept and
  // `isFound(text)` whether Find ahead found it; `seen` whether the view is
  // in sight (its lines then scroll to what matters).
  show(rows, cursor, { question = null, combinations = null, isKept = () => false,
                       isFound = () => false, seen = true } = {}) {
    const listing = combinations !== null;
    const key = JSON.stringify([rows, question, combinations]);
    this.state = { isKept, isFound };
    this.reachable(seen && !listing);
    if (key === this.shown) {
      // Only what is kept or found changed, or the room (a phone's
      // keyboard came up): the list says so where it is, the newest lines
      // in sight.
      this.list.refresh();
      if (!listing && seen) this.lines.scrollTop = this.lines.scrollHeight;
      return;
    }
    this.shown = key;
    const doc = this.box.ownerDocument;
    const asked = question ? question.row : 0;
    const focused = this.list.element.contains(doc.activeElement);
    this.lines.textContent = '';
    this.combinations = combinations || [];
    if (listing) {
      const hint = doc.createElement('p');
      hint.className = 'mirror-hint';
      hint.textContent = KEEP_HINT;
      this.list.reset();
      this.lines.append(hint, this.list.element);
      if (focused) this.list.show(0, true);
    }
    rows.forEach((row, i) => {
      if (i + 1 === asked || (listing && i + 1 !== cursor[1])) return;
      const text = words(row);
      if (!text) return;
      const line = doc.createElement('p');
      line.textContent = text;
      this.lines.appendChild(line);
    });
    this.question.textContent = '';
    if (question) {
      const row = rows[question.row - 1];
      const prompt = doc.createElement('span');
      prompt.textContent = words(row.slice(0, question.column - 1));
      const answer = doc.createElement('span');
      answer.className = 'answer';
      answer.textContent = row.slice(question.column - 1).trimEnd();
      this.question.append(prompt, ' ', answer);
    }
    this.question.hidden = !question;
    // A listing page is read from its first combination; elsewhere the
    // newest lines are the ones that matter.
    if (seen) this.lines.scrollTop = listing ? 0 : this.lines.scrollHeight;
  }

  // The lines scroll where they are seen: a keyboard reaches them too,
  // unless a listing page's list in them takes the focus (one stop).
  reachable(yes) {
    this.lines.tabIndex = yes ? 0 : -1;
  }
}

// The larger view, a plug-in (#mirror): shown anew at each wait of the
// program, at the run's end, as the screen is laid out and as the
// `shortlist` or what `finder` (the PageFinder) found changes; at a key wait
// with the question asked, a listing page's combinations as a list that
// keeps them or lets them go. Escape in that list gives the keys back to the
// screen. In sight where the screen's text is small (`screen`, the
// ScreenView, tells).
export class LargerView {
  constructor(document, screen, shortlist, finder) {
    Object.assign(this, { document, screen, shortlist, finder });
  }

  activate(model) {
    this.model = model;
    const typing = () => this.document.getElementById('typing').focus({ preventScroll: true });
    this.view = new PhoneView(this.document.getElementById('mirror'), (text) => this.toggle(text), typing);
    const show = () => this.show();
    this.held = new Holdings();
    this.held.add({ dispose: () => this.view.box.replaceChildren() });
    this.held.add(this.view.list);
    this.held.observe(model, { keyWait: show, pause: show, runEnds: show });
    this.held.observe(this.screen, { laidOut: show });
    this.held.observe(this.shortlist, { changed: show });
    this.held.observe(this.finder, { done: show });
    // Activated once a run is under way: what it shows now.
    show();
  }

  dispose() {
    this.held.dispose();
  }

  show() {
    const { model, shortlist, finder } = this;
    const keepable = model.keepable();
    const found = finder.found && model.listing && finder.found.page === model.listing.page ? finder.found.texts : null;
    this.view.show(model.screen.rows, model.screen.cursor, {
      question: model.waiting === 'key' ? model.question : null,
      combinations: keepable && keepable.map((c) => c.text),
      isKept: (text) => shortlist.isKept(text),
      isFound: (text) => Boolean(found && found.has(text)),
      seen: this.screen.smallText(),
    });
  }

  toggle(text) {
    const combination = (this.model.keepable() || []).find((c) => c.text === text);
    if (combination) this.shortlist.toggle(combination, this.model.listing.answers);
  }
}

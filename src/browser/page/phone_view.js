// The screen at a size a person can read and touch, for windows where the
// 80x25 screen's own text is small (a phone, upright or sideways, a small
// window): its lines in words, the question being asked with the answer
// typed so far, and on a listing page each combination as a button to keep
// or let go, with a word on how. It stands beside the screen and changes
// nothing on it.

import { words } from './announcer.js';
import { Holdings } from './plugin.js';

// Beside a listing page's combinations.
export const KEEP_HINT = 'Tap or click a combination to keep it in the shortlist; again to let it go.';

export class PhoneView {
  // `box` is the element the view fills; `onCombination(text)` is called
  // when a person taps a combination.
  constructor(box, onCombination) {
    this.box = box;
    this.onCombination = onCombination;
    const doc = box.ownerDocument;
    this.lines = doc.createElement('div');
    this.lines.className = 'mirror-lines';
    // It scrolls: a keyboard reaches it too.
    this.lines.tabIndex = 0;
    this.lines.setAttribute('role', 'group');
    this.lines.setAttribute('aria-label', 'What the screen shows');
    this.question = doc.createElement('p');
    this.question.className = 'mirror-question';
    box.append(this.lines, this.question);
    this.shown = '';
  }

  // Shows the screen `rows` with the cursor at `cursor` ([column, row]):
  // `question` is { row, column } of the question being asked (null while
  // the program does not wait for an answer), `combinations` the texts of
  // those a listing page shows, as the listing tells them (null when no
  // listing page is on the screen), `isKept(text)` whether one is kept.
  show(rows, cursor, { question = null, combinations = null, isKept = () => false } = {}) {
    const listing = combinations !== null;
    const key = JSON.stringify([rows, question, combinations]);
    if (key === this.shown) {
      // Only what is kept changed, or the room (a phone's keyboard came
      // up): the buttons say so where they are, the newest lines in sight.
      for (const button of this.lines.querySelectorAll('.mirror-combination')) {
        button.setAttribute('aria-pressed', String(isKept(button.textContent)));
      }
      if (!listing) this.lines.scrollTop = this.lines.scrollHeight;
      return;
    }
    this.shown = key;
    const doc = this.box.ownerDocument;
    const asked = question ? question.row : 0;
    this.lines.textContent = '';
    if (listing) {
      const hint = doc.createElement('p');
      hint.className = 'mirror-hint';
      hint.textContent = KEEP_HINT;
      this.lines.appendChild(hint);
      for (const text of combinations) this.lines.appendChild(this.button(doc, text, isKept(text)));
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
    this.lines.scrollTop = listing ? 0 : this.lines.scrollHeight;
  }

  button(doc, text, kept) {
    const button = doc.createElement('button');
    button.type = 'button';
    button.className = 'mirror-combination';
    button.textContent = text;
    button.setAttribute('aria-pressed', String(kept));
    button.addEventListener('click', () => this.onCombination(text));
    return button;
  }
}

// The larger view, a plug-in (#mirror) where the screen's text is small
// (`screen`, the ScreenView, tells): shown anew at each wait of the
// program, at the run's end, as the screen is laid out and as the
// `shortlist` changes; at a key wait with the question asked, a listing
// page's combinations as buttons that keep them or let them go.
export class LargerView {
  constructor(document, screen, shortlist) {
    this.document = document;
    this.screen = screen;
    this.shortlist = shortlist;
  }

  activate(model) {
    this.model = model;
    this.view = new PhoneView(this.document.getElementById('mirror'), (text) => this.toggle(text));
    const show = () => this.show();
    this.held = new Holdings();
    this.held.add({ dispose: () => this.view.box.replaceChildren() });
    this.held.observe(model, { keyWait: show, pause: show, runEnds: show });
    this.held.observe(this.screen, { laidOut: show });
    this.held.observe(this.shortlist, { changed: show });
  }

  dispose() {
    this.held.dispose();
  }

  show() {
    const { model, shortlist } = this;
    if (!this.screen.smallText()) return;
    const keepable = model.keepable();
    this.view.show(model.screen.rows, model.screen.cursor, {
      question: model.waiting === 'key' ? model.question : null,
      combinations: keepable && keepable.map((c) => c.text),
      isKept: (text) => shortlist.isKept(text),
    });
  }

  toggle(text) {
    const combination = (this.model.keepable() || []).find((c) => c.text === text);
    if (combination) this.shortlist.toggle(combination, this.model.listing.answers);
  }
}

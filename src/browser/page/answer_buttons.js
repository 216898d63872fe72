// The answers beside the screen, a plug-in (#answers): while the program
// asks a question with a fixed set of answers (boys or girls, yes or no,
// screen or printer, a listing's page prompt, its end prompt), a button for
// each, which presses the program's own keys as a person at a keyboard
// types them; an initial or a last name is typed (a touch screen's Enter
// beside it). Ending a listing at a page prompt stands apart from Next page
// and asks once more; at a listing the buttons say how to keep a name and
// lead to the search of what was shown. While a person answers, the
// answers stay in sight, a phone's keyboard up or not.

import { BACKSPACE, ENTER, ESC, NEXT_PAGE, NO_KEYBOARD } from './keys.js';
import { Holdings } from './plugin.js';

// The most characters an answer to a one-letter question holds (the
// dialog's limit of 4): so many Backspaces clear what was typed before a
// button gives its answer.
export const ANSWER_ROOM = 3;

// A tap this soon after the last one is not taken where the buttons have
// changed since: the second tap of a double tap lands on the next
// question's buttons. (Times are the events' own.)
export const SETTLE_MS = 400;

const SPACE = 32;
const CLEAR = new Array(ANSWER_ROOM).fill(BACKSPACE);

// What the answers beside the screen offer for `question` ({ field,
// offered }, as the model has it): { hint, keeping, buttons }, `keeping`
// when the hint is how to keep a combination (the larger view tells that
// beside its own), each button
// { label, keys } (the program's keys it presses) or { label, action }
// ('find', 'askEnd', 'goOn'), `apart` when it stands away from the others
// and `touch` when only a touch screen needs it. `typedKey(codePoint)` is
// the program's key for a character; `endAsked` whether ending the listing
// waits to be confirmed; `onScreen` whether the listing is on the screen.
export function answersFor(question, typedKey, { endAsked = false, onScreen = true } = {}) {
  const find = { label: 'Find a name\u2026', action: 'find' };
  if (!question) return { hint: '', buttons: [] };
  const { field, offered } = question;
  if (offered.length > 0) {
    const buttons = offered.map((word) => ({ label: word, keys: [...CLEAR, typedKey(word.codePointAt(0)), ENTER] }));
    return { hint: '', buttons };
  }
  switch (field) {
    case 'firstinitial':
    case 'lastname':
      return { hint: '', buttons: [{ label: 'Enter', keys: [ENTER], touch: true }] };
    case 'middleinitial':
      return { hint: '', buttons: [{ label: 'No middle name', keys: [...CLEAR, SPACE, ENTER] },
                                   { label: 'Enter', keys: [ENTER], touch: true }] };
    case 'page':
      if (endAsked) {
        return { hint: 'End the listing here, without the pages after this one?',
                 buttons: [{ label: 'Yes, end it', keys: [ESC] }, { label: 'No, go on', action: 'goOn' }] };
      }
      return { hint: 'Click or tap a combination on the screen to keep it in the shortlist.', keeping: true,
               buttons: [{ label: 'Next page', keys: [NEXT_PAGE] }, find,
                         { label: 'End the listing\u2026', action: 'askEnd', apart: true }] };
    case 'end':
      return { hint: '', buttons: [{ label: 'Continue', keys: [ENTER] }, ...(onScreen ? [find] : [])] };
    default:
      return { hint: '', buttons: [] };
  }
}

export class AnswerButtons {
  constructor(document, window) {
    Object.assign(this, { document, window });
    this.endAsked = false;
    this.drawn = '';      // what the buttons show, as answersFor gave it
    this.tappedAt = -Infinity;
    this.redrawn = false;  // whether they changed since the last tap taken
    this.wait = 0;        // the key waits so far: a button presses once per wait
    this.pressedAt = -1;
  }

  activate(model, program) {
    Object.assign(this, { model, program });
    const $ = (id) => this.document.getElementById(id);
    const held = new Holdings();
    this.held = held;
    const box = $('answers');
    this.box = box;
    this.buttons = held.insert(box, this.document.createElement('div'));
    this.buttons.className = 'answer-buttons';
    this.hint = held.insert(box, this.document.createElement('p'));
    this.hint.id = 'answers-hint';
    held.observe(model, {
      keyWait: () => this.keyWait(),
      keyRead: () => { this.endAsked = false; },
      pause: () => this.draw(),
      runEnds: () => this.draw(),
    });
    held.listen(box, 'click', (event) => this.onClick(event));
    // The answers leave the keys with the screen (and a phone's keyboard up).
    held.listen(box, 'mousedown', (event) => event.preventDefault());
    const { visualViewport } = this.window;
    if (visualViewport) held.listen(visualViewport, 'resize', () => this.keepInSight());
    held.listen(this.window, 'resize', () => this.keepInSight());
  }

  dispose() {
    this.held.dispose();
  }

  keyWait() {
    const asked = this.model.question;
    const fresh = asked !== this.asked;
    this.asked = asked;
    this.wait += 1;
    this.draw();
    if (fresh) this.keepInSight();
  }

  // The buttons for what the program waits for now.
  draw() {
    const { model } = this;
    const asking = model.waiting === 'key' ? model.question : null;
    const listing = model.listing;
    const { hint, keeping, buttons } = answersFor(asking, this.program.typedKey, {
      endAsked: this.endAsked, onScreen: Boolean(listing && listing.onScreen),
    });
    this.current = buttons;
    const drawn = JSON.stringify([hint, buttons.map((b) => b.label)]);
    // For the style sheet: the question's field, and whether the answers
    // offer anything but a touch screen's Enter.
    this.box.dataset.field = asking ? asking.field : '';
    this.box.dataset.offers = buttons.some((b) => !b.touch) ? 'all' : buttons.length ? 'touch' : '';
    if (drawn === this.drawn) return;
    this.drawn = drawn;
    this.redrawn = true;
    const focused = this.buttons.contains(this.document.activeElement);
    this.buttons.textContent = '';
    buttons.forEach((answer, i) => {
      const button = this.document.createElement('button');
      button.type = 'button';
      button.textContent = answer.label;
      button.dataset.answer = String(i);
      if (answer.apart) button.classList.add('apart');
      if (answer.touch) button.classList.add('touch-only');
      this.buttons.appendChild(button);
    });
    this.hint.textContent = hint;
    this.hint.hidden = !hint;
    this.hint.classList.toggle('keeping', Boolean(keeping));
    // A keyboard's person who pressed one keeps the focus among them.
    if (focused && this.buttons.firstChild) this.buttons.firstChild.focus();
  }

  onClick(event) {
    const button = event.target.closest('button[data-answer]');
    const answer = button && this.current[Number(button.dataset.answer)];
    if (!answer || (this.redrawn && event.timeStamp - this.tappedAt < SETTLE_MS)) return;
    this.tappedAt = event.timeStamp;
    this.redrawn = false;
    if (answer.action === 'find') {
      this.findName();
    } else if (answer.action) {
      this.endAsked = answer.action === 'askEnd';
      this.draw();
    } else if (this.model.running && this.model.waiting === 'key' && this.pressedAt !== this.wait) {
      this.pressedAt = this.wait;
      for (const key of answer.keys) this.program.press(key);
    }
  }

  // The search of what the listing has shown, in one move from the screen.
  findName() {
    const $ = (id) => this.document.getElementById(id);
    $('shown').scrollIntoView({ block: 'start' });
    $('search').focus({ preventScroll: true });
  }

  // While the screen takes the person's keys, the question and its answers
  // stand in the part of the window in sight (a phone's keyboard takes the
  // rest): the window scrolls as little as brings them there. With a
  // keyboard at hand the answers are a convenience, and the screen's first
  // row is never scrolled out of sight for them.
  keepInSight() {
    const { document, window } = this;
    if (document.activeElement !== document.getElementById('typing')) return;
    const view = window.visualViewport;
    const top = view ? view.offsetTop : 0;
    const bottom = top + (view ? view.height : window.innerHeight);
    const box = this.box.getBoundingClientRect();
    let by = box.bottom - bottom + 4;
    if (!window.matchMedia(NO_KEYBOARD).matches) {
      by = Math.min(by, document.getElementById('cells').getBoundingClientRect().top - top);
    }
    if (by > 0) window.scrollBy(0, by);
  }
}

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ANSWER_ROOM, AnswerButtons, SETTLE_MS, answersFor } from './answer_buttons.js';
import { BACKSPACE, ENTER, ESC, NEXT_PAGE } from './keys.js';
import { RunModel } from './run_model.js';

const CLEAR = new Array(ANSWER_ROOM).fill(BACKSPACE);
const typedKey = (c) => c;  // the program's key of a letter is its code here

test('each question with a fixed set of answers offers them, each as the keys a person types', () => {
  const q = (field, offered = []) => ({ field, offered });
  const shown = (answers) => answers.buttons.map((b) => [b.label, b.keys || b.action]);
  const cases = [
    // [what, question, options, buttons, hint]
    ['boys or girls', q('sex', ['Male', 'Female']), {},
     [['Male', [...CLEAR, 77, ENTER]], ['Female', [...CLEAR, 70, ENTER]]], ''],
    ['yes or no', q('thats_it', ['Yes', 'No']), {}, [['Yes', [...CLEAR, 89, ENTER]], ['No', [...CLEAR, 78, ENTER]]], ''],
    ['screen or printer', q('dest', ['Screen', 'Printer']), {},
     [['Screen', [...CLEAR, 83, ENTER]], ['Printer', [...CLEAR, 80, ENTER]]], ''],
    ['an initial is typed', q('firstinitial'), {}, [['Enter', [ENTER]]], ''],
    ['a last name is typed', q('lastname'), {}, [['Enter', [ENTER]]], ''],
    ['no middle name is a space', q('middleinitial'), {},
     [['No middle name', [...CLEAR, 32, ENTER]], ['Enter', [ENTER]]], ''],
    ['a page prompt', q('page'), {},
     [['Next page', [NEXT_PAGE]], ['Find a name\u2026', 'find'], ['End the listing\u2026', 'askEnd']],
     'Click or tap a combination on the screen to keep it in the shortlist.'],
    ['ending the listing asks once more', q('page'), { endAsked: true },
     [['Yes, end it', [ESC]], ['No, go on', 'goOn']], 'End the listing here, without the pages after this one?'],
    ['the end prompt of a screen listing', q('end'), {}, [['Continue', [ENTER]], ['Find a name\u2026', 'find']], ''],
    ['the end prompt of a listing on paper', q('end'), { onScreen: false }, [['Continue', [ENTER]]], ''],
    ['no question', null, {}, [], ''],
  ];
  for (const [what, question, options, buttons, hint] of cases) {
    const answers = answersFor(question, typedKey, options);
    assert.deepEqual(shown(answers), buttons, what);
    assert.equal(answers.hint, hint, what);
  }
  const page = answersFor(q('page'), typedKey).buttons;
  assert.deepEqual(page.map((b) => Boolean(b.apart)), [false, false, true], 'ending stands apart');
  assert.deepEqual(answersFor(q('lastname'), typedKey).buttons.map((b) => b.touch), [true], 'Enter on a touch screen');
});

// Just enough of a document for the buttons: elements with children, text,
// data, classes and listeners, and a click at a button.
function fakePage() {
  const elements = {};
  const document = {
    activeElement: null,
    createElement(tag) {
      const el = {
        tag, children: [], dataset: {}, listeners: {}, hidden: false, text: '', parent: null,
        classList: { names: new Set(), add(n) { this.names.add(n); }, toggle(n, on) { if (on) this.names.add(n); else this.names.delete(n); } },
        appendChild(child) { child.parent = el; el.children.push(child); return child; },
        remove() { if (el.parent) el.parent.children.splice(el.parent.children.indexOf(el), 1); },
        contains(other) { return other === el || el.children.some((c) => c.contains(other)); },
        addEventListener(type, f) { el.listeners[type] = f; },
        removeEventListener() {},
        closest(selector) { return selector.startsWith('button') && el.tag === 'button' ? el : null; },
        focus() { document.activeElement = el; },
        getBoundingClientRect: () => ({ top: 0, bottom: 100 }),
        get textContent() { return el.text + el.children.map((c) => c.textContent).join(''); },
        set textContent(text) { el.text = text; el.children = []; },
      };
      return el;
    },
    getElementById: (id) => elements[id],
  };
  elements.answers = document.createElement('div');
  const clock = { now: 1000 };  // the time of the events
  const window = { innerHeight: 800, scrollBy() {}, addEventListener() {}, removeEventListener() {} };
  const labels = () => elements.answers.children[0].children.map((b) => b.text);
  const tap = (label) => {
    const button = elements.answers.children[0].children.find((b) => b.text === label);
    elements.answers.listeners.click({ target: button, timeStamp: clock.now });
  };
  return { document, window, clock, labels, tap };
}

// The model at a question, with the keys the program was given.
function world() {
  const page = fakePage();
  const model = new RunModel();
  const pressed = [];
  const plugin = new AnswerButtons(page.document, page.window);
  plugin.activate(model, { press: (key) => pressed.push(key), typedKey });
  model.runBegins();
  const wait = () => {
    model.keyWait();
    page.clock.now += SETTLE_MS;  // a person takes a moment to answer
  };
  const read = () => model.keyRead(pressed.shift());
  return { ...page, model, pressed, wait, read };
}

test('a tap gives its answer once, and not the second tap of a double tap', () => {
  const { model, pressed, labels, tap, wait, read, clock } = world();
  model.questionAsked({ field: 'sex', offered: 'Male/Female' });
  wait();
  assert.deepEqual(labels(), ['Male', 'Female']);
  tap('Female');
  clock.now += SETTLE_MS;
  tap('Female');
  assert.deepEqual(pressed, [...CLEAR, 70, ENTER], 'one answer for one wait');
  while (pressed.length) read();
  // The next question's buttons come where the finger was: its second tap
  // is not taken; a tap after a moment is.
  model.screen = { ...model.screen, cursor: [40, 21] };
  model.questionAsked({ field: 'thats_it', offered: 'Yes/No' });
  model.keyWait();
  clock.now += SETTLE_MS - 1;
  tap('Yes');
  assert.deepEqual(pressed, [], 'too soon after the last tap, on buttons that changed');
  clock.now += 1;
  tap('No');
  assert.deepEqual(pressed, [...CLEAR, 78, ENTER]);
});

test('ending a listing at a page prompt asks once more; going on asks again next time', () => {
  const { model, pressed, labels, tap, wait, clock } = world();
  model.listingBegins({ first: 'J', middle: 'A', lastname: 'SMITH', sex: 'M', dest: 'S' });
  model.pageBegins(1);
  wait();
  assert.deepEqual(labels(), ['Next page', 'Find a name\u2026', 'End the listing\u2026']);
  tap('End the listing\u2026');
  assert.deepEqual(labels(), ['Yes, end it', 'No, go on']);
  assert.deepEqual(pressed, [], 'nothing pressed yet');
  clock.now += SETTLE_MS;
  tap('No, go on');
  assert.deepEqual(labels(), ['Next page', 'Find a name\u2026', 'End the listing\u2026']);
  clock.now += SETTLE_MS;
  tap('End the listing\u2026');
  clock.now += SETTLE_MS;
  tap('Yes, end it');
  assert.deepEqual(pressed, [ESC]);
  model.keyRead(ESC);
  model.listingEnded();
  model.pause(2000);
  assert.deepEqual(labels(), [], 'nothing to answer in a pause');
});

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { KEEP_HINT, PhoneView } from './phone_view.js';

// Just enough of a document for the view: elements with children, text,
// attributes and click listeners.
function fakeDocument() {
  const doc = {
    createElement(tag) {
      const element = {
        tag, children: [], attributes: {}, listeners: {}, className: '', hidden: false,
        scrollTop: 0, scrollHeight: 500, ownerDocument: doc,
        append(...parts) { for (const part of parts) this.children.push(part); },
        appendChild(child) { this.children.push(child); },
        setAttribute(name, value) { this.attributes[name] = value; },
        addEventListener(name, listener) { this.listeners[name] = listener; },
        querySelectorAll(selector) {
          const found = [];
          const walk = (e) => {
            for (const child of e.children || []) {
              if (typeof child === 'object') {
                if (`.${child.className}` === selector) found.push(child);
                walk(child);
              }
            }
          };
          walk(this);
          return found;
        },
        get textContent() {
          return this.children.map((c) => (typeof c === 'string' ? c : c.textContent)).join('');
        },
        set textContent(text) { this.children = text ? [text] : []; },
      };
      return element;
    },
  };
  return doc;
}

const blank = () => new Array(25).fill(' '.repeat(80));

test('the larger view: lines in words, the question with its answer, combinations to tap', () => {
  const box = fakeDocument().createElement('section');
  const tapped = [];
  const view = new PhoneView(box, (text) => tapped.push(text));
  const [lines, question] = box.children;

  const rows = blank();
  rows[0] = '\u2588\u2588 Congratulations!'.padEnd(80);
  rows[14] = "Enter your family's last name: smi".padEnd(80);
  view.show(rows, [35, 15], { question: { row: 15, column: 32 } });
  assert.deepEqual(lines.children.map((p) => p.textContent), ['Congratulations!']);
  assert.equal(question.textContent, "Enter your family's last name: smi");
  assert.equal(question.children[2].textContent, 'smi', 'the answer so far, apart');
  assert.equal(lines.scrollTop, 500, 'the newest lines in sight');

  const page = blank();
  page[0] = `${'Ann Bo SMITH'.padEnd(39)}Ann Cy SMITH`.padEnd(80);
  page[23] = 'Press ESC to exit or any key to continue...'.padEnd(80);
  const kept = new Set(['Ann Cy SMITH']);
  const show = () => view.show(page, [44, 24], { question: { row: 24, column: 44 },
                                                 combinations: ['Ann Bo SMITH', 'Ann Cy SMITH'],
                                                 isKept: (text) => kept.has(text) });
  show();
  const [hint, ...buttons] = lines.children;
  assert.equal(hint.textContent, KEEP_HINT, 'how to keep one, beside them');
  assert.deepEqual(buttons.map((b) => [b.textContent, b.attributes['aria-pressed']]),
                   [['Ann Bo SMITH', 'false'], ['Ann Cy SMITH', 'true']]);
  assert.equal(lines.scrollTop, 0, 'a page from its first combination');
  assert.equal(question.textContent, 'Press ESC to exit or any key to continue... ');
  buttons[0].listeners.click();
  assert.deepEqual(tapped, ['Ann Bo SMITH']);
  // Kept now: the same buttons say so, where they are.
  kept.add('Ann Bo SMITH');
  lines.scrollTop = 120;
  show();
  assert.equal(lines.children[1], buttons[0]);
  assert.equal(buttons[0].attributes['aria-pressed'], 'true');
  assert.equal(lines.scrollTop, 120);

  view.show(page, [44, 24], {});  // a pause: no question
  assert.ok(question.hidden);
});

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { PhoneView } from './phone_view.js';

// Just enough of a document for the view: elements with children, text,
// attributes and click listeners.
function fakeDocument() {
  const doc = {
    createElement(tag) {
      const element = {
        tag, children: [], attributes: {}, listeners: {}, className: '', hidden: false,
        classList: { add() {}, toggle() {} },
        contains: () => false,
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

test('the larger view: lines in words, the question with its answer', () => {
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
  page[23] = 'Press ESC to exit or any key to continue...'.padEnd(80);
  view.show(page, [44, 24], {});  // a pause: no question
  assert.ok(question.hidden);
});

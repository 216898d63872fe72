import assert from 'node:assert/strict';
import { test } from 'node:test';

import { parseShortlist, shortlistText } from './shortlist_file.js';
import { keepers, keptByTwo, mergeEntries, nameList, newItem, noteTexts } from './shortlist_people.js';
import { ShortlistStore } from './shortlist_store.js';

// A browser of one parent: its own storage, a clock, and the parent's name.
function parent(name) {
  const values = new Map();
  let now = 1000;
  const window = {
    localStorage: { getItem: (k) => values.get(k) ?? null, setItem: (k, v) => values.set(k, String(v)) },
    addEventListener() {},
    Date: { now: () => (now += 1000) },
  };
  const store = new ShortlistStore(window);
  store.setParent(name);
  const keep = (first) => store.toggle({ text: `${first} SMITH`, first, middle: '', lastname: 'SMITH' }, null);
  return {
    store, keep,
    // Each combination and the names of all who keep it, yours too.
    whoKeeps: () => Object.fromEntries(store.items.map((item) => [item.text,
      keepers(item).map((k) => k ?? name).sort().join('+')])),
    note: (first, text) => store.setNote(`${first} SMITH`, text),
    save: () => shortlistText(store.items, name),
    open: (file) => { const { added, both } = store.merge(parseShortlist(file).entries, name); return { added, both }; },
    // Each combination with who keeps it (you as "you") and its notes.
    seen: () => store.items.map((item) => [item.text.split(' ')[0],
      keepers(item).map((k) => k ?? 'you').join('+'),
      [...noteTexts(item.note).map((t) => `you: ${t}`),
       ...item.others.flatMap((o) => noteTexts(o.note).map((t) => `${o.name}: ${t}`))].join(' / ')]),
  };
}

test('two parents exchange files back and forth: both kept means two people, every time', () => {
  const anna = parent('Anna');
  const ben = parent('Ben');
  ['Aaron', 'Adam', 'Alexander'].forEach(anna.keep);
  ['Aaron', 'Alexander', 'Asher'].forEach(ben.keep);
  anna.note('Adam', 'after my grandad');
  // [who opens, whose file, counts told, what the one who opened it has then]
  const steps = [
    [ben, anna, { added: 1, both: 2 }, [['Aaron', 'you+Anna', ''], ['Alexander', 'you+Anna', ''], ['Asher', 'you', ''],
                                        ['Adam', 'Anna', 'Anna: after my grandad']]],
    [anna, ben, { added: 1, both: 2 }, [['Aaron', 'you+Ben', ''], ['Adam', 'you', 'you: after my grandad'],
                                        ['Alexander', 'you+Ben', ''], ['Asher', 'Ben', '']]],
    [ben, anna, { added: 0, both: 0 }, null],
    [anna, ben, { added: 0, both: 0 }, null],
  ];
  for (const [n, [opener, owner, counts, seen]] of steps.entries()) {
    assert.deepEqual(opener.open(owner.save()), counts, `exchange ${n + 1}`);
    if (seen) assert.deepEqual(opener.seen(), seen, `exchange ${n + 1}`);
  }
  assert.deepEqual(ben.whoKeeps(), anna.whoKeeps(), 'both see the same marks, each from their side');
  // Opened again, a file changes nothing; a later note of one's own stands
  // over an older copy of it that comes back in the other's file.
  const before = anna.save();
  anna.note('Adam', 'after both grandads');
  assert.deepEqual(ben.open(before), { added: 0, both: 0 });
  assert.deepEqual(ben.open(anna.save()), { added: 0, both: 0 });
  assert.deepEqual(anna.open(ben.save()), { added: 0, both: 0 });
  assert.equal(anna.seen()[1][2], 'you: after both grandads');
  assert.equal(ben.seen()[3][2], 'Anna: after both grandads');
});

test('a third file (Grandma\'s) and one from before names: every person\'s marks and notes stay', () => {
  const anna = parent('Anna');
  ['Adam', 'Aaron'].forEach(anna.keep);
  const dad = parent('Dad');
  dad.keep('Adam');
  dad.note('Adam', 'love it');
  const grandma = parent('Grandma');
  grandma.keep('Adam');
  grandma.note('Adam', 'too plain');
  grandma.keep('Abel');
  assert.deepEqual(anna.open(dad.save()), { added: 0, both: 1 });
  assert.deepEqual(anna.open(grandma.save()), { added: 1, both: 0 }, 'Adam was kept by two already');
  const old = 'Aaron SMITH\tfrom the old page\nAbel SMITH\n';
  assert.deepEqual(anna.open(old), { added: 0, both: 2 }, 'an old file is one unnamed person');
  assert.deepEqual(anna.seen(), [
    ['Adam', 'you+Dad+Grandma', 'Dad: love it / Grandma: too plain'],
    ['Aaron', 'you+', ': from the old page'],
    ['Abel', 'Grandma+', '']]);
  // In whatever order the files come, the same shortlist.
  const other = parent('Anna');
  ['Adam', 'Aaron'].forEach(other.keep);
  [old, grandma.save(), dad.save(), old].forEach(other.open);
  assert.deepEqual(other.whoKeeps(), anna.whoKeeps());
  assert.deepEqual(other.save().split('\n').sort(), anna.save().split('\n').sort(), 'the same file');
});

test('two files from before names: one unnamed person, whose every note stays', () => {
  const anna = parent('Anna');
  anna.keep('Adam');
  const dads = 'Adam SMITH\tlove it\n';
  const grandmas = 'Adam SMITH\ttoo plain\nAbel SMITH\n';
  assert.deepEqual(anna.open(dads), { added: 0, both: 1 });
  assert.deepEqual(anna.open(grandmas), { added: 1, both: 0 });
  assert.deepEqual(anna.seen(), [['Adam', 'you+', ': love it / : too plain'], ['Abel', '', '']]);
  const other = parent('Anna');
  other.keep('Adam');
  [grandmas, dads, grandmas].forEach(other.open);
  assert.deepEqual(other.seen(), anna.seen(), 'in any order, as often');
  // Saved and opened by another, the same notes, each once.
  const ben = parent('Ben');
  ben.open(anna.save());
  ben.open(anna.save());
  assert.equal(ben.seen()[0][2], ': love it / : too plain');
});

test('keepers and the words for them', () => {
  const item = { ...newItem('A SMITH'), mine: true, others: [{ name: 'Ben', kept: true }, { name: 'Cy', kept: false }] };
  assert.deepEqual(keepers(item), [null, 'Ben']);
  assert.ok(keptByTwo(item));
  assert.ok(!keptByTwo({ ...item, mine: false }));
  assert.deepEqual([nameList([]), nameList(['you']), nameList(['you', 'Ben']), nameList(['Ann', 'Ben', 'Cy'])],
                   ['', 'you', 'you and Ben', 'Ann, Ben and Cy']);
  // A note on a combination nobody here keeps adds nothing.
  const items = [];
  assert.deepEqual(mergeEntries(items, [{ text: 'B SMITH', kept: [], notes: [{ by: 'Ben', at: 5, text: 'x' }] }], 'Anna'),
                   { added: 0, both: 0 });
  assert.deepEqual(items, []);
});

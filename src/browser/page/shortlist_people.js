// Who kept each combination of the shortlist, and who wrote each note: the
// parent at this browser ("you", whose name is asked once) and the others
// whose files were opened here, each by the name their file gives (the
// unnamed person of a file from before names, ''). Merging is by person:
// a combination is kept by everyone who kept it in any copy, and each
// person's note is the one they wrote last, so that merging a file twice,
// or files in any order, gives the same shortlist.
//
// An item: { text, from, mine, note, noteAt, others: [{ name, kept, note,
// at }], and the names it was made of: first, middle, lastname, sex }.
// `mine` is whether you keep it, `note` your note, written at `noteAt`
// (milliseconds; 0 for a note from before times were kept).

export const NAME_FIELDS = ['first', 'middle', 'lastname', 'sex'];
export const LONGEST_NAME = 40;  // the longest person's name taken

// A person's name as the page keeps it: one line of no control characters,
// trimmed.
export const personName = (text) =>
  String(text).replace(/[\u0000-\u001f\u007f]+/g, ' ').trim().slice(0, LONGEST_NAME);

// You, where two copies of your own shortlist are merged (this tab's and
// another's): no person's name can be this.
export const SELF = '\u0000';

// A new item for `text`, kept by nobody yet.
export const newItem = (text, from = '') => ({ text, from, mine: false, note: '', noteAt: 0, others: [] });

// The people who keep `item`: you (null) first, then the others by name.
export function keepers(item) {
  return [...(item.mine ? [null] : []), ...item.others.filter((o) => o.kept).map((o) => o.name)];
}

// Whether two different people keep it.
export function keptByTwo(item) {
  let count = item.mine ? 1 : 0;
  for (const o of item.others) if (o.kept && ++count >= 2) return true;
  return false;
}

// The other person `name` of `item`, added when new.
function other(item, name) {
  let found = item.others.find((o) => o.name === name);
  if (!found) {
    found = { name, kept: false, note: '', at: 0 };
    item.others.push(found);
  }
  return found;
}

// The note that stands of a writer's `note`, written at `at`, and their
// `text`, written at `textAt`: the later; of two written at once (two old
// files' notes, both of the one unnamed person), both, each once, in order,
// so that the same notes give the same note whatever the order they come in.
// Texts of one note stand on lines of their own.
function standing(note, at, text, textAt) {
  if (textAt !== at) return textAt > at ? [text, textAt] : [note, at];
  const texts = new Set([...note.split('\n'), text].filter(Boolean));
  return [[...texts].sort().join('\n'), at];
}

// The texts of a note.
export const noteTexts = (note) => note.split('\n').filter(Boolean);

// Merges what `entry` ({ text, from, kept: [names], notes: [{ by, at, text }]
// }, a file's or another copy's) says of its combination into `item`, `me`
// being your name: kept by each of kept, each note the later one.
export function mergeEntry(item, entry, me) {
  if (!item.from && entry.from) item.from = entry.from;
  if (entry.first) {
    for (const field of NAME_FIELDS) if (!item[field] && entry[field]) item[field] = entry[field];
  }
  for (const name of entry.kept) {
    if (name === me) item.mine = true;
    else other(item, name).kept = true;
  }
  for (const { by, at, text } of entry.notes) {
    if (by === me) {
      [item.note, item.noteAt] = standing(item.note, item.noteAt, text, at);
    } else {
      const writer = other(item, by);
      [writer.note, writer.at] = standing(writer.note, writer.at, text, at);
    }
  }
}

// Merges `entries` into `items`, new combinations at the end; `known` maps
// each item's text to it and is kept so, so that a file is merged in time
// linear in its length. Gives the numbers added and newly kept by two.
export function mergeEntries(items, entries, me, known = new Map(items.map((i) => [i.text, i]))) {
  let added = 0;
  let both = 0;
  for (const entry of entries) {
    let item = known.get(entry.text);
    if (!item) {
      if (entry.kept.length === 0) continue;  // notes on a combination nobody keeps here
      item = newItem(entry.text, entry.from);
      items.push(item);
      known.set(entry.text, item);
      ++added;
    }
    const before = keptByTwo(item);
    mergeEntry(item, entry, me);
    if (!before && keptByTwo(item)) ++both;
  }
  return { added, both };
}

// What `item` says of itself as an entry, `me` your name: everyone who keeps
// it and every note that is not empty, each with its writer.
export function itemEntry(item, me) {
  const entry = { text: item.text, from: item.from, kept: [], notes: [] };
  for (const field of NAME_FIELDS) if (item[field]) entry[field] = item[field];
  if (item.mine) entry.kept.push(me);
  for (const text of noteTexts(item.note)) entry.notes.push({ by: me, at: item.noteAt, text });
  for (const o of item.others) {
    if (o.kept) entry.kept.push(o.name);
    for (const text of noteTexts(o.note)) entry.notes.push({ by: o.name, at: o.at, text });
  }
  return entry;
}

// How a person is named to you: "you", their name, or "someone" for the
// unnamed person of an old file.
export const calledToYou = (name) => (name === null ? 'you' : name || 'someone');

// "you and Ben", "Ann, Ben and Grandma".
export function nameList(names) {
  return names.length < 2 ? names.join('') : `${names.slice(0, -1).join(', ')} and ${names[names.length - 1]}`;
}

// Merges the items of another copy of your shortlist (another tab's) into
// `items`.
export function mergeCopies(items, theirs) {
  mergeEntries(items, theirs.map((item) => itemEntry(item, SELF)), SELF);
}

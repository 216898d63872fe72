// The shortlist as a text file, saved by one parent and opened by another:
// after its first line, each combination on a line of its own, and on the
// lines below it, each after a tab, where it comes from, who kept it and
// each note with its writer and when it was written:
//
//   Zobira shortlist 2
//   Joshua Andrew SMITH
//   <tab>from<tab>J A SMITH, boys
//   <tab>names<tab>Joshua<tab>Andrew<tab>SMITH<tab>M
//   <tab>kept by<tab>Anna
//   <tab>kept by<tab>Ben
//   <tab>note by<tab>Anna<tab>2027-01-05T10:00:00.000Z<tab>after my grandad
//
// A file from before names (no first line) is one combination a line, its
// note after a tab: all of it one unnamed person's.

import { NAME_FIELDS, itemEntry, personName } from './shortlist_people.js';

export const HEADER = 'Zobira shortlist 2';
export const LONGEST = 80;     // the longest combination taken from a file

// Notes stay on their line in a saved file.
export const oneLine = (text) => text.replace(/[\t\r\n]+/g, ' ');

// The file of `items`, `me` the name of the parent who saves it.
export function shortlistText(items, me) {
  const lines = [HEADER];
  for (const item of items) {
    const entry = itemEntry(item, me);
    lines.push(entry.text);
    if (entry.from) lines.push(`\tfrom\t${entry.from}`);
    if (entry.first) lines.push(`\tnames\t${NAME_FIELDS.map((field) => entry[field] || '').join('\t')}`);
    for (const name of entry.kept) lines.push(`\tkept by\t${name}`);
    for (const { by, at, text } of entry.notes) {
      lines.push(`\tnote by\t${by}\t${new Date(at).toISOString()}\t${oneLine(text)}`);
    }
  }
  return lines.map((line) => `${line}\n`).join('');
}

// The name a parent's saved file gets: "zobira-shortlist-Anna.txt".
export function savedName(me) {
  const name = me.normalize('NFC').replace(/[^\p{L}\p{N}]+/gu, '-').replace(/^-+|-+$/g, '').slice(0, 40);
  return name ? `zobira-shortlist-${name}.txt` : 'zobira-shortlist.txt';
}

const timeOf = (text) => {
  const at = Date.parse(text);
  return Number.isFinite(at) && at > 0 ? at : 0;
};

// Reads a shortlist file a part at a time (feed(lines), as many times as
// it takes): `entries` are its combinations, each { text, from, kept:
// [names], notes: [{ by, at, text }] } (and the names it was made of where
// the file gives them), `skipped` the lines that say nothing it knows.
export class ShortlistReader {
  constructor() {
    this.entries = [];
    this.skipped = 0;
    this.named = null;   // whether the file names its people; null before its first line
    this.current = null;
  }

  feed(lines) {
    for (const line of lines) this.line(line);
  }

  line(line) {
    if (!line.trim()) return;
    if (this.named === null) {
      this.named = line.trim() === HEADER;
      if (this.named) return;
    }
    if (!this.named) this.oldLine(line);
    else if (line.startsWith('\t')) this.field(line.slice(1).split('\t'));
    else this.current = this.combination(line.trim());
  }

  combination(text) {
    if (!text || text.length > LONGEST) {
      ++this.skipped;
      return null;
    }
    const entry = { text, from: '', kept: [], notes: [] };
    this.entries.push(entry);
    return entry;
  }

  field([kind, ...values]) {
    const entry = this.current;
    if (entry && kind === 'kept by' && values.length >= 1) {
      entry.kept.push(personName(values[0]));
    } else if (entry && kind === 'note by' && values.length >= 3) {
      const text = oneLine(values.slice(2).join(' ')).trim();
      entry.notes.push({ by: personName(values[0]), at: timeOf(values[1]), text });
    } else if (entry && kind === 'from') {
      entry.from = values.join(' ').trim().slice(0, LONGEST);
    } else if (entry && kind === 'names') {
      NAME_FIELDS.forEach((field, i) => { if (values[i]) entry[field] = values[i].trim().slice(0, LONGEST); });
    } else {
      ++this.skipped;
    }
  }

  // A line of a file from before names: the combination, then its note
  // after a tab (and after another, what that file held of the other
  // parent's, which is theirs to give).
  oldLine(line) {
    const tab = line.indexOf('\t');
    const entry = this.combination((tab < 0 ? line : line.slice(0, tab)).trim());
    if (!entry) return;
    entry.kept.push('');
    const note = tab < 0 ? '' : oneLine(line.slice(tab + 1).split('\t')[0]).trim();
    if (note) entry.notes.push({ by: '', at: 0, text: note });
  }
}

// A whole file read at once.
export function parseShortlist(fileText) {
  const reader = new ShortlistReader();
  reader.feed(fileText.split(/\r?\n/));
  return reader;
}

// What the page says after opening a file.
export function openedNote(fileName, { added, both }, skipped) {
  const left = skipped ? ` ${skipped} line${skipped > 1 ? 's were' : ' was'} not a combination.` : '';
  return `${fileName}: ${added} new, ${both} you both kept.${left}`;
}

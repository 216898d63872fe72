// What a listing has shown: every combination it wrote, in its order, with
// the page (or sheet) it stands on, as the listing told them. Searched by
// first name, middle name or both, as a person types them.
//
// A listing can hold millions of combinations, so the list keeps each one
// as two numbers (its first name and its middle name, every name once) and
// each page as the index of its first combination: some 8 bytes a
// combination. A search keeps the indexes of its matches the same way, and
// takes in only what was added since it last looked.

// A combination's column on the screen and on paper.
export const COLUMN = 39;

// The text of a combination as its column shows it: the first name, the
// middle name and the last name, cut where the column ends, without the
// spaces that fill it. The shortlist keeps combinations by this text.
export function columnText(first, middle, lastname) {
  return [...`${first} ${middle} ${lastname}`].slice(0, COLUMN).join('').replace(/ +$/, '');
}

// The words of a search, lower-cased; none for a search of blanks.
export function searchWords(query) {
  return query.trim().toLowerCase().split(/\s+/).filter((word) => word);
}

// The ways a first and a middle name can answer `words`: `either` begins
// one of them; or a first name begins with before[k] and its middle name
// with after[k] ("jam al" is James Alex).
function searchParts(words) {
  const before = [];
  const after = [];
  for (let k = 1; k < words.length; ++k) {
    before.push(words.slice(0, k).join(' '));
    after.push(words.slice(k).join(' '));
  }
  return { either: words.join(' '), before, after };
}

// Whether a combination ({ first, middle }) answers a search's words: one
// name (a word or more) begins its first name or its middle name, or its
// first name begins with the first words and its middle name with the rest.
// Letter case is ignored.
export function matches(item, words) {
  if (words.length === 0) return false;
  const first = item.first.toLowerCase();
  const middle = item.middle.toLowerCase();
  const { either, before, after } = searchParts(words);
  if (first.startsWith(either) || middle.startsWith(either)) return true;
  return before.some((part, k) => first.startsWith(part) && middle.startsWith(after[k]));
}

// A growing array of unsigned 32-bit numbers.
export class Numbers {
  constructor() {
    this.values = new Uint32Array(1024);
    this.length = 0;
  }

  push(value) {
    if (this.length === this.values.length) {
      const more = new Uint32Array(this.values.length * 2);
      more.set(this.values);
      this.values = more;
    }
    this.values[this.length++] = value;
  }
}

export class ShownList {
  // `answers` as for begin().
  constructor(answers = null) {
    this.begin(answers);
  }

  // A new listing for `answers` (null for none, else at least
  // { lastname }): the list starts empty.
  begin(answers) {
    this.answers = answers;
    this.names = [];           // every name once, as written
    this.lowered = [];         // the same, lower-cased
    this.ids = new Map();      // name -> its place in names
    this.firsts = new Numbers();
    this.middles = new Numbers();
    this.pageStarts = [0];     // [page]: the index of the page's first combination
  }

  get length() {
    return this.firsts.length;
  }

  // The last page with a combination on it, 0 before the first.
  get pages() {
    return this.pageStarts.length - 1;
  }

  nameId(name) {
    let id = this.ids.get(name);
    if (id === undefined) {
      id = this.names.length;
      this.ids.set(name, id);
      this.names.push(name);
      this.lowered.push(name.toLowerCase());
    }
    return id;
  }

  // A combination the listing wrote on `page` (1 for the first, never less
  // than the page of the one before); gives its index.
  add(first, middle, page) {
    while (this.pages < page) this.pageStarts.push(this.length);
    this.firsts.push(this.nameId(first));
    this.middles.push(this.nameId(middle));
    return this.length - 1;
  }

  // The page of combination `index`: the last page that begins at or
  // before it.
  pageOf(index) {
    let low = 1;
    let high = this.pages;
    while (low < high) {
      const mid = (low + high + 1) >> 1;
      if (this.pageStarts[mid] <= index) low = mid; else high = mid - 1;
    }
    return low;
  }

  // The indexes [start, end) of page `page`'s combinations.
  pageRange(page) {
    if (page < 1 || page > this.pages) return [0, 0];
    return [this.pageStarts[page], page < this.pages ? this.pageStarts[page + 1] : this.length];
  }

  // Combination `index` (from 0) as { first, middle, text, page, number },
  // `number` counting from 1 in the listing's order.
  item(index) {
    const first = this.names[this.firsts.values[index]];
    const middle = this.names[this.middles.values[index]];
    return {
      first,
      middle,
      text: columnText(first, middle, this.answers ? this.answers.lastname : ''),
      page: this.pageOf(index),
      number: index + 1,
    };
  }

  // The items of page `page`.
  onPage(page) {
    const [start, end] = this.pageRange(page);
    const out = [];
    for (let i = start; i < end; ++i) out.push(this.item(i));
    return out;
  }

  // The search for `query` over this list, as far as it has been shown
  // (search.update() takes in what is added later).
  search(query) {
    return new Search(this, query);
  }

  // The index of the first combination whose first and middle name are
  // `typed` (words in any case and spacing), or -1.
  named(typed) {
    const words = searchWords(typed);
    if (words.length === 0) return -1;
    const byLowered = new Map();
    this.lowered.forEach((name, id) => {
      const ids = byLowered.get(name) || [];
      ids.push(id);
      byLowered.set(name, ids);
    });
    // Each way to cut the words into a first name and a middle name (none
    // for a listing without middle names) that the list has.
    const ways = [];
    for (let k = 1; k <= words.length; ++k) {
      const firsts = byLowered.get(words.slice(0, k).join(' '));
      const middles = byLowered.get(words.slice(k).join(' '));
      if (firsts && middles) ways.push([new Set(firsts), new Set(middles)]);
    }
    if (ways.length === 0) return -1;
    for (let i = 0; i < this.length; ++i) {
      const f = this.firsts.values[i];
      const m = this.middles.values[i];
      if (ways.some(([firsts, middles]) => firsts.has(f) && middles.has(m))) return i;
    }
    return -1;
  }
}

// The combinations of a ShownList that answer a query, in the listing's
// order, as their indexes: count, at(k), and update() to look at those
// added since.
export class Search {
  constructor(list, query) {
    this.list = list;
    this.words = searchWords(query);
    this.parts = searchParts(this.words);
    // For each name (by its id), whether it begins with `either`, with
    // before[k], with after[k].
    this.any = [];
    this.starts = this.parts.before.map(() => []);
    this.ends = this.parts.after.map(() => []);
    this.matches = new Numbers();
    this.scanned = 0;
    this.update();
  }

  get count() {
    return this.matches.length;
  }

  // The index in the list of match `k` (from 0).
  at(k) {
    return this.matches.values[k];
  }

  // Takes in the combinations added to the list since the last look.
  update() {
    const { list, any, starts, ends } = this;
    if (this.words.length === 0) {
      this.scanned = list.length;
      return;
    }
    const { either, before, after } = this.parts;
    for (let id = any.length; id < list.lowered.length; ++id) {
      const name = list.lowered[id];
      any.push(name.startsWith(either));
      before.forEach((part, k) => starts[k].push(name.startsWith(part)));
      after.forEach((part, k) => ends[k].push(name.startsWith(part)));
    }
    const firsts = list.firsts.values;
    const middles = list.middles.values;
    const length = list.length;
    for (let i = this.scanned; i < length; ++i) {
      const f = firsts[i];
      const m = middles[i];
      let yes = any[f] || any[m];
      for (let k = 0; !yes && k < starts.length; ++k) yes = starts[k][f] && ends[k][m];
      if (yes) this.matches.push(i);
    }
    this.scanned = length;
  }
}

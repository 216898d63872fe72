// What a listing has shown: every combination it wrote, in its order, with
// the page (or sheet) it stands on, as the listing told them. Searched by
// first name, middle name or both, as a person types them.
//
// A printer listing can hold millions of combinations, so the list keeps
// each one as three numbers (its first name, its middle name, its page),
// every name once.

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
class Numbers {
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
  constructor() {
    this.begin(null);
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
    this.onPages = new Numbers();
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
    this.onPages.push(page);
    return this.length - 1;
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
      page: this.onPages.values[index],
      number: index + 1,
    };
  }

  // The items of page `page`.
  onPage(page) {
    const out = [];
    if (page < 1 || page > this.pages) return out;
    const end = page < this.pages ? this.pageStarts[page + 1] : this.length;
    for (let i = this.pageStarts[page]; i < end; ++i) out.push(this.item(i));
    return out;
  }

  // The items that answer `query`, in the listing's order, at most `limit`
  // of them, and how many answer in all: { items, count }.
  search(query, limit = Infinity) {
    const words = searchWords(query);
    const items = [];
    if (words.length === 0) return { items, count: 0 };
    const { either, before, after } = searchParts(words);
    const flags = (part) => this.lowered.map((name) => name.startsWith(part));
    const any = flags(either);
    const starts = before.map(flags);
    const ends = after.map(flags);
    let count = 0;
    for (let i = 0; i < this.length; ++i) {
      const f = this.firsts.values[i];
      const m = this.middles.values[i];
      let yes = any[f] || any[m];
      for (let k = 0; !yes && k < starts.length; ++k) yes = starts[k][f] && ends[k][m];
      if (!yes) continue;
      if (count++ < limit) items.push(this.item(i));
    }
    return { items, count };
  }
}

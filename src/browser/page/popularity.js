// The popularity table of Zobira's browser edition: for every name of the
// shipped lettered lists, in the sex of its list, the births of each year
// and its rank in the latest year (data/popularity.dat, whose format
// docs/design.md gives). The page carries the file gzipped and in base64 in
// the element #popularity-table; it is inflated and read the first time it
// is asked for, not before, so that it costs the page's start nothing.
//
// zobiraPopularity.load() gives a promise of the table:
//   { firstYear, lastYear, entries, find(name, sex) }
// each entry { name, sex ('M' or 'F'), rank (0: not given in the latest
// year), births (an Int32Array, one a year from firstYear) }; find() takes
// any letter case and gives null for a name the table does not hold.
// zobiraPopularity.parse(bytes) reads a table from the file's bytes.
'use strict';

window.zobiraPopularity = (function () {
  const MAGIC = 'ZOBIRA POPULARITY 1\n';
  const MOST_NAME_LETTERS = 18;

  // Reads the table from the bytes of its file; throws on damaged bytes.
  function parse(bytes) {
    let at = 0;
    const fail = (what) => { throw new Error(`popularity table: ${what} at byte ${at}`); };
    const byte = () => (at < bytes.length ? bytes[at++] : fail('cut short'));
    // An unsigned LEB128 number of at most 32 bits.
    const number = () => {
      let value = 0;
      for (let shift = 0; shift < 35; shift += 7) {
        const b = byte();
        value += (b & 0x7f) * 2 ** shift;
        if (b < 0x80) return value <= 0xffffffff ? value : fail('a number out of range');
      }
      return fail('a number out of range');
    };
    if ([...MAGIC].some((c, i) => bytes[i] !== c.charCodeAt(0))) fail('not a popularity table');
    at = MAGIC.length;
    const firstYear = number();
    const years = number();
    const count = number();
    if (years < 1 || years > 1000) fail('years out of range');
    const entries = [];
    const index = new Map();
    for (let e = 0; e < count; ++e) {
      const sex = String.fromCharCode(byte());
      if (sex !== 'M' && sex !== 'F') fail('a sex that is neither M nor F');
      const size = byte();
      if (size > MOST_NAME_LETTERS) fail('a name longer than 18 letters');
      let name = '';
      for (let i = 0; i < size; ++i) name += String.fromCharCode(byte());
      if (!/^[A-Za-z]+$/.test(name)) fail('a name that is not letters A to Z');
      const rank = number();
      const births = new Int32Array(years);
      let total = 0;
      for (let y = 0; y < years; ++y) {
        const n = number();
        total += n % 2 ? -(n + 1) / 2 : n / 2;  // the change from the year before
        if (total < 0 || total > 0x7fffffff) fail('births out of range');
        births[y] = total;
      }
      const key = `${sex}${name.toLowerCase()}`;
      if (index.has(key)) fail(`${name} (${sex}) a second time`);
      index.set(key, entries.length);
      entries.push({ name, sex, rank, births });
    }
    if (at !== bytes.length) fail('bytes after the last entry');
    return {
      firstYear,
      lastYear: firstYear + years - 1,
      entries,
      find(name, sex) {
        const i = index.get(`${sex}${String(name).toLowerCase()}`);
        return i === undefined ? null : entries[i];
      },
    };
  }

  // The table's file from the page: base64 text, then gzip.
  async function inflate() {
    const text = document.getElementById('popularity-table').textContent.trim();
    const packed = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  let table = null;  // the promise of the first load, kept for every later one
  return {
    parse,
    load() {
      if (!table) table = inflate().then(parse);
      return table;
    },
  };
})();

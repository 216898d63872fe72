// The popularity table: for every name of the shipped lettered lists, in
// the sex of its list, the births of each year and its rank in the latest
// year (data/popularity.dat; docs/design.md gives its format). The page
// carries the file gzipped and in base64 in its element #popularity-table;
// it is inflated and read the first time it is asked for, not before, so
// that it costs the page's start nothing.

const MAGIC = 'ZOBIRA POPULARITY 1\n';
const MOST_NAME_LETTERS = 18;
const MOST_YEARS = 1000;

// Reads a table from the bytes of its file (a Uint8Array); throws an Error
// that says what is wrong, and at which byte, for bytes that are no table.
// The table: { firstYear, lastYear, entries, find(name, sex) }, each entry
// { name, sex ('M' or 'F'), rank (in the latest year; 0 when the name was
// not given then), births (an Int32Array, one a year from firstYear) };
// find() takes any letter case and gives null for a name it does not hold.
export function parseTable(bytes) {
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
  if (firstYear < 1 || years < 1 || years > MOST_YEARS || firstYear + years - 1 > 9999) {
    fail('years out of range');
  }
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

// Gzipped bytes inflated, with the platform's own DecompressionStream.
export async function inflate(packed) {
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// Once the page is parsed and its first frame painted: the table stands at
// the end of the page, after the scripts, and inflating and reading it
// takes some 80 ms that the page's start does not wait for.
function afterFirstFrame(document, window) {
  return new Promise((resolve) => {
    const afterFrame = () => window.requestAnimationFrame(() => window.setTimeout(resolve, 0));
    if (document.readyState !== 'loading') afterFrame();
    else document.addEventListener('DOMContentLoaded', afterFrame, { once: true });
  });
}

// The table that `document` carries. load() gives a promise of it: the
// first call inflates and reads it after the first frame, every later call
// gives the same promise.
export function createPopularity(document, window) {
  const painted = afterFirstFrame(document, window);
  let table = null;
  return {
    load() {
      if (!table) {
        table = painted.then(() => {
          const text = document.getElementById('popularity-table').textContent.trim();
          return inflate(Uint8Array.from(atob(text), (c) => c.charCodeAt(0)));
        }).then(parseTable);
      }
      return table;
    },
  };
}

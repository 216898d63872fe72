// The popularity table: for every name of the shipped lettered lists, in
// the sex of its list, the births of each year and its rank in the latest
// year (data/popularity.dat; docs/design.md gives its format). The page
// carries the file gzipped and in base64 in its element #popularity-table.
// The first time the table is asked for, once the page's first frame is
// painted, the browser inflates it, the page puts it in the program's file
// system and the program reads it (src/names/popularity.*, the one reader of
// the format); then the page asks the program for each name it shows.

import { bytesOfBase64 } from './base64.js';

export const TABLE_FOLDER = '/popularity';
export const TABLE_FILE = 'popularity.dat';

// Gzipped bytes inflated, with the platform's own DecompressionStream.
export async function inflate(packed) {
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The table the program has read, as the page asks it through `program`
// (its exports, as runs.js's exportsOf gives them): { firstYear, lastYear,
// find(name, sex) }, find() taking any letter case and giving { name, sex,
// rank, births } (births an Int32Array, one a year from firstYear; rank 0
// when the name was not given in the last year), or null for a name the
// table does not hold.
export function tableOf(program) {
  const { call } = program;
  const firstYear = call('zobira_popularity_first_year');
  const lastYear = call('zobira_popularity_last_year');
  const found = new Map();
  function entry(number, sex) {
    return {
      name: program.text(call('zobira_popularity_name', number)),
      sex,
      rank: call('zobira_popularity_rank', number),
      births: program.int32s(call('zobira_popularity_births', number), lastYear - firstYear + 1),
    };
  }
  function find(name, sex) {
    const key = `${sex}${String(name).toLowerCase()}`;
    if (!found.has(key)) {
      const number = call('zobira_popularity_find', String(name), sex.charCodeAt(0));
      found.set(key, number < 0 ? null : entry(number, sex));
    }
    return found.get(key);
  }
  return { firstYear, lastYear, find };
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

// Hands the table's bytes to the program, which reads them; the program's
// table, or an Error that says what is wrong with them.
export function readTable(program, bytes) {
  const { fs } = program;
  if (!fs.analyzePath(TABLE_FOLDER).exists) fs.mkdir(TABLE_FOLDER);
  fs.writeFile(`${TABLE_FOLDER}/${TABLE_FILE}`, bytes);
  const error = program.text(program.call('zobira_popularity_read', TABLE_FOLDER));
  fs.unlink(`${TABLE_FOLDER}/${TABLE_FILE}`);
  if (error) throw new Error(error);
  return tableOf(program);
}

// The table that `document` carries, read by `program`. load()
// gives a promise of it: the first call inflates it and has it read after
// the first frame, every later call gives the same promise.
export function createPopularity(document, window, program) {
  const painted = afterFirstFrame(document, window);
  let table = null;
  return {
    load() {
      if (!table) {
        table = painted
          .then(() => inflate(bytesOfBase64(document.getElementById('popularity-table').textContent)))
          .then((bytes) => readTable(program, bytes));
      }
      return table;
    },
  };
}

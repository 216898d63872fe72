// Name lists of the person's own, taken from files for the runs that follow.
// The program reads its lists from a folder of its file system: the shipped
// ones, or a folder of their own that holds the shipped lists with the
// person's replacing those of the same names.

export const SHIPPED_LISTS = '/lists';
export const OWN_LISTS = '/own';
const LIST_NAME = /^([a-z-])name-([mf])\.dat$/i;

// The name the program looks for a list file under ("Jname-m.dat",
// "-name-f.dat"), or null when `fileName` names no list.
export function listFileName(fileName) {
  const match = LIST_NAME.exec(fileName);
  return match ? `${match[1].toUpperCase()}name-${match[2].toLowerCase()}.dat` : null;
}

// What the page tells after taking files: the lists it uses and the files
// it does not.
export function listsNote(used, unused) {
  const notes = [];
  if (used.length) notes.push(`Your lists for the next run: ${used.join(', ')}.`);
  if (unused.length) {
    notes.push(`Not used (a list is named like Jname-m.dat or -name-f.dat): ${unused.join(', ')}.`);
  }
  return notes.join(' ');
}

// The lists' controls of `document`, on the program's file system `fs`
// (mkdir, readdir, readFile, writeFile, unlink, rmdir). folder() is the
// folder the next run reads.
export function createOwnLists(document, fs) {
  const $ = (id) => document.getElementById(id);
  let folder = SHIPPED_LISTS;
  const entries = (dir) => fs.readdir(dir).filter((name) => name !== '.' && name !== '..');

  // The person's files replace the shipped lists of the same names, in a
  // folder of their own for the runs that follow.
  async function use(files) {
    const used = [];
    const unused = [];
    if (folder !== OWN_LISTS) {
      fs.mkdir(OWN_LISTS);
      for (const name of entries(SHIPPED_LISTS)) {
        fs.writeFile(`${OWN_LISTS}/${name}`, fs.readFile(`${SHIPPED_LISTS}/${name}`));
      }
      folder = OWN_LISTS;
    }
    for (const file of files) {
      const name = listFileName(file.name);
      if (!name) { unused.push(file.name); continue; }
      for (const old of entries(OWN_LISTS)) {
        if (old.toLowerCase() === name.toLowerCase()) fs.unlink(`${OWN_LISTS}/${old}`);
      }
      fs.writeFile(`${OWN_LISTS}/${name}`, new Uint8Array(await file.arrayBuffer()));
      used.push(name);
    }
    $('lists-note').textContent = listsNote(used, unused);
    $('shipped-lists').hidden = folder !== OWN_LISTS;
  }

  function useShipped() {
    for (const name of entries(OWN_LISTS)) fs.unlink(`${OWN_LISTS}/${name}`);
    fs.rmdir(OWN_LISTS);
    folder = SHIPPED_LISTS;
    $('lists-note').textContent = 'The next run uses the shipped lists.';
    $('shipped-lists').hidden = true;
  }

  $('own-lists-button').addEventListener('click', () => $('own-lists').click());
  $('own-lists').addEventListener('change', (event) => use([...event.target.files]));
  $('shipped-lists').addEventListener('click', useShipped);
  return { folder: () => folder, use, useShipped };
}

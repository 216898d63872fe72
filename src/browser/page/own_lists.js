// Name lists of the person's own, taken from files for the runs that follow,
// a plug-in.
// The program reads its lists from a folder of its file system: the shipped
// ones, or a folder of their own that holds the shipped lists with the
// person's replacing those of the same names.

import { Holdings } from './plugin.js';
import { SHIPPED_LISTS } from './run_model.js';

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

// The lists' controls of `document`, on the program's file system; the
// folder the next run reads is the model's (next.lists), set by the
// program's useLists().
export class OwnLists {
  constructor(document) {
    this.document = document;
  }

  activate(model, program) {
    const $ = (id) => this.document.getElementById(id);
    Object.assign(this, { model, program, fs: program.fs });
    const held = new Holdings();
    this.held = held;
    held.listen($('own-lists-button'), 'click', () => $('own-lists').click());
    held.listen($('own-lists'), 'change', (event) => this.use([...event.target.files]));
    held.listen($('shipped-lists'), 'click', () => this.useShipped());
  }

  dispose() {
    this.held.dispose();
  }

  entries(dir) {
    return this.fs.readdir(dir).filter((name) => name !== '.' && name !== '..');
  }

  // The person's files replace the shipped lists of the same names, in a
  // folder of their own for the runs that follow.
  async use(files) {
    const { fs } = this;
    const used = [];
    const unused = [];
    if (this.model.next.lists !== OWN_LISTS) {
      fs.mkdir(OWN_LISTS);
      for (const name of this.entries(SHIPPED_LISTS)) {
        fs.writeFile(`${OWN_LISTS}/${name}`, fs.readFile(`${SHIPPED_LISTS}/${name}`));
      }
    }
    for (const file of files) {
      const name = listFileName(file.name);
      if (!name) { unused.push(file.name); continue; }
      for (const old of this.entries(OWN_LISTS)) {
        if (old.toLowerCase() === name.toLowerCase()) fs.unlink(`${OWN_LISTS}/${old}`);
      }
      fs.writeFile(`${OWN_LISTS}/${name}`, new Uint8Array(await file.arrayBuffer()));
      used.push(name);
    }
    this.document.getElementById('lists-note').textContent = listsNote(used, unused);
    this.document.getElementById('shipped-lists').hidden = false;
    this.program.useLists(OWN_LISTS);
  }

  useShipped() {
    for (const name of this.entries(OWN_LISTS)) this.fs.unlink(`${OWN_LISTS}/${name}`);
    this.fs.rmdir(OWN_LISTS);
    this.document.getElementById('lists-note').textContent = 'The next run uses the shipped lists.';
    this.document.getElementById('shipped-lists').hidden = true;
    this.program.useLists(SHIPPED_LISTS);
  }
}

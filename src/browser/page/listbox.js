// A list of combinations as one Tab stop: a WAI-ARIA listbox whose options
// take the focus in turn (a roving tabindex), moved by the arrow keys, Home,
// End, Page Up and Page Down, each chosen by Space, Enter or a click. Its
// options are what kept means on the page: aria-selected is "kept".
//
// A virtual listbox draws only the options in view (and the one with the
// focus) from what `source` gives for each index, however many there are:
// the list is its own scroller, every option one row of the height its
// style sheet gives as --row, and the rest of the list room its ::before
// takes (--count rows). A listbox that is not virtual draws every option.

// The option a key moves the focus to, from `active` in a list of `count`
// with `pageRows` in view; null when the key is not one that moves it.
export function moveKey(key, active, count, pageRows) {
  const last = count - 1;
  switch (key) {
    case 'ArrowDown': return Math.min(active + 1, last);
    case 'ArrowUp': return Math.max(active - 1, 0);
    case 'Home': return 0;
    case 'End': return last;
    case 'PageDown': return Math.min(active + Math.max(1, pageRows - 1), last);
    case 'PageUp': return Math.max(active - Math.max(1, pageRows - 1), 0);
    default: return null;
  }
}

// The rows [first, end) to draw of `count` rows of `rowHeight` pixels in a
// view of `height` pixels scrolled to `top`, with `spare` rows beyond it on
// either side.
export function rowsInView(top, height, rowHeight, count, spare = 4) {
  if (count === 0 || rowHeight <= 0) return [0, 0];
  const first = Math.max(0, Math.floor(top / rowHeight) - spare);
  const end = Math.min(count, Math.ceil((top + height) / rowHeight) + spare);
  return [Math.min(first, end), end];
}

// The scroll position that brings row `index` into a view of `height`
// pixels scrolled to `top`, moving it as little as it can.
export function scrollFor(index, top, height, rowHeight) {
  const above = index * rowHeight;
  if (above < top) return above;
  if (above + rowHeight > top + height) return Math.max(0, above + rowHeight - height);
  return top;
}

// Rows drawn in a view whose height is not known yet.
const FIRST_ROWS = 24;

export class Listbox {
  // `element` is the list's element (a virtual one scrolls); `source`:
  //   count()      how many options there are
  //   option(i)    { text, note, label, selected, marked } of option i (0-based):
  //                its text, a note shown after it ('page 3'), the name a
  //                screen reader says when not its text, kept, marked
  // `choose(i, key, target)` is told Space, Enter (key ' ' or 'Enter') or a
  // click (key null, `target` the node clicked) on option i; `escape()`,
  // when given, the Escape key.
  constructor(element, { source, choose, escape = null, virtual = false, label = '' }) {
    Object.assign(this, { element, source, choose, escape, virtual });
    this.document = element.ownerDocument;
    this.drawn = new Map();   // index -> its option node
    this.active = 0;          // the option that takes the focus
    this.top = 0;
    this.height = 0;
    this.rowHeight = 0;
    element.setAttribute('role', 'listbox');
    element.setAttribute('aria-multiselectable', 'true');
    if (label) element.setAttribute('aria-label', label);
    element.classList.add(virtual ? 'virtual-list' : 'listbox');
    const listeners = [
      ['keydown', (event) => this.onKey(event)],
      ['click', (event) => this.onClick(event)],
      ['focusin', (event) => {
        const index = this.indexOf(event.target);
        if (index !== null) this.active = index;
      }],
    ];
    if (virtual) {
      // The view's height as it is when it scrolls (the observer below
      // tells it before the next frame otherwise).
      listeners.push(['scroll', () => {
        this.top = element.scrollTop;
        this.height = element.clientHeight;
        this.draw();
      }]);
      const { ResizeObserver } = this.document.defaultView;
      if (ResizeObserver) {
        this.watch = new ResizeObserver(([entry]) => {
          this.height = entry.contentRect.height;
          this.draw();
        });
        this.watch.observe(element);
      }
    }
    for (const [type, listener] of listeners) element.addEventListener(type, listener);
    this.listeners = listeners;
  }

  dispose() {
    for (const [type, listener] of this.listeners) this.element.removeEventListener(type, listener);
    if (this.watch) this.watch.disconnect();
    this.clear();
  }

  clear() {
    for (const node of this.drawn.values()) node.remove();
    this.drawn.clear();
  }

  // Another list in the same place: the first option active, from the top.
  reset() {
    this.active = 0;
    this.clear();
    if (this.virtual) {
      this.top = 0;
      this.element.scrollTop = 0;
    }
    this.refresh();
  }

  // The count or what options say changed: what is in view drawn again.
  refresh() {
    const count = this.source.count();
    if (this.active >= count) this.active = Math.max(0, count - 1);
    if (this.virtual) this.element.style.setProperty('--count', count);
    this.draw();
  }

  // How many rows the view holds.
  pageRows() {
    return this.rowHeight ? Math.max(1, Math.floor(this.height / this.rowHeight)) : FIRST_ROWS;
  }

  // Which options to draw: those in view, and the active one.
  wanted(count) {
    if (!this.virtual) return [0, count];
    if (!this.rowHeight) {
      this.rowHeight = parseFloat(this.document.defaultView.getComputedStyle(this.element)
        .getPropertyValue('--row')) || 32;
      if (!this.height) this.height = this.element.clientHeight || FIRST_ROWS * this.rowHeight;
    }
    return rowsInView(this.top, this.height, this.rowHeight, count);
  }

  draw() {
    const count = this.source.count();
    const [first, end] = this.wanted(count);
    const keep = (i) => (i >= first && i < end) || (i === this.active && i < count);
    for (const [index, node] of this.drawn) {
      if (!keep(index)) {
        node.remove();
        this.drawn.delete(index);
      }
    }
    const indexes = [];
    if (this.active < count && this.active < first) indexes.push(this.active);
    for (let i = first; i < end; ++i) indexes.push(i);
    if (this.active < count && this.active >= end) indexes.push(this.active);
    // In the list's order, for a screen reader that reads on through them.
    let before = null;
    for (let k = indexes.length - 1; k >= 0; --k) {
      const i = indexes[k];
      let node = this.drawn.get(i);
      if (!node) {
        node = this.document.createElement('li');
        node.setAttribute('role', 'option');
        node.dataset.index = i;
        this.drawn.set(i, node);
        if (this.virtual) node.style.top = `${i * this.rowHeight}px`;
      }
      this.fill(node, i, count);
      if (node.nextSibling !== before || !node.parentNode) this.element.insertBefore(node, before);
      before = node;
    }
  }

  // What option `i` says, written where it differs from what it said.
  fill(node, i, count) {
    const option = this.source.option(i);
    const set = (name, value) => { if (node.getAttribute(name) !== value) node.setAttribute(name, value); };
    set('tabindex', i === this.active ? '0' : '-1');
    set('aria-selected', String(Boolean(option.selected)));
    set('aria-setsize', String(count));
    set('aria-posinset', String(i + 1));
    node.classList.toggle('marked', Boolean(option.marked));
    const label = option.label || (option.note ? `${option.text}, ${option.note}` : '');
    if (label) set('aria-label', label); else if (node.hasAttribute('aria-label')) node.removeAttribute('aria-label');
    if (node.dataset.text === option.text && (node.dataset.note || '') === (option.note || '')) return;
    node.dataset.text = option.text;
    node.textContent = option.text;
    if (option.note) {
      node.dataset.note = option.note;
      const note = this.document.createElement('span');
      note.className = 'note';
      note.setAttribute('aria-hidden', 'true');
      note.textContent = option.note;
      // A space between, for what reads the text (the layout leaves it out):
      // the option's name holds its visible words.
      node.append(' ', note);
    } else {
      delete node.dataset.note;
    }
  }

  indexOf(target) {
    const node = target && target.closest ? target.closest('[role="option"]') : null;
    return node && this.element.contains(node) ? Number(node.dataset.index) : null;
  }

  // Option `index` active, scrolled into view and, when the list has the
  // focus (or `focus` says so), focused.
  show(index, focus = this.element.contains(this.document.activeElement)) {
    const count = this.source.count();
    if (count === 0) return;
    this.active = Math.max(0, Math.min(index, count - 1));
    if (this.virtual && this.rowHeight) {
      const top = scrollFor(this.active, this.top, this.height, this.rowHeight);
      if (top !== this.top) {
        this.top = top;
        this.element.scrollTop = top;
      }
    }
    this.draw();
    for (const [i, node] of this.drawn) node.setAttribute('tabindex', i === this.active ? '0' : '-1');
    const node = this.drawn.get(this.active);
    if (focus && node) node.focus({ preventScroll: this.virtual });
  }

  onKey(event) {
    const index = this.indexOf(event.target);
    if (index === null || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.key === ' ' || event.key === 'Enter') {
      event.preventDefault();
      this.choose(index, event.key, event.target);
      return;
    }
    if (event.key === 'Escape' && this.escape) {
      event.preventDefault();
      this.escape();
      return;
    }
    const to = moveKey(event.key, index, this.source.count(), this.pageRows());
    if (to === null) return;
    event.preventDefault();
    this.show(to, true);
  }

  onClick(event) {
    const index = this.indexOf(event.target);
    if (index === null) return;
    this.active = index;
    this.choose(index, null, event.target);
  }
}

// The name card: a dialog about one name of a kept combination, opened from
// the shortlist. It shows the name's births per year over the whole table
// (boys and girls where the table has it for both), its peak year, its
// births and rank in the latest year, how it went over the last ten years,
// the combination's initials with the last name and whether they spell a
// word, and a button that says the whole name with a voice of this device
// (never one that sends the name away to be spoken).
// It is modal (modal.js): no key reaches the program while it is open. Esc,
// Close or a tap beside it closes it, and the focus goes back where it was.
import { birthsChart } from './chart.js';
import { holdModal } from './modal.js';
import { Holdings } from './plugin.js';
import {
  asWritten, count, createWordCheck, initialsOf, peakOf, rankText, trendOf, trendText,
} from './name_facts.js';

export const SEXES = [
  { sex: 'M', label: 'Boys', colour: '#6cb6ff' },
  { sex: 'F', label: 'Girls', colour: '#ff8fc0' },
];

// The card's facts about `name` from `table` ({ firstYear, lastYear,
// find(name, sex) }): [{ sex, label, colour, births, rank, peak, trend }]
// for each sex the table holds it in, the combination's sex first.
export function factsOf(table, name, firstSex = 'M') {
  const sexes = firstSex === 'F' ? [SEXES[1], SEXES[0]] : SEXES;
  const facts = [];
  for (const { sex, label, colour } of sexes) {
    const entry = table.find(name, sex);
    if (!entry) continue;
    facts.push({ sex, label, colour, births: entry.births, rank: entry.rank,
                 peak: peakOf(entry.births, table.firstYear), trend: trendOf(entry.births, table.firstYear) });
  }
  return facts;
}

// The whole name as it is said: first, middle, last.
export const spokenName = (c) => [c.first, c.middle, asWritten(c.lastname)].filter(Boolean).join(' ');

// What the card says of a combination ({ first, middle, lastname }):
// its initials, and the word they spell when `words` has it.
export function initialsText(combination, words) {
  const initials = initialsOf(combination.first, combination.middle, combination.lastname);
  const shown = [...initials].join('.\u2009') + '.';
  const word = words.spells(initials);
  const whole = spokenName(combination);
  return word ? `${whole}: the initials ${shown} spell the word \u201c${word}\u201d.`
    : `${whole}: the initials ${shown}`;
}

// The voice that says a name: one of `voices` (the browser's) that speaks
// on this device, not through a service elsewhere, in American English
// where there is one, else in English, else any; null when none is local.
export function localVoice(voices) {
  const local = voices.filter((voice) => voice.localService);
  const speaks = (prefix) => local.find((voice) => (voice.lang || '').replace('_', '-').startsWith(prefix));
  return speaks('en-US') || speaks('en') || local[0] || null;
}

function make(document, tag, attributes = {}, text = '') {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text) node.textContent = text;
  return node;
}

// The card, a plug-in: a modal dialog in `document`, made as it is
// activated. `wordsText()` gives the two- and three-letter words, asked
// when the first card opens (the page carries them after the program).
// open(name, combination, sex, from) shows the card for one name of
// `combination` ({ first, middle, lastname }), `sex` the combination's, and
// gives the focus back to `from` (or what had it) as it closes.
export class NameCard {
  constructor(document, window, wordsText) {
    Object.assign(this, { document, window });
    this.wordsText = wordsText;
    this.words = null;
    this.shown = null;  // { name, combination, facts, table, marked }
    this.opener = null;
    this.open = this.open.bind(this);
  }

  activate(model, program) {
    this.loadTable = program.popularity;
    const { document, window } = this;
    const held = new Holdings();
    this.held = held;
    const dialog = held.insert(document.body, this.build());
    holdModal(dialog, document, held);
    const speech = window.speechSynthesis;
    if (speech) held.listen(speech, 'voiceschanged', () => this.showVoice());
    held.listen(this.parts.say, 'click', () => this.sayName());
    held.listen(this.parts.close, 'click', () => dialog.close());
    held.listen(dialog, 'close', () => {
      if (speech) speech.cancel();
      if (this.opener && this.opener.isConnected) this.opener.focus();
      this.opener = null;
    });
    held.listen(window, 'resize', () => { if (dialog.open) this.drawChart(); });
  }

  dispose() {
    if (this.dialog.open) this.dialog.close();
    this.held.dispose();
  }

  build() {
    const { document } = this;
    const dialog = make(document, 'dialog', { id: 'name-card', 'aria-labelledby': 'card-name' });
    this.parts = {
      heading: make(document, 'h2', { id: 'card-name' }),
      chart: make(document, 'div', { id: 'card-chart' }),
      year: make(document, 'p', { id: 'card-year', 'aria-live': 'polite' }),
      figures: make(document, 'div', { id: 'card-figures' }),
      initials: make(document, 'p', { id: 'card-initials' }),
      say: make(document, 'button', { type: 'button', id: 'card-say' }, 'Say it'),
      sayNote: make(document, 'span', { id: 'card-say-note' }),
      close: make(document, 'button', { type: 'button', id: 'card-close' }, 'Close'),
    };
    const { heading, chart, year, figures, initials, say, sayNote, close } = this.parts;
    // The card's body scrolls where the window is low; its buttons stay in
    // sight below it.
    const body = make(document, 'div', { class: 'card-body' });
    body.append(heading, chart, year, figures, initials);
    const buttons = make(document, 'p', { class: 'card-buttons' });
    buttons.append(say, sayNote, close);
    dialog.append(body, buttons);
    this.dialog = dialog;
    return dialog;
  }

  voice() {
    const speech = this.window.speechSynthesis;
    return speech && this.window.SpeechSynthesisUtterance ? localVoice(speech.getVoices()) : null;
  }

  showVoice() {
    const voice = this.voice();
    this.parts.say.disabled = !voice;
    this.parts.sayNote.textContent = voice ? ''
      : 'This browser has no voice on this device to say it (a name is never sent away to be said).';
  }

  sayName() {
    const voice = this.voice();
    if (!this.shown || !voice) return;
    const speech = this.window.speechSynthesis;
    speech.cancel();
    const utterance = new this.window.SpeechSynthesisUtterance(spokenName(this.shown.combination));
    utterance.voice = voice;
    utterance.lang = voice.lang || 'en-US';
    speech.speak(utterance);
  }

  showYear() {
    const { facts, table, marked } = this.shown;
    const parts = facts.map((f) => `${count(f.births[marked - table.firstYear])} ${f.label.toLowerCase()}`);
    const ranked = (f) => `${f.rank > 0 ? `#${f.rank}` : 'unranked'} among ${f.label.toLowerCase()}`;
    const rank = marked === table.lastYear ? ` (${facts.map(ranked).join(', ')})` : '';
    this.parts.year.textContent = `${marked}: ${parts.join(', ')} born${rank}.`;
  }

  drawChart() {
    const { document, shown } = this;
    const { facts, table, marked, name } = shown;
    const { chart } = this.parts;
    chart.textContent = '';
    if (!facts.length) return;
    const width = Math.max(240, Math.min(640, chart.clientWidth || 320));
    const title = `Babies named ${name} per year, ${table.firstYear} to ${table.lastYear}`;
    const { svg, frame } = birthsChart(document, facts, table.firstYear,
                                       { width, height: Math.round(Math.min(260, width * 0.62)), marked, title });
    svg.setAttribute('tabindex', '0');
    svg.setAttribute('aria-label', `${title}; arrow keys pick a year`);
    const pick = (y) => {
      shown.marked = Math.max(table.firstYear, Math.min(table.lastYear, y));
      this.drawChart();
      this.showYear();
      chart.querySelector('svg').focus();
    };
    svg.addEventListener('click', (event) => {
      const box = svg.getBoundingClientRect();
      pick(frame.yearAt((event.clientX - box.left) * (width / box.width)));
    });
    svg.addEventListener('keydown', (event) => {
      const step = { ArrowLeft: -1, ArrowRight: 1, PageDown: -10, PageUp: 10 }[event.key];
      if (event.key === 'Home') pick(table.firstYear);
      else if (event.key === 'End') pick(table.lastYear);
      else if (step) pick(shown.marked + step);
      else return;
      event.preventDefault();
    });
    chart.appendChild(svg);
    chart.appendChild(this.legend(facts));
  }

  legend(facts) {
    const { document } = this;
    const legend = make(document, 'p', { class: 'legend' });
    legend.appendChild(make(document, 'span', {}, 'Babies a year:'));
    for (const f of facts) {
      const key = make(document, 'span', { class: 'legend-key' });
      key.style.background = f.colour;
      legend.append(key, make(document, 'span', {}, f.label));
    }
    // The arrow keys only where there is a keyboard to have them (zobira.css).
    const hint = legend.appendChild(make(document, 'span', { class: 'hint' }, 'Tap the chart for a year'));
    hint.append(make(document, 'span', { class: 'with-keys' }, ', or pick one with the arrow keys'), '.');
    return legend;
  }

  showFigures() {
    const { document } = this;
    const { facts, table, name } = this.shown;
    const { figures } = this.parts;
    figures.textContent = '';
    if (!facts.length) {
      figures.appendChild(make(document, 'p', {}, `${name} is not in the table of births.`));
      return;
    }
    for (const f of facts) {
      const list = make(document, 'dl', { 'data-sex': f.sex });
      const add = (term, value, key) => {
        list.append(make(document, 'dt', {}, term), make(document, 'dd', { 'data-fact': key }, value));
      };
      const last = f.births[f.births.length - 1];
      add(`${f.label}, ${table.lastYear}`, `${count(last)} births, ${rankText(f.rank, table.lastYear)}`, 'latest');
      add('Peak year', f.peak ? `${f.peak.year} (${count(f.peak.births)} births)` : 'none', 'peak');
      add('Last ten years', trendText(f.trend), 'trend');
      figures.appendChild(list);
    }
  }

  async open(name, combination, sex, from) {
    this.opener = from || this.document.activeElement;
    const table = await this.loadTable();
    const facts = factsOf(table, name, sex);
    this.shown = { name, combination, facts, table, marked: table.lastYear };
    this.parts.heading.textContent = name;
    this.words = this.words || createWordCheck(this.wordsText());
    this.parts.initials.textContent = initialsText(combination, this.words);
    if (!this.dialog.open) this.dialog.showModal();
    this.drawChart();
    if (facts.length) this.showYear(); else this.parts.year.textContent = '';
    this.showFigures();
    this.showVoice();
    this.parts.close.focus();
  }
}

// The glyphs the screen draws as shapes rather than as text: code page
// 437's lines, blocks and shades, painted on the screen's canvas so that
// they meet their neighbours at every zoom; the text layer keeps them as
// text, transparent, for copying.

// Each line glyph: its arms up, right, down and
// left, 1 for a single line and 2 for a double one.
export const LINES = {};
('│1010┤1011╡1012╢2021╖0021╕0012╣2022║2020╗0022╝2002╜2001╛1002┐0011' +
 '└1100┴1101┬0111├1110─0101┼1111╞1210╟2120╚2200╔0220╩2202╦0222╠2220' +
 '═0202╬2222╧1202╨2101╤0212╥0121╙2100╘1200╒0210╓0120╫2121╪1212┘1001┌0110')
  .match(/.\d{4}/gu)
  .forEach((entry) => { LINES[entry[0]] = [...entry.slice(1)].map(Number); });
export const BLOCKS = {
  '█': [0, 0, 1, 1], '▄': [0, 0.5, 1, 0.5], '▌': [0, 0, 0.5, 1],
  '▐': [0.5, 0, 0.5, 1], '▀': [0, 0, 1, 0.5],
};
export const SHADES = { '░': 0.25, '▒': 0.5, '▓': 0.75 };
export const drawnAsShape = (ch) => ch in LINES || ch in BLOCKS || ch in SHADES;

// Paints glyph `ch` into the cell at `left`, `top` (`w` by `h` device
// pixels) of the canvas context `g`, in its fill colour.
export function shape(g, ch, left, top, w, h) {
  if (ch in BLOCKS) {
    const [x, y, bw, bh] = BLOCKS[ch];
    g.fillRect(left + Math.round(x * w), top + Math.round(y * h),
               Math.round(bw * w), Math.round(bh * h));
  } else if (ch in SHADES) {
    g.globalAlpha = SHADES[ch];
    g.fillRect(left, top, w, h);
    g.globalAlpha = 1;
  } else {
    lines(g, LINES[ch], left, top, w, h);
  }
}

// The arms of a line glyph from the cell's centre to its edges; a double
// line is two thin lines a line's width apart.
function lines(g, [up, right, down, left], x0, y0, w, h) {
  const t = Math.max(1, Math.round(w / 8));       // the width of a line
  const cx = x0 + Math.floor((w - t) / 2);
  const cy = y0 + Math.floor((h - t) / 2);
  const across = (kind, from, to, y) => {
    if (kind === 1) g.fillRect(from, y, to - from, t);
    if (kind === 2) { g.fillRect(from, y - t, to - from, t); g.fillRect(from, y + t, to - from, t); }
  };
  const along = (kind, from, to, x) => {
    if (kind === 1) g.fillRect(x, from, t, to - from);
    if (kind === 2) { g.fillRect(x - t, from, t, to - from); g.fillRect(x + t, from, t, to - from); }
  };
  // Single arms start and end at the centre line's edges, so corners
  // close; double ones reach over both lines of the other direction.
  const near = (kind) => (kind === 2 ? t : 0);
  along(up, y0, cy + t + near(Math.max(left, right)), cx);
  along(down, cy - near(Math.max(left, right)), y0 + h, cx);
  across(left, x0, cx + t + near(Math.max(up, down)), cy);
  across(right, cx - near(Math.max(up, down)), x0 + w, cy);
}

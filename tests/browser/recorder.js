// Runs in the page before its own scripts: keeps every screen the page draws
// (the browser tests in Chromium and in Firefox share it).
window.__frames = [];
window.__snapshot = () => {
  const rows = [...document.querySelectorAll('#rows .row')];
  const cursor = document.getElementById('cursor');
  const canvas = document.getElementById('cells');
  if (rows.length !== 25 || !cursor || !cursor.dataset.x) return null;
  if (rows.some((row) => row.children.length === 0)) return null;  // nothing shown yet
  const frame = {
    rows: rows.map((row) => row.textContent),
    attrs: rows.map((row) => [...row.children].map(
        (run) => run.dataset.attr.repeat([...run.textContent].length)).join('')),
    colours: rows.map((row) => [...row.children].map((run) => [
        [...run.textContent].length, run.classList.contains('shape'),
        getComputedStyle(run).color])),
    cursor: [Number(cursor.dataset.x), Number(cursor.dataset.y)],
  };
  const w = canvas.width / 80, h = canvas.height / 25;
  const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const cellColour = (x, y, centre) => {
    const px = Math.floor(x * w + (centre ? w / 2 : 1));
    const py = Math.floor(y * h + (centre ? h / 2 : 1));
    const i = (py * canvas.width + px) * 4;
    return [pixels[i], pixels[i + 1], pixels[i + 2]];
  };
  frame.paint = [];
  for (let y = 0; y < 25; ++y) {
    const glyphs = [...frame.rows[y]];
    for (let x = 0; x < 80; ++x) frame.paint.push(cellColour(x, y, glyphs[x] === '\u2588'));
  }
  return frame;
};
window.__record = () => {
  const frame = window.__snapshot();
  if (!frame) return;
  const last = window.__frames[window.__frames.length - 1];
  const same = last && JSON.stringify([last.rows, last.attrs, last.cursor]) ===
      JSON.stringify([frame.rows, frame.attrs, frame.cursor]);
  frame.time = performance.now();  // on the page's clock, virtual in the tests
  if (!same) window.__frames.push(frame);
};
new MutationObserver(() => window.__record()).observe(document, {
  subtree: true, childList: true, characterData: true, attributes: true,
  attributeFilter: ['data-x', 'data-y', 'data-attr'],
});

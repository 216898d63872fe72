// A dialog of the page that is modal for every way in: shown with
// showModal(), which makes the rest of the page inert, and besides that,
// while it is open, no key reaches anything outside it (the program least
// of all), Tab and Shift+Tab go round its controls, the focus cannot leave
// it, and Esc, its own Close or a tap on the backdrop around it closes it.

// What can take the focus in `dialog`, in the order Tab takes it.
export function focusables(dialog) {
  const candidates = dialog.querySelectorAll('button, [href], input, select, textarea, [tabindex]');
  return [...candidates].filter((e) => !e.disabled && e.tabIndex >= 0 && e.getClientRects().length > 0);
}

// Where Tab (Shift+Tab when `back`) takes the focus from `from` among
// `order`: round from the last to the first and from the first to the last,
// in from outside; null where the browser's own Tab stays among them.
export function nextFocus(order, from, back) {
  if (order.length === 0) return null;
  const at = order.indexOf(from);
  const last = order.length - 1;
  if (at < 0) return back ? order[last] : order[0];
  if (!back && at === last) return order[0];
  if (back && at === 0) return order[last];
  return null;
}

// Whether a point of the window is outside `box` (a DOMRect): on the
// backdrop, where the dialog is the event's target.
export const outside = (box, x, y) => x < box.left || x > box.right || y < box.top || y > box.bottom;

// Holds `dialog` modal in `document` for as long as `held` (a Holdings)
// lasts.
export function holdModal(dialog, document, held) {
  const tab = (event) => event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey;
  const goRound = (event) => {
    const to = nextFocus(focusables(dialog), document.activeElement, event.shiftKey);
    if (to) {
      event.preventDefault();
      to.focus();
    }
  };
  // A key outside the dialog (on the page's body, where the focus falls
  // when it leaves the dialog) goes nowhere: Tab brings the focus back, Esc
  // closes the dialog.
  held.listen(document.defaultView, 'keydown', (event) => {
    if (!dialog.open || dialog.contains(event.target)) return;
    event.preventDefault();
    event.stopPropagation();
    if (tab(event)) goRound(event);
    if (event.key === 'Escape') dialog.close();
  }, true);
  // A key inside it is the dialog's alone.
  held.listen(dialog, 'keydown', (event) => {
    if (tab(event)) goRound(event);
    event.stopPropagation();
  });
  held.listen(document, 'focusin', (event) => {
    if (dialog.open && !dialog.contains(event.target)) (focusables(dialog)[0] || dialog).focus();
  });
  held.listen(dialog, 'click', (event) => {
    if (event.target === dialog && outside(dialog.getBoundingClientRect(), event.clientX, event.clientY)) {
      dialog.close();
    }
  });
}

// The names and numbers that the page and the program (src/browser/*.cc,
// *.h) share, here and nowhere else in the page. The build compares each
// with the program's own (check_interface.mjs) and fails where they differ.

// The page's calls that the program makes (Module.page.NAME in
// browser_terminal.cc); its waits, readKey and sleep, are promises.
export const PAGE_CALLS = [
  'show', 'readKey', 'sleep', 'bell', 'questionAsked', 'printPiece', 'printJob', 'printJobTooLarge',
  'listingBegins', 'pageBegins', 'combinationWritten', 'screenScrolled', 'listingComplete',
  'listingEnded', 'sheetName', 'sheetCombination',
];

// The screen's size in cells (kColumns, kRows of console/screen.h).
export const COLUMNS = 80;
export const ROWS = 25;

// A combination's column on the screen and on paper (kColumnWidth of
// phases/listing.cc).
export const COLUMN = 39;

// The modifier bits of a key press, as the program takes them
// (PageModifier of key_events.h).
export const MODIFIER_BITS = { shift: 1, ctrl: 2, alt: 4, meta: 8, altGraph: 16 };

// The program's answers to a key press besides a key: the browser's own,
// and taken but no key (web_main.cc).
export const FOR_BROWSER = -1;
export const NO_KEY = -2;

// Bytes of the program's buffer for a key press's value, and as many for
// its code (kKeyTextBytes of web_main.cc).
export const KEY_TEXT = 64;

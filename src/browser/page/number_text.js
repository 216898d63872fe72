// Numbers as the page writes them for a person.

// A whole number with its thousands apart, "15,755": as toLocaleString('en')
// writes it, without the 15 ms its first call takes to set up the locale,
// which the page's start would pay.
export const grouped = (n) => String(n).replace(/\B(?=(\d{3})+$)/g, ',');

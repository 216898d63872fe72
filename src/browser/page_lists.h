// The lists the page's runs and measures read, and a listing's measure as
// the page takes it: shared by the page's program (web_main.cc) and the
// tool that measures the page's worked example when the page is built
// (example_extent.cc).
#ifndef ZOBIRA_BROWSER_PAGE_LISTS_H_
#define ZOBIRA_BROWSER_PAGE_LISTS_H_

#include <string>

#include "browser/browser_system.h"
#include "names/narrowing.h"
#include "phases/choice.h"

namespace zobira {

// The browser's files, each lettered list cut to its first `top` names (0
// for whole lists).
class PageLists {
 public:
  explicit PageLists(int top) : narrowing_(cut_to(top)), system_(files_, narrowing_, facts_) {}
  System& system() { return system_; }

 private:
  static Narrowing cut_to(int top) {
    Narrowing narrowing;
    narrowing.top = top < 0 ? 0 : top;
    return narrowing;
  }

  BrowserSystem files_;
  const Narrowing narrowing_;
  const NameFacts facts_;
  NarrowedSystem system_;
};

// How long the listing of `answers` with the lists of `lists`, each cut to
// its first `top` names, will be, as the listing itself counts it: JSON,
// {"combinations": N, "screens": N, "sheets": N, "print_bytes": N,
// "page_keeps": N, "missing": [file, ...], "unread": [file, ...]},
// print_bytes the size of its print job's document (counted up to
// page_keeps, the most the page keeps of one: a larger one is only known to
// be larger).
std::string listing_measure_json(const choice& answers, const char* lists, int top);

}  // namespace zobira

#endif  // ZOBIRA_BROWSER_PAGE_LISTS_H_

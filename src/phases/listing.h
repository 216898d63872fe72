// Every first-name and middle-name combination, to the screen page by page
// or to the printer.
#ifndef ZOBIRA_PHASES_LISTING_H_
#define ZOBIRA_PHASES_LISTING_H_

#include <string>
#include <vector>

#include "console/console.h"
#include "console/printer.h"
#include "console/system.h"
#include "phases/choice.h"

namespace zobira {

// What went wrong with the name lists: the file names of those that could
// not be opened, and of those whose reading failed, with why.
struct ListFaults {
  struct Unread {
    std::string file;
    std::string why;
  };
  std::vector<std::string> missing;
  std::vector<Unread> unread;
  bool empty() const { return missing.empty() && unread.empty(); }
};

// Lists the combinations for `answers` to the destination it names, with
// the name lists looked for in `directory` of `system` and each cut to its
// first `top` entries (0 for whole lists: the lists are in order of
// popularity, so these are the most popular names); returns at the end of
// the lists, after ESC at a page prompt or once the printer has lost the
// job, with what went wrong with the lists (nothing when they were read
// whole).
ListFaults listing(Console& console, Printer& printer, System& system, const choice& answers,
                   const char* directory, int top = 0);

}  // namespace zobira

#endif  // ZOBIRA_PHASES_LISTING_H_

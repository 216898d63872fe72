// Every first-name and middle-name combination, to the screen page by page
// or to the printer.
#ifndef ZOBIRA_PHASES_LISTING_H_
#define ZOBIRA_PHASES_LISTING_H_

#include <string>
#include <string_view>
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

// A combination as the listing writes it. The names are zero-ended, in code
// page 437 as the lists and the answers hold them; `shown` is the text of
// its column without the spaces that fill it, cut where the column ends.
// It starts at `column` of `row` (1-based) of page `page` (1 for the first),
// and its column is `width` cells wide. On the screen the row and column
// are the screen's; on paper, the line of the sheet and its column.
struct WrittenCombination {
  const char* first;
  const char* middle;
  const char* lastname;
  std::string_view shown;
  int page;
  int row;
  int column;
  int width;
};

// Follows a listing as it writes: each page it begins, each combination it
// writes on it, and each time the screen's text moves up a row under it.
// Each defaults to doing nothing.
class ListingObserver {
 public:
  virtual ~ListingObserver() = default;
  // Page `page` begins: the first one after the hand-over, each next one
  // after a page turn on the screen or a form feed on paper.
  virtual void page_begins(int /*page*/) {}
  virtual void combination_written(const WrittenCombination& /*combination*/) {}
  // The screen's text moved up one row (a line end on its last row): what
  // was written on this page stands a row higher, and row 1's is gone.
  virtual void screen_scrolled() {}
  // The listing has written all it will: the end prompt follows (and, on
  // paper, the last page end). Not told when ESC ends the listing.
  virtual void listing_complete() {}
};

// Lists the combinations for `answers` to the destination it names, with
// the name lists looked for in `directory` of `system`; returns at the end of
// the lists, after ESC at a page prompt or once the printer has lost the
// job, with what went wrong with the lists (nothing when they were read
// whole). Tells `observer` (if any) of every page and combination it writes.
ListFaults listing(Console& console, Printer& printer, System& system, const choice& answers,
                   const char* directory, ListingObserver* observer = nullptr);

}  // namespace zobira

#endif  // ZOBIRA_PHASES_LISTING_H_

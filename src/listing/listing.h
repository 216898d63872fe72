// Every first-name and middle-name combination, to the screen page by page
// or to the printer.
#ifndef ZOBIRA_LISTING_LISTING_H_
#define ZOBIRA_LISTING_LISTING_H_

#include "choice.h"
#include "console/console.h"
#include "console/printer.h"

namespace zobira {

// Lists the combinations for `answers` to the destination it names, with
// the name lists looked for in `directory`; returns at the end of the lists
// or after ESC at a page prompt.
void listing(Console& console, Printer& printer, const choice& answers, const char* directory);

}  // namespace zobira

#endif  // ZOBIRA_LISTING_LISTING_H_

// Every first-name and middle-name combination, to the screen page by page
// or to the printer.
#ifndef ZOBIRA_PHASES_LISTING_H_
#define ZOBIRA_PHASES_LISTING_H_

#include <string>
#include <vector>

#include "console/console.h"
#include "console/printer.h"
#include "phases/choice.h"

namespace zobira {

// Lists the combinations for `answers` to the destination it names, with
// the name lists looked for in `directory` and each cut to its first `top`
// entries (0 for whole lists: the lists are in order of popularity, so these
// are the most popular names); returns at the end of the lists or after ESC
// at a page prompt, with the file names of the lists that could not be
// opened (none when both were).
std::vector<std::string> listing(Console& console, Printer& printer, const choice& answers,
                                 const char* directory, int top = 0);

}  // namespace zobira

#endif  // ZOBIRA_PHASES_LISTING_H_

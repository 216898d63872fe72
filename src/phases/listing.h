// Every first-name and middle-name combination, to the screen page by page
// or to the printer.
#ifndef ZOBIRA_PHASES_LISTING_H_
#define ZOBIRA_PHASES_LISTING_H_

#include <string>
#include <vector>

#include "console/console.h"
#include "console/printer.h"
#include "phases/choice.h"
#include "phases/name_list.h"

namespace zobira {

// Lists the combinations for `answers` to the destination it names, with
// the name lists looked for in `directory`; returns at the end of the lists
// or after ESC at a page prompt, with the file names of the lists that could
// not be opened (none when both were). The lists read with `read` (see
// ReadFile).
std::vector<std::string> listing(Console& console, Printer& printer, const choice& answers,
                                 const char* directory, const ReadFile& read = {});

}  // namespace zobira

#endif  // ZOBIRA_PHASES_LISTING_H_

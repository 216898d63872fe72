// The run sequence: the five phases, once each, in order.
#ifndef ZOBIRA_RUN_H_
#define ZOBIRA_RUN_H_

#include "console/console.h"
#include "console/printer.h"
#include "session.h"

namespace zobira {

// Runs the whole program on `console` and `printer`, with the name lists
// looked for in `lists_directory`. Ends with status 0, or 1 with a line
// naming the lists and the folder when a name list could not be opened.
Outcome run(Console& console, Printer& printer, const char* lists_directory = ".");

}  // namespace zobira

#endif  // ZOBIRA_RUN_H_

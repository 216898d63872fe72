// The run sequence: the five phases, once each, in order.
#ifndef ZOBIRA_RUN_H_
#define ZOBIRA_RUN_H_

#include "console/console.h"
#include "console/printer.h"

namespace zobira {

// Runs the whole program on `console` and `printer`, with the name lists
// looked for in `lists_directory`; returns the exit status, 0.
int run(Console& console, Printer& printer, const char* lists_directory = ".");

}  // namespace zobira

#endif  // ZOBIRA_RUN_H_

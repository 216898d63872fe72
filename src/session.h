// A whole session on the real terminal and a CUPS print queue, the way the
// program runs: it checks that it has a terminal, takes it over, runs
// `body`, gives the terminal back on every way out and only then reports
// what went wrong with the printer.
#ifndef ZOBIRA_SESSION_H_
#define ZOBIRA_SESSION_H_

#include <functional>

#include "console/console.h"
#include "console/printer.h"

namespace zobira {

using SessionBody = std::function<int(Console&, Printer&)>;

// Returns the exit status: what `body` returned; 128 + the signal when a
// signal ended the session; 1 when the terminal was missing or went away,
// when the print job failed, or when `body` failed with an exception.
int run_session(const SessionBody& body);

}  // namespace zobira

#endif  // ZOBIRA_SESSION_H_

// A whole session on the real terminal and a CUPS print queue, the way the
// program runs: it checks that it has a terminal, takes it over, runs
// `body`, gives the terminal back on every way out and only then reports
// what went wrong.
#ifndef ZOBIRA_PROGRAM_SESSION_H_
#define ZOBIRA_PROGRAM_SESSION_H_

#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/printer.h"
#include "phases/name_list.h"
#include "phases/run.h"

namespace zobira {

// The body reads the name lists with the ReadFile it is given: the
// session's own waits.
using SessionBody = std::function<Outcome(Console&, Printer&, const ReadFile&)>;

// Returns the exit status: what `body` returned; 128 + the signal when a
// signal ended the session; 1 when the terminal was missing or went away,
// when the print job failed, or when `body` failed with an exception (told
// as "out of memory" for std::bad_alloc). Memory that runs out outside
// `body` throws std::bad_alloc once the terminal is back.
int run_session(const SessionBody& body);

// Writes "zobira: `what`" and a line end to standard error, with every
// control character in `what` replaced.
void complain(std::string_view what);

}  // namespace zobira

#endif  // ZOBIRA_PROGRAM_SESSION_H_

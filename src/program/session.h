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
#include "console/system.h"
#include "phases/run.h"
#include "printing/cups_printer.h"

namespace zobira {

using SessionBody = std::function<Outcome(Console&, Printer&, System&)>;

// Returns the exit status: what `body` returned; 128 + the signal when a
// signal ended the session; 1 when the terminal was missing or went away,
// when the print job failed, or when `body` failed with an exception (told
// as "out of memory" for std::bad_alloc). Memory that runs out outside
// `body` throws std::bad_alloc once the terminal is back.
int run_session(const SessionBody& body);

// A session but for its terminal, which the caller has set up behind
// `console`: runs `body`, calls `give_back` once it is over, tells what went
// wrong through `tell`, one line each, and returns the exit status as
// run_session does. Unless an ending signal cut the session short, it then
// waits for the print server's answer to the job.
int play_session(const SessionBody& body, Console& console, CupsPrinter& printer, System& system,
                 const std::function<void()>& give_back,
                 const std::function<void(std::string_view)>& tell);

// Writes "zobira: `what`" and a line end to standard error, with every
// control character in `what` replaced.
void complain(std::string_view what);

// Writes `text` to standard output. Where it cannot be written whole (a
// full disk, a closed output), says so and why on standard error and
// returns false: the caller's exit status is then 1, as cat's is.
bool write_output(std::string_view text);

}  // namespace zobira

#endif  // ZOBIRA_PROGRAM_SESSION_H_

// The two questions this program asks a CUPS print server, through CUPS's
// client library: whether the destination that lp would use can take a
// job, and to print one. Both find the destination the way lp does: LPDEST,
// then PRINTER, then the user's lpoptions, then the server's default, on
// the server that CUPS_SERVER or the client configuration names. Both may
// wait on the server for as long as it takes: call them where a wait holds
// nothing up (see cups_printer.h).
#ifndef ZOBIRA_CONSOLE_CUPS_CLIENT_H_
#define ZOBIRA_CONSOLE_CUPS_CLIENT_H_

#include <string>

namespace zobira {

// What stands in the way of printing on the destination: `problem` is one
// short line a person can read (the printer's name and the server's words
// in it are not yet made printable), empty when nothing does. A paused
// destination has a problem but still takes the job into its queue.
struct DestinationCheck {
  bool takes_job = true;
  std::string problem;
};
DestinationCheck check_destination();

// Prints the UTF-8 text document read from descriptor `document` (from its
// start) as one job titled `title`, on a page layout that fits 80 columns
// to A4 and Letter. Returns what went wrong, empty when the server took the
// job; a job that the server refused midway is cancelled.
std::string print_document_file(int document, const std::string& title);

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_CUPS_CLIENT_H_

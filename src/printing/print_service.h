// What the printer asks of a print server: whether the destination that lp
// would use can take a job, and to print one. Both may wait on the server
// for as long as it takes, so the printer asks them in helper processes
// (see cups_printer.h); CupsClient (cups_client.h) is the real server.
#ifndef ZOBIRA_PRINTING_PRINT_SERVICE_H_
#define ZOBIRA_PRINTING_PRINT_SERVICE_H_

#include <chrono>
#include <string>
#include <vector>

#include "console/system.h"
#include "printing/sheet_count.h"

namespace zobira {

// What stands in the way of printing on the destination: `problem` is one
// short line a person can read (the printer's name and the server's words
// in it are not yet made printable), empty when nothing does. A paused
// destination has a problem but still takes the job into its queue.
//
// Of a destination that takes the job, what the job will be: `before` what
// the printer cannot do as asked and what the person's settings cannot hold
// (see job_options.h), a line each; `printer` its name, `paper` its paper
// as a person says it, and `model` how to count its sheets.
struct DestinationCheck {
  bool takes_job = true;
  std::string problem;
  std::vector<std::string> before;
  std::string printer;
  std::string paper;
  SheetModel model;
};

// How a job went: `failure` says what went wrong, empty when the server
// took the job; `notice` what was chosen for the paper that the person did
// not ask for, empty when nothing was.
struct PrintResult {
  std::string failure;
  std::string notice;
};

class PrintService {
 public:
  virtual ~PrintService() = default;

  virtual DestinationCheck check_destination() const = 0;
  // Prints the UTF-8 text document read from `document` (from its start)
  // as one job titled `title`, trying for up to `patience` while the print
  // server cannot take it.
  virtual PrintResult print(SequentialFile& document, const std::string& title,
                            std::chrono::seconds patience) const = 0;
};

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_PRINT_SERVICE_H_

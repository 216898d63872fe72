// What the printer asks of a print server: whether the destination that lp
// would use can take a job, to print one as it is written, and what became
// of it. All may wait on the server for as long as it takes, so the printer
// asks them in helper processes (see cups_printer.h); CupsClient
// (cups_client.h) is the real server.
#ifndef ZOBIRA_PRINTING_PRINT_SERVICE_H_
#define ZOBIRA_PRINTING_PRINT_SERVICE_H_

#include <chrono>
#include <cstddef>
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
  bool paused = false;  // takes the job into a queue that does not print for now
};

// The print job's document as the listing writes it, taken as it comes.
class JobStream {
 public:
  virtual ~JobStream() = default;

  // Waits until the first bytes have come, or the end; whether any came.
  virtual bool wait_for_start() = 0;
  // Reads at most `limit` bytes, waiting until some have come; none at the
  // end. An error when the document could not be kept: nothing more comes.
  virtual SequentialFile::Read read(char* bytes, size_t limit) = 0;
  // Once read() has given nothing: whether the document is whole. One that
  // is not (the listing was cut short) must not print.
  virtual bool complete() = 0;
  // Whether the document will never be whole (it could not be kept, or the
  // listing was cut short): whoever waits on the server for it may stop.
  virtual bool abandoned() const = 0;
};

// A job the print server has: its printer's name and address, and its
// number there; 0 while there is none.
struct ServerJob {
  std::string printer;
  std::string printer_uri;
  int id = 0;
};

// How a print went: `failure` says what went wrong, empty when the server
// took the whole job (or there was nothing to print, `job.id` 0); `notice`
// what was chosen for the paper that the person did not ask for, empty when
// nothing was.
struct PrintResult {
  std::string failure;
  std::string notice;
  ServerJob job;
};

// What became of a job the server took: printed, or `failure` with the
// server's words (stopped, held and how to release it, aborted, cancelled,
// not ended in time).
struct JobEnd {
  bool printed = false;
  std::string failure;
};

class PrintService {
 public:
  virtual ~PrintService() = default;

  virtual DestinationCheck check_destination() const = 0;
  // Prints the UTF-8 text document of `document` as one job titled
  // `title`, sent as it comes once its first bytes have: the job is made
  // with its options then, and cancelled if the document ends unwhole.
  // While the print server cannot take a job nothing of which has gone
  // yet, tries again for up to `patience`.
  virtual PrintResult print(JobStream& document, const std::string& title,
                            std::chrono::seconds patience) const = 0;
  // Follows `job` until it has ended, for up to `patience`.
  virtual JobEnd follow(const ServerJob& job, std::chrono::seconds patience) const = 0;
};

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_PRINT_SERVICE_H_

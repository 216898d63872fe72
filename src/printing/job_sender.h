// The job's sender: the work of the detached helper that the printer
// starts once the destination takes the job (see cups_printer.h). It takes
// the listing's print document as its input while the listing writes it
// (through a JobSpool), gives it to the print server as one job, follows
// the job until it has ended, and notes a job that was not printed in the
// printing log and the system log, where it can be read after the program
// has gone. It checks at its start that it can write them.
//
// What it tells its caller, a line each, in this order:
//   L  where a failure is noted ("in /home/ann/.local/state/zobira/printing.log")
//   S  the sheets the whole job takes, where they are counted
//   T  the server has the whole job; then what was chosen for the paper, if anything
//   +  the job has printed, or there was nothing to print
//   -  the job was not printed; then why
#ifndef ZOBIRA_PRINTING_JOB_SENDER_H_
#define ZOBIRA_PRINTING_JOB_SENDER_H_

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "printing/job_spool.h"
#include "printing/print_service.h"
#include "printing/print_system.h"
#include "printing/sheet_count.h"

namespace zobira {

struct SenderSettings {
  std::string title;              // the job's, in UTF-8
  std::chrono::seconds patience;  // for the server to take the job, and for it to end
  JobSpool::Limits limits;
  std::optional<SheetModel> sheets;  // how to count its sheets, where they can be
};

// Sends the job read from `channel`'s input and tells how it went.
void send_job(HelperChannel& channel, PrintSystem& system, const PrintService& service,
              const SenderSettings& settings);

// What the sender has told so far.
struct SenderAnswer {
  std::string noted;  // where a failure is noted, after "noted "; empty until told
  std::optional<int> sheets;
  bool taken = false;
  std::string notice;
  std::optional<bool> printed;  // once it has ended
  std::string failure;
};
SenderAnswer read_sender_answer(std::string_view answer);

// The printing log: $XDG_STATE_HOME/zobira/printing.log, or
// ~/.local/state/zobira/printing.log; empty without either.
std::string printing_log(PrintSystem& system);

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_JOB_SENDER_H_

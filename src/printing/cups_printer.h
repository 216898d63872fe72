// The printer as a print queue: the one lp would use (LPDEST, PRINTER, the
// user's lpoptions, the server's default; CUPS_SERVER names the server),
// through a PrintService (CupsClient in the program).
//
// prepare() starts looking the queue up in a helper process, and open()
// waits for the answer for a few seconds at most, in the program's own
// waits, so that neither a server that does not answer nor a signal can
// freeze the screen. Once the queue takes the job, open() starts its
// sender (job_sender.h), a detached helper that sends the job to the print
// server while the listing writes it: the listing's stream becomes a print
// document (print_document.h) that goes to the sender in batches, so memory
// stays flat for any length of listing; the server's pace holds the listing
// back only while the server takes the job as it comes, and never for long
// (job_spool.h). job_complete() tells the sender that the document is
// whole: a listing cut short before then (a signal, a failure) leaves it
// unwhole, and the sender cancels what the server has of it, so nothing of
// it prints. The sender goes on when the terminal closes or the program
// ends: it keeps trying while the print server cannot take the job, for
// kSenderPatience or the seconds ZOBIRA_PRINT_PATIENCE gives, follows the
// job until it has ended, and notes a job it could not print. A sender
// that takes no more of the document loses the job at once: failure()
// tells why.
#ifndef ZOBIRA_PRINTING_CUPS_PRINTER_H_
#define ZOBIRA_PRINTING_CUPS_PRINTER_H_

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/print_document.h"
#include "console/printer.h"
#include "posix/waiting.h"
#include "printing/job_spool.h"
#include "printing/print_service.h"
#include "printing/print_system.h"
#include "printing/sheet_count.h"

namespace zobira {

// How long the printer waits on its helpers, and the sender's spool.
struct PrinterPatience {
  std::chrono::milliseconds look_up{3000};  // for the look-up's answer, in open()
  std::chrono::milliseconds answer{5000};   // for what became of the job, in finish()
  JobSpool::Limits spool;
};

class CupsPrinter : public Printer {
 public:
  // How long the job's sender keeps trying while the print server cannot
  // take the job, and follows the job it took, unless ZOBIRA_PRINT_PATIENCE
  // gives other seconds (1 to kMostSenderPatience).
  static constexpr std::chrono::seconds kSenderPatience{3600};
  static constexpr std::chrono::seconds kMostSenderPatience{7 * 24 * 3600};

  // `system`, `waiting` and `service` must outlive the printer.
  CupsPrinter(PrintSystem& system, Waiting& waiting, const PrintService& service,
              PrinterPatience patience = {});
  ~CupsPrinter() override;
  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;

  // `title` is the job's title, in the listing's own bytes.
  void prepare(std::string_view title) override;
  Opening open() override;
  void text(std::string_view bytes) override;
  void layout(std::string_view bytes) override;
  void hand_over() override;
  void job_complete() override;
  std::string_view failure() const override { return lost_; }

  // Waits for the look-up that prepare() started, as open() does, but
  // opens nothing: for paper_for() before a run. Whether the destination
  // takes the job.
  bool look_up();

  // Once look_up() or open() has found a destination that takes the job:
  // what a listing
  // of `pages` pages would take there, in the words of the report after a
  // run ("306 sheets of A4 on printer PDF"; "up to" where a page of the
  // listing takes more than one sheet, since its last page may take fewer
  // than the others), after what open() told of the
  // paper and the settings, a line each; for a count of the listing before
  // it runs (`pages` as measure_listing() gives its sheets). Nothing before
  // then, or where no destination takes the job.
  std::vector<std::string> paper_for(int pages) const;

  // What became of the job, a line for standard error each.
  struct Report {
    std::string line;
    bool failed;  // the job was not printed, or may not be
  };
  // Waits for what became of the job at most as long as the patience says:
  // a failed report when it was not printed or had not been taken by then
  // (it is then left to go on its own); a report that has not failed when
  // the server took it: how many sheets of which paper on which printer,
  // what stood in the way, was chosen for the paper, or that it was still
  // printing; and one for a ZOBIRA_PRINT_PATIENCE it could not read; none
  // when there was nothing to print.
  std::vector<Report> finish();

 private:
  enum class State { kIdle, kLookingUp, kFound, kWriting, kSending, kDone, kFailed };

  std::string wait_for_look_up();
  void read_look_up(std::string_view answer);
  void start_sender();
  std::chrono::seconds sender_patience();
  void flush();
  std::string why_sender_stopped(const std::error_code& error);
  void wait_for_end();
  void fail(std::string why);
  void lose_job(const std::string& why);

  PrintSystem& system_;
  Waiting& waiting_;
  const PrintService& service_;
  const PrinterPatience patience_;
  State state_ = State::kIdle;
  std::string title_ = "Zobira";
  std::unique_ptr<Helper> helper_;  // the look-up, then the job's sender
  std::error_code helper_error_;    // why the look-up could not start
  PrintDocument document_;
  std::chrono::seconds sender_patience_ = kSenderPatience;
  std::string patience_problem_;     // why ZOBIRA_PRINT_PATIENCE was not taken
  std::string problem_;              // what open() told, if anything
  bool paused_ = false;              // the queue takes the job but does not print for now
  std::string lost_;                 // why the job was lost after open(), for the screen
  std::string failure_;              // why the job was not printed
  std::string notice_;               // what was chosen for the paper, and how the job stands
  std::vector<std::string> before_;  // what open() told of the paper and settings
  std::string printer_;              // the destination's name, once found
  std::string paper_;                // its paper, as a person says it
  std::optional<SheetModel> model_;  // how the job's sheets are counted, where they can be
  std::optional<int> sheets_;        // the job's sheets, as its sender counted them
  bool sent_ = false;                // whether the server took the job
};

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_CUPS_PRINTER_H_

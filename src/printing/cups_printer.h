// The printer as a print queue: the one lp would use (LPDEST, PRINTER, the
// user's lpoptions, the server's default; CUPS_SERVER names the server),
// through a PrintService (CupsClient in the program).
//
// prepare() starts looking the queue up in a helper process, and open()
// waits for the answer for a few seconds at most, in the program's own
// waits, so that neither a server that does not answer nor a signal can
// freeze the screen. The listing's stream becomes a print document (see
// print_document.h) that goes to an unlinked temporary file as it is
// written, so memory stays flat for any length of listing. job_complete()
// hands the file to a detached helper that prints it as one job, which a
// closed terminal or the end of the program no longer stops; it keeps
// trying while the print server cannot take the job, for kSenderPatience,
// and notes a job it could not print in the system log and failure_log().
// A run that ends before that sends nothing and leaves nothing in any
// queue. A job
// file that cannot be written loses the job at once: failure() tells why,
// and nothing is sent.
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
#include "console/system.h"
#include "posix/waiting.h"
#include "printing/print_service.h"
#include "printing/sheet_count.h"

namespace zobira {

class CupsPrinter : public Printer {
 public:
  using milliseconds = std::chrono::milliseconds;
  static constexpr milliseconds kLookUpPatience{3000};
  static constexpr milliseconds kPatience{5000};
  // How long the job's sender keeps trying while the print server cannot
  // take the job, unless ZOBIRA_PRINT_PATIENCE gives other seconds.
  static constexpr std::chrono::seconds kSenderPatience{3600};

  // The file where the sender notes a job it could not print (as it does in
  // the system log): $XDG_STATE_HOME/zobira/printing.log, or
  // ~/.local/state/zobira/printing.log; empty without either.
  static std::string failure_log();

  // `system`, `waiting` and `service` must outlive the printer; open()
  // waits at most `look_up`.
  CupsPrinter(System& system, Waiting& waiting, const PrintService& service,
              milliseconds look_up = kLookUpPatience);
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

  // Once open() has found a destination that takes the job: what a listing
  // of `pages` pages would take there, in the words of the report after a
  // run ("306 sheets of A4 on printer PDF"; "up to" where a page of the
  // listing takes more than one sheet, since its last page may take fewer
  // than the others), after what open() told of the
  // paper and the settings, a line each; for a count of the listing before
  // it runs (`pages` as measure_listing() gives its sheets). Nothing before
  // then, or where no destination takes the job.
  std::vector<std::string> paper_for(int pages) const;

  // What became of the job, in one line for standard error.
  struct Report {
    std::string line;
    bool failed;  // the job was not printed, or may not be
  };
  // Waits for the server's answer at most `patience`: a failed report when
  // the job could not be printed or had not been taken by then (it is then
  // left to go on its own); a report that has not failed when it was taken:
  // how many sheets of which paper on which printer, and what stood in the
  // way or was chosen for the paper; nothing when there was nothing to
  // print.
  std::optional<Report> finish(milliseconds patience = kPatience);

 private:
  enum class State { kIdle, kLookingUp, kWriting, kSending, kDone, kFailed };

  std::string wait_for_look_up();
  void read_look_up(std::string_view answer);
  void open_file();
  void flush();
  void fail(std::string why);
  void lose_job(const std::string& why);

  System& system_;
  Waiting& waiting_;
  const PrintService& service_;
  milliseconds look_up_patience_;
  State state_ = State::kIdle;
  std::string title_ = "Zobira";
  std::unique_ptr<Helper> helper_;  // the look-up, then the job's sending
  std::error_code helper_error_;    // why the look-up could not start
  PrintDocument document_;
  std::unique_ptr<JobFile> file_;       // the document so far
  std::string problem_;                 // what open() told, if anything
  std::string lost_;                    // why the job was lost after open(), for the screen
  std::string failure_;                 // why the job was not printed
  std::string notice_;                  // what was chosen for the paper
  std::vector<std::string> before_;     // what open() told of the paper and settings
  std::string printer_;                 // the destination's name, once found
  std::string paper_;                   // its paper, as a person says it
  SheetModel model_;                    // how the job's sheets are counted
  std::optional<SheetCounter> sheets_;  // the job's sheets, where they can be counted
  bool sent_ = false;                   // whether the server took the job
};

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_CUPS_PRINTER_H_

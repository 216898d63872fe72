// The printer: the listing's byte stream, written in order and untranslated
// ("\n" is the one byte 0x0A, "\r" the one byte 0x0D). The listing hands the
// text it prints (names and the last name) and its layout (line ends and
// form feeds) apart, so that a printer can tell which bytes are text; the
// stream is the one in which both follow each other as written.
#ifndef ZOBIRA_CONSOLE_PRINTER_H_
#define ZOBIRA_CONSOLE_PRINTER_H_

#include <string>
#include <string_view>

namespace zobira {

class Printer {
 public:
  virtual ~Printer() = default;

  // Called when a listing to the printer begins, before its hand-over pause,
  // with the job's title in the listing's own bytes: a printer may start
  // looking for where it prints, so that open() need not wait as long.
  virtual void prepare(std::string_view title) { (void)title; }
  // What open() found: whether the printer takes the job (when it does not,
  // the bytes that follow are dropped) and, when anything stands in the
  // way, why, in one short line a person can read.
  struct Opening {
    bool takes_job = true;
    std::string problem;
  };
  // Called once before the first byte of a listing to the printer.
  virtual Opening open() { return {}; }
  // Names and the last name, as printed.
  virtual void text(std::string_view bytes) = 0;
  // Line ends, carriage returns and form feeds.
  virtual void layout(std::string_view bytes) = 0;
  // Called before the program waits (for a key or a pause): whatever the
  // printer holds back goes on to where it prints, so that nothing waits
  // for the person.
  virtual void hand_over() {}
  // Called when the listing has written its last line, before its end
  // prompt: the job is complete and may go to print. What follows is the
  // closing page end alone.
  virtual void job_complete() {}
  // Empty while the printer takes the job. Once it has lost the job after
  // open() (it could not keep or send what it was given), why, in one short
  // line a person can read: the listing then ends at once and tells it.
  virtual std::string_view failure() const { return {}; }
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_PRINTER_H_

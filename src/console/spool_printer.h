// The printer as the system's print spooler: opening the printer (or the
// first byte written) starts `lp -s -t zobira`, and every byte goes to its
// standard input in order, untranslated, gathered in batches that are handed
// on when full and before every wait. What lp says goes to a file of ours,
// never to the terminal. A run that prints nothing never starts lp.
#ifndef ZOBIRA_CONSOLE_SPOOL_PRINTER_H_
#define ZOBIRA_CONSOLE_SPOOL_PRINTER_H_

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/printer.h"
#include "console/waiting.h"

namespace zobira {

class SpoolPrinter : public Printer {
 public:
  // Whenever the spooler's input is full the printer waits in `waiting`,
  // which must outlive it. `program` is looked up on PATH unless it holds a
  // slash.
  explicit SpoolPrinter(Waiting& waiting, std::string program = "lp");
  ~SpoolPrinter() override;
  SpoolPrinter(const SpoolPrinter&) = delete;
  SpoolPrinter& operator=(const SpoolPrinter&) = delete;

  // Starts the spooler; why it could not be started, if it could not. The
  // bytes written after a failure are dropped.
  std::optional<std::string> open() override;
  void text(std::string_view bytes) override { write(bytes); }
  void layout(std::string_view bytes) override { write(bytes); }
  void hand_over() override;

  // Ends the print job: closes the spooler's input and waits for it, at most
  // `patience`. Returns one line saying what went wrong when the spooler
  // could not be started, stopped reading, ended with a failure (with its
  // own message where it gave one) or had not ended in time, when it is
  // left to finish on its own; nothing when all went well or nothing was
  // printed.
  std::optional<std::string> finish(std::chrono::milliseconds patience = kPatience);
  // Ends the print job without waiting and without a word, for a session
  // that has to end at once.
  void abandon();

  static constexpr std::chrono::milliseconds kPatience{5000};

 private:
  enum class State { kIdle, kPrinting, kFailed, kFinished };

  void write(std::string_view bytes);
  void start();
  void send(std::string_view bytes);
  bool wait_for_spooler(std::chrono::milliseconds patience, int& status) const;
  std::string spooler_message() const;

  static constexpr size_t kBatch = 64 * 1024;

  Waiting& waiting_;
  std::string program_;
  std::string batch_;  // bytes not yet handed on
  State state_ = State::kIdle;
  pid_t pid_ = -1;
  int input_ = -1;     // the spooler's standard input
  int messages_ = -1;  // the spooler's standard output and error
  std::string failure_;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_SPOOL_PRINTER_H_

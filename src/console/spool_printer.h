// The printer as the system's print spooler: the first byte written starts
// `lp -s -t zobira`, and every byte goes to its standard input at once, in
// order, untranslated. What lp says goes to a file of ours, never to the
// terminal. A run that prints nothing never starts lp.
#ifndef ZOBIRA_CONSOLE_SPOOL_PRINTER_H_
#define ZOBIRA_CONSOLE_SPOOL_PRINTER_H_

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/printer.h"

namespace zobira {

class SpoolPrinter : public Printer {
 public:
  // `console` must outlive the printer: when the spooler cannot be started
  // it gets "Can't open printer\n" on its standard output, and the bytes are
  // dropped. `program` is looked up on PATH unless it holds a slash.
  explicit SpoolPrinter(Console& console, std::string program = "lp");
  ~SpoolPrinter() override;
  SpoolPrinter(const SpoolPrinter&) = delete;
  SpoolPrinter& operator=(const SpoolPrinter&) = delete;

  // Waits in `wait` whenever the spooler's input is full: it must return
  // once the descriptor it is given can be written or has no reader, and may
  // throw to end the session. Without one, the printer waits in poll().
  using Waiter = std::function<void(int fd)>;
  void wait_with(Waiter wait) { wait_writable_ = std::move(wait); }

  void write(std::string_view bytes) override;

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

  void start();
  void send(std::string_view bytes);
  bool wait_for_spooler(std::chrono::milliseconds patience, int& status) const;
  std::string spooler_message() const;

  Console& console_;
  std::string program_;
  State state_ = State::kIdle;
  pid_t pid_ = -1;
  int input_ = -1;     // the spooler's standard input
  int messages_ = -1;  // the spooler's standard output and error
  std::string failure_;
  Waiter wait_writable_;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_SPOOL_PRINTER_H_

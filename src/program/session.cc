#include "program/session.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/outside_text.h"
#include "posix/posix_files.h"
#include "posix/posix_system.h"
#include "posix/waiting.h"
#include "printing/cups_client.h"
#include "printing/cups_printer.h"
#include "printing/posix_print_system.h"
#include "terminal/curses_terminal.h"

namespace zobira {
namespace {

constexpr int kFailure = 1;
constexpr char kOutOfMemory[] = "out of memory";

// Runs `body` to its end, or to the end of the session, when `cut_short`
// is set. What went wrong, if anything, goes to `error`, to be told once the
// terminal is back.
Outcome play(const SessionBody& body, Console& console, Printer& printer, System& system,
             std::string& error, bool& cut_short) {
  try {
    Outcome outcome = body(console, printer, system);
    console.present();
    return outcome;
  } catch (const SessionEnded& ended) {
    cut_short = true;
    if (ended.told()) error = ended.what();
    return {ended.exit_status(), ""};
  } catch (const std::bad_alloc&) {
    error = kOutOfMemory;
  } catch (const std::exception& failure) {
    error = failure.what();
  } catch (...) {
    error = "unexpected failure";
  }
  return {kFailure, ""};
}

}  // namespace

int run_session(const SessionBody& body) {
  if (!CursesTerminal::interactive()) {
    complain("needs an interactive terminal");
    return kFailure;
  }
  Waiting waiting;
  std::optional<CursesTerminal> terminal;
  try {
    terminal.emplace(waiting);
  } catch (const std::runtime_error& error) {
    complain(error.what());
    return kFailure;
  }
  Console console(*terminal);
  PosixSystem system(&waiting);
  PosixPrintSystem print_system(waiting);
  const CupsClient cups;
  CupsPrinter printer(print_system, waiting, cups);
  return play_session(
      body, console, printer, system, [&terminal] { terminal->restore(); }, complain);
}

int play_session(const SessionBody& body, Console& console, CupsPrinter& printer, System& system,
                 const std::function<void()>& give_back,
                 const std::function<void(std::string_view)>& tell) {
  console.before_each_wait([&printer] { printer.hand_over(); });
  std::string error;
  bool cut_short = false;
  const Outcome outcome = play(body, console, printer, system, error, cut_short);
  int status = outcome.status;
  give_back();
  if (!error.empty()) tell(error);
  if (!outcome.complaint.empty()) tell(outcome.complaint);
  // A session cut short does not wait for the print server: a complete job
  // goes on by itself, and its sender cancels what the server has of one that
  // is not.
  if (cut_short) return status;
  // An ending signal during the last wait for the print server ends it
  // the same way: the job goes on by itself.
  try {
    for (const CupsPrinter::Report& report : printer.finish()) {
      tell(report.line);
      if (report.failed && status == 0) status = kFailure;
    }
  } catch (const SessionEnded& ended) {
    return ended.exit_status();
  }
  return status;
}

void complain(std::string_view what) {
  std::fprintf(stderr, "zobira: %s\n", printable(what).c_str());
}

bool write_output(std::string_view text) {
  const std::error_code error = write_all(STDOUT_FILENO, text);
  if (error) complain("can't write to standard output: " + error.message());
  return !error;
}

}  // namespace zobira

#include "session.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/curses_terminal.h"
#include "console/spool_printer.h"
#include "console/waiting.h"

namespace zobira {
namespace {

constexpr int kFailure = 1;

void complain(const std::string& what) { std::fprintf(stderr, "zobira: %s\n", what.c_str()); }

// Runs `body` to its end, or to the end of the session, when `cut_short`
// is set. What went wrong, if anything, goes to `error`, to be told once the
// terminal is back.
int play(const SessionBody& body, Console& console, Printer& printer, std::string& error,
         bool& cut_short) {
  try {
    const int status = body(console, printer);
    console.present();
    return status;
  } catch (const SessionEnded& ended) {
    cut_short = true;
    return ended.exit_status();
  } catch (const std::exception& failure) {
    error = failure.what();
  } catch (...) {
    error = "unexpected failure";
  }
  return kFailure;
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
  SpoolPrinter printer(waiting);
  console.before_each_wait([&printer] { printer.hand_over(); });
  std::string error;
  bool cut_short = false;
  int status = play(body, console, printer, error, cut_short);
  terminal->restore();
  if (!error.empty()) complain(error);
  if (cut_short) {
    printer.abandon();  // the job stops where it was; lp is not waited for
  } else if (const std::optional<std::string> failure = printer.finish()) {
    complain(*failure);
    if (status == 0) status = kFailure;
  }
  return status;
}

}  // namespace zobira

#include "session.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/curses_terminal.h"
#include "console/spool_printer.h"

namespace zobira {
namespace {

constexpr int kFailure = 1;

void complain(const std::string& what) { std::fprintf(stderr, "zobira: %s\n", what.c_str()); }

}  // namespace

int run_session(const SessionBody& body) {
  if (!CursesTerminal::interactive()) {
    complain("needs an interactive terminal");
    return kFailure;
  }
  std::optional<CursesTerminal> terminal;
  try {
    terminal.emplace();
  } catch (const std::runtime_error& error) {
    complain(error.what());
    return kFailure;
  }
  Console console(*terminal);
  SpoolPrinter printer(console);
  int status = kFailure;
  std::string error;
  try {
    status = body(console, printer);
    console.present();
  } catch (const SessionEnded& ended) {
    status = ended.exit_status();
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  terminal->restore();
  if (!error.empty()) complain(error);
  if (const std::optional<std::string> failure = printer.finish()) {
    complain(*failure);
    if (status == 0) status = kFailure;
  }
  return status;
}

}  // namespace zobira

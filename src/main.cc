// Placeholder entry point: runs the phases on a scripted terminal until the
// real terminal is wired in.
#include "console/console.h"
#include "console/printer.h"
#include "console/test_terminal.h"
#include "run.h"

int main() {
  zobira::TestTerminal terminal;
  zobira::Console console(terminal);
  zobira::MemoryPrinter printer;
  return zobira::run(console, printer);
}

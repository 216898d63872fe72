// Zobira on the real terminal, printing through CUPS.
#include "run.h"
#include "session.h"

int main() {
  return zobira::run_session([](zobira::Console& console, zobira::Printer& printer) {
    return zobira::run(console, printer);
  });
}

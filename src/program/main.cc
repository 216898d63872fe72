// Zobira on the real terminal, printing through CUPS.
#include <clocale>
#include <new>

#include "phases/run.h"
#include "program/options.h"
#include "program/popularity_report.h"
#include "program/session.h"

namespace {

constexpr int kRefused = 2;  // the command line was not understood

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");  // messages show outside text as the locale prints it
  try {
    const zobira::Options options = zobira::parse_options(argc, argv);
    switch (options.action) {
      case zobira::Options::Action::kHelp:
        return zobira::write_output(zobira::usage()) ? 0 : 1;
      case zobira::Options::Action::kVersion:
        return zobira::write_output(zobira::version() + "\n") ? 0 : 1;
      case zobira::Options::Action::kPopularity:
        return zobira::show_popularity(options.lists, options.names);
      case zobira::Options::Action::kRefuse:
        zobira::complain(options.refusal);
        return kRefused;
      case zobira::Options::Action::kRun:
        break;
    }
    return zobira::run_session(
        [&options](zobira::Console& console, zobira::Printer& printer, zobira::System& system) {
          return zobira::run(console, printer, system, options.lists.c_str(), nullptr, options.top);
        });
  } catch (const std::bad_alloc&) {
    zobira::complain("out of memory");
    return 1;
  }
}

// Zobira on the real terminal, printing through CUPS.
#include <clocale>
#include <cstdio>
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
        std::fputs(zobira::usage(), stdout);
        return 0;
      case zobira::Options::Action::kVersion:
        std::printf("%s\n", zobira::version().c_str());
        return 0;
      case zobira::Options::Action::kPopularity:
        return zobira::show_popularity(options.lists, options.names);
      case zobira::Options::Action::kRefuse:
        zobira::complain(options.refusal);
        return kRefused;
      case zobira::Options::Action::kRun:
        break;
    }
    bool lists_missing = false;
    const int status = zobira::run_session(
        [&](zobira::Console& console, zobira::Printer& printer, zobira::System& system) {
          zobira::Outcome outcome =
              zobira::run(console, printer, system, options.lists.c_str(), nullptr, options.top);
          lists_missing = outcome.lists_missing;
          return outcome;
        });
    if (lists_missing) zobira::complain(zobira::lists_hint(zobira::shipped_lists_folders()));
    return status;
  } catch (const std::bad_alloc&) {
    zobira::complain("out of memory");
    return 1;
  }
}

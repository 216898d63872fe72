// Zobira on the real terminal, printing through CUPS.
#include <clocale>
#include <new>

#include "names/narrowing.h"
#include "phases/run.h"
#include "posix/posix_system.h"
#include "program/narrowing_report.h"
#include "program/options.h"
#include "program/popularity_report.h"
#include "program/session.h"

namespace {

// Kept apart from 1, which the help text gives to a name found in none of the lists and which
// running out of memory returns too.
constexpr int kRefused = 2;  // the command line was not understood

// A run with the lists narrowed as `options` says: the tables the settings
// need are read first, and a list they leave without a name is told before
// the run begins; settings that leave no name in any list end it there.
int narrowed_run(const zobira::Options& options) {
  zobira::PosixSystem system;
  zobira::NameData data;
  std::string error;
  if (!zobira::read_name_data(system, options.lists, options.narrowing, data, error)) {
    zobira::complain(error);
    return 1;
  }
  const zobira::NameFacts facts = data.facts();
  const char* lists = options.lists.c_str();
  if (options.narrowing.narrows()) {
    zobira::NarrowedSystem narrowed(system, options.narrowing, facts);
    const auto emptied = zobira::emptied_lists(narrowed, lists);
    if (emptied.size() == 52) {
      zobira::complain("these settings leave no name in any list (see zobira --count)");
      return 1;
    }
    if (!emptied.empty()) zobira::complain(zobira::emptied_note(emptied));
  }
  bool lists_missing = false;
  const int status = zobira::run_session(
      [&](zobira::Console& console, zobira::Printer& printer, zobira::System& session) {
        zobira::NarrowedSystem narrowed(session, options.narrowing, facts);
        zobira::Outcome outcome = zobira::run(console, printer, narrowed, lists);
        lists_missing = outcome.lists_missing;
        return outcome;
      });
  if (lists_missing) zobira::complain(zobira::lists_hint(zobira::shipped_lists_folders()));
  return status;
}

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
      case zobira::Options::Action::kCount:
        return zobira::show_count(options);
      case zobira::Options::Action::kRefuse:
        zobira::complain(options.refusal);
        return kRefused;
      case zobira::Options::Action::kRun:
        break;
    }
    return narrowed_run(options);
  } catch (const std::bad_alloc&) {
    zobira::complain("out of memory");
    return 1;
  }
}

/*
 * Turns one run into an exit status and a message. The dialog fills the answers that steer the
 * listing; the faults the listing returns are kept until the closing screen has been shown, and
 * only then put into words.
 */
#include "phases/run.h"

#include <string>
#include <system_error>
#include <vector>

#include "phases/choice.h"
#include "phases/choice_dialog.h"
#include "phases/listing.h"
#include "phases/name_list.h"
#include "phases/screens.h"

namespace zobira {
namespace {

constexpr int kListFault = 1;

}  // namespace

std::string list_faults(const ListFaults& faults, const char* directory) {
  const std::string folder = " in the folder '" + full_path(directory) + "'";
  std::string told;
  if (!faults.missing.empty()) {
    const std::vector<std::string>& missing = faults.missing;
    std::string names = "'" + missing.front() + "'";
    // Two missing lists A and B give "'A' and 'B'" after a plural "lists"; a single one skips this
    // loop.
    for (size_t i = 1; i < missing.size(); ++i) names += " and '" + missing[i] + "'";
    told = std::string("can't open the name list") + (missing.size() > 1 ? "s " : " ") + names +
           folder;
  }
  for (const ListFaults::Unread& unread : faults.unread) {
    // The separator goes in only after earlier text, so a message with unread lists alone has no
    // leading "; ".
    if (!told.empty()) told += "; ";
    told += "can't read the name list '" + unread.file + "'" + folder + ": " + unread.why;
  }
  return told;
}

Outcome run(Console& console, Printer& printer, System& system, const char* lists_directory,
            RunObserver* observer) {
  choice answers;
  title_screen(console);
  intro_screen(console);
  choice_dialog(console, answers, observer);
  if (observer) observer->listing_begins(answers);
  const ListFaults faults = listing(console, printer, system, answers, lists_directory, observer);
  if (observer) observer->listing_ended();
  closing_screen(console);
  if (faults.empty()) return {};
  // Lists that opened but failed while being read also give status 1, with lists_missing left
  // false.
  return {kListFault, list_faults(faults, lists_directory), !faults.missing.empty()};
}

}  // namespace zobira

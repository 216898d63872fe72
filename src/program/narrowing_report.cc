/*
 * Builds the text of `zobira --count` and the note on emptied lists, and carries out the count.
 * `show_count()` leads: it reads the name tables, counts the listing through the narrowed lists,
 * has `count_report()` word the figures, adds the printer's lines and writes the whole at the end.
 * The functions that word the text get their figures as arguments, so they can be tested without
 * lists or a printer.
 */
#include "program/narrowing_report.h"

#include <cstdio>

#include "phases/name_list.h"
#include "phases/run.h"
#include "posix/posix_system.h"
#include "posix/waiting.h"
#include "printing/cups_client.h"
#include "printing/cups_printer.h"
#include "printing/posix_print_system.h"
#include "program/popularity_report.h"
#include "program/session.h"

namespace zobira {
namespace {

// Any value but 'M' reads as girls, so the caller must have settled the sex before.
const char* sex_name(char sex) { return sex == 'M' ? "boys" : "girls"; }

// "Q", "Q and X", "Q, U and X".
std::string letters(const std::vector<char>& initials) {
  std::string text;
  for (size_t i = 0; i < initials.size(); ++i) {
    // The separator goes before a letter: of three, the second gets the comma and the third, being
    // the last, gets " and ".
    if (i > 0) text += i + 1 == initials.size() ? " and " : ", ";
    text += initials[i];
  }
  return text;
}

// "  first names    20 of 137 (Jname-m.dat)\n".
std::string names_line(const char* what, char initial, char sex, int kept, int whole) {
  file_name file;
  list_file_name(initial, sex, file);
  char line[96];
  // The strings that with_commas() returns last until the end of this statement, long enough for
  // their c_str(). A line of more than 95 characters would be cut, losing its line feed.
  std::snprintf(line, sizeof line, "  %-14s %s of %s (%s)\n", what, with_commas(kept).c_str(),
                with_commas(whole).c_str(), file);
  return line;
}

std::string figure_line(const char* what, long long figure) {
  char line[64];
  std::snprintf(line, sizeof line, "  %-14s %s\n", what, with_commas(figure).c_str());
  return line;
}

// What `sheets` pages of the listing take on the printer lp would use, as
// the printer finds it before a run; nothing where none takes the job.
std::vector<std::string> printer_paper(int sheets) {
  // The order matters: the system and the printer are built on the objects above them, and locals
  // are destroyed in reverse, so the printer goes first.
  Waiting waiting;
  PosixPrintSystem system(waiting);
  const CupsClient cups;
  CupsPrinter printer(system, waiting, cups);
  printer.prepare("Zobira");
  printer.look_up();
  return printer.paper_for(sheets);
}

}  // namespace

std::string count_report(const choice& answers, const NarrowedCount& count, int first_whole,
                         int middle_whole) {
  // With no middle name, the middle count and `middle_whole` are not printed, whatever they hold.
  const bool middle = answers.middleinitial != dash;
  std::string text;
  text += answers.firstinitial;
  // The std::string is needed: a literal plus a char would move the pointer instead of joining
  // text.
  if (middle) text += std::string(" ") + answers.middleinitial;
  text += std::string(", ") + sex_name(answers.sex) + (middle ? ":\n" : ", no middle name:\n");
  const auto none_left = [&](const char* what, char initial) {
    text +=
        std::string("  no ") + what + " beginning with " + initial + " is left by these settings\n";
  };
  if (count.first_names == 0) none_left("first name", answers.firstinitial);
  if (middle && count.middle_names == 0) none_left("middle name", answers.middleinitial);
  text +=
      names_line("first names", answers.firstinitial, answers.sex, count.first_names, first_whole);
  if (middle) {
    text += names_line("middle names", answers.middleinitial, answers.sex, count.middle_names,
                       middle_whole);
  } else {
    text += "  middle names   none: each first name with the last name alone\n";
  }
  text += figure_line("combinations", count.extent.combinations);
  text += figure_line("screens", count.extent.screens);
  text += figure_line("sheets", count.extent.sheets);
  return text;
}

std::string paper_report(const std::vector<std::string>& told) {
  std::string text;
  for (size_t i = 0; i < told.size(); ++i) {
    // Both prefixes are 17 characters wide, as are the two spaces, the 14 of the padded label and
    // the space after it in the lines above, so the text lines up with the figures.
    text += std::string(i == 0 ? "  on paper       " : "                 ") + told[i] + "\n";
  }
  return text;
}

std::string emptied_note(const std::vector<std::pair<char, char>>& emptied) {
  std::string text;
  // Boys come first whatever the order of `emptied`; within one sex the initials keep the order
  // given.
  for (char sex : {'M', 'F'}) {
    std::vector<char> initials;
    for (const auto& [initial, list_sex] : emptied) {
      if (list_sex == sex) initials.push_back(initial);
    }
    if (initials.empty()) continue;
    // The opening depends on the text so far, not on the sex, so a note on girls' lists alone
    // still begins properly.
    text += text.empty() ? "these settings leave no name in the " : " and the ";
    text +=
        std::string(sex == 'M' ? "boys'" : "girls'") + (initials.size() > 1 ? " lists " : " list ");
    text += letters(initials);
  }
  return text;
}

int show_count(const Options& options) {
  PosixSystem system;
  NameData data;
  std::string error;
  if (!read_name_data(system, options.lists, options.narrowing, data, error)) {
    complain(error);
    return 1;
  }
  const NameFacts facts = data.facts();
  NarrowedSystem narrowed(system, options.narrowing, facts);
  const char* directory = options.lists.c_str();
  const NarrowedCount count = count_listing(narrowed, options.count, directory);
  if (!count.extent.faults.empty()) {
    complain(list_faults(count.extent.faults, directory));
    return 1;
  }
  const choice& answers = options.count;
  // The whole counts come from `system`, not `narrowed`; otherwise both numbers in "20 of 137"
  // would be the narrowed one.
  std::string report =
      count_report(answers, count, list_count(system, answers.firstinitial, answers.sex, directory),
                   list_count(system, answers.middleinitial, answers.sex, directory));
  // A signal during the look-up returns before anything is written, so no half report is printed.
  try {
    report += paper_report(printer_paper(count.extent.sheets));
  } catch (const SessionEnded& ended) {
    return ended.exit_status();
  }
  return write_output(report) ? 0 : 1;
}

}  // namespace zobira

// What the terminal edition tells of the settings that narrow the lists:
// what `zobira --count` prints, and the line that says, before a run, which
// lists the settings leave without a name.
#ifndef ZOBIRA_PROGRAM_NARROWING_REPORT_H_
#define ZOBIRA_PROGRAM_NARROWING_REPORT_H_

#include <string>
#include <utility>
#include <vector>

#include "names/narrowing.h"
#include "phases/choice.h"
#include "program/options.h"

namespace zobira {

// The lines of --count for `answers`: the names of each list the settings
// leave, of how many (`first_whole`, `middle_whole`: the lists' own counts),
// then the combinations, screens and sheets. A list left without a name is
// said first.
std::string count_report(const choice& answers, const NarrowedCount& count, int first_whole,
                         int middle_whole);

// The lines of --count that tell what the listing takes on the printer lp
// would use (`told`, as CupsPrinter::paper_for() gives them); "" for none.
std::string paper_report(const std::vector<std::string>& told);

// "these settings leave no name in the boys' lists Q and X and the girls'
// list U", for the lists `emptied` (initial and sex); "" when there are none.
std::string emptied_note(const std::vector<std::pair<char, char>>& emptied);

// Counts the listing of `options.count` with the lists of `options.lists`
// narrowed by `options.narrowing`, and prints the report, with what it takes
// on the printer lp would use where one takes the job (looked up as before a
// run). Returns the exit status: 0, or 1 (told on standard error) when a
// table the settings need or a list cannot be read, or the report cannot be
// written, or 128 + N when a signal ends the look-up.
int show_count(const Options& options);

}  // namespace zobira

#endif  // ZOBIRA_PROGRAM_NARROWING_REPORT_H_

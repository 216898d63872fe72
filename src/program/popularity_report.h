// What `zobira --popularity NAME...` prints: for each name, one line for
// each sex whose lists hold it, with its rank and births in the table's
// latest year, and a chart of its births a year by decade below it.
#ifndef ZOBIRA_PROGRAM_POPULARITY_REPORT_H_
#define ZOBIRA_PROGRAM_POPULARITY_REPORT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "names/popularity.h"

namespace zobira {

struct PopularityReport {
  std::string text;                  // the lines for standard output
  std::vector<std::string> unknown;  // the names the table holds for neither sex
};

// 5244 as "5,244".
std::string with_commas(int64_t number);

// The report on `names` from `table`; the charts in block characters when
// `utf8`, otherwise in ASCII.
PopularityReport popularity_report(const PopularityTable& table,
                                   const std::vector<std::string>& names, bool utf8);

// Reads the table beside the lists in `directory` and prints the report on
// `names` for the locale's character set, each unknown name told on
// standard error. Returns the exit status: 0, or 1 when the table could not
// be read, the report could not be written or a name is unknown.
int show_popularity(const std::string& directory, const std::vector<std::string>& names);

}  // namespace zobira

#endif  // ZOBIRA_PROGRAM_POPULARITY_REPORT_H_

// The options a listing's print job carries, and what the person is told of
// them. They are the destination's options as lp sends them (the person's
// lpoptions, then the print server's defaults), less what the printer cannot
// do, with the listing's own layout fitted around them: a sheet of the
// listing is 80 columns and 26 double-spaced rows, and the program sets the
// characters and lines to the inch, the margins and the orientation that the
// person left unset so that such a sheet fits one side of their paper (12
// characters and 6 lines to the inch, 3/4 inch margins on A4 and Letter).
// What the person set is never changed; where it cannot hold a sheet, the
// rest is fitted as well as it can be, and the person is told how many
// sides of paper each page of the listing takes.
#ifndef ZOBIRA_PRINTING_JOB_OPTIONS_H_
#define ZOBIRA_PRINTING_JOB_OPTIONS_H_

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "printing/sheet_count.h"

namespace zobira {

using JobOption = std::pair<std::string, std::string>;  // name, value

// A sheet of paper as the printer takes it, portrait, in points (1/72 inch):
// its size and the margins it cannot print on. `name` is how a person says
// it ("A4", "Letter", "A5"), `media` how the print server does
// ("iso_a5_148x210mm").
struct Paper {
  std::string name;
  std::string media;
  double width = 0;
  double length = 0;
  double left = 0;
  double right = 0;
  double bottom = 0;
  double top = 0;
};

// The values the printer takes for the options it tells of ("sides",
// "number-up", "orientation-requested", whose values are keywords or
// numbers written out); an option it does not tell of takes any value.
struct PrinterLimits {
  std::vector<std::pair<std::string, std::vector<std::string>>> supported;
};

// What a job is planned from.
struct JobRequest {
  std::string printer;  // the destination's name
  // The destination's options (name and value, as the print server's client
  // gives them); its description and state (its name, address, state) are no
  // job options and are left out.
  std::span<const JobOption> destination;
  Paper paper;  // the job's paper: the one its options name, else the printer's default
  bool paper_available = true;  // whether the printer has it
  Paper fallback;               // what it prints on instead where it has not
  PrinterLimits limits;
};

struct JobPlan {
  std::vector<JobOption> options;
  std::string paper;  // as a person says it: "A4", "A5 landscape"
  SheetModel model;   // how the text lies on the paper, to count the sheets
  // What the printer cannot do as asked and what the person's settings
  // cannot hold, one line each for the listing's screen (at most 76
  // characters), before anything is listed; empty when nothing.
  std::vector<std::string> before;
  // What the program chose for the paper that the person did not ask for,
  // and why; empty when it chose its usual layout.
  std::string notice;
};

JobPlan plan_job(const JobRequest& request);

// Whether `options` turn the page on its side.
bool landscape(std::span<const JobOption> options);

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_JOB_OPTIONS_H_

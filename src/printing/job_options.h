// The options a listing's print job carries. They are the destination's
// options as lp sends them (the person's lpoptions, then the print server's
// defaults), and the listing's own page layout where neither sets one: 12
// characters and 6 lines to the inch, which hold 80 columns and a
// double-spaced sheet of 26 rows on A4 and Letter. Where the paper or its
// orientation cannot hold them so, the characters and lines per inch that
// can are chosen instead, and said.
#ifndef ZOBIRA_PRINTING_JOB_OPTIONS_H_
#define ZOBIRA_PRINTING_JOB_OPTIONS_H_

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zobira {

using JobOption = std::pair<std::string, std::string>;  // name, value

// A sheet of paper as the printer takes it, portrait, in points (1/72 inch):
// its size and the margins it cannot print on. `name` is how the person
// knows it ("A5", "iso_a5_148x210mm").
struct Paper {
  std::string name;
  double width = 0;
  double length = 0;
  double left = 0;
  double right = 0;
  double bottom = 0;
  double top = 0;
};

struct JobOptions {
  std::vector<JobOption> options;
  // What was chosen for the paper, for the person, empty when nothing was.
  std::string notice;
};

// The job's options for `destination`'s options (name and value, as the
// print server's client gives them) on `paper`, the paper the job prints on.
// The destination's description and state (its name, address, state) are
// no job options and are left out.
JobOptions job_options(std::span<const JobOption> destination, const Paper& paper);

// Whether `options` turn the page on its side.
bool landscape(std::span<const JobOption> options);

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_JOB_OPTIONS_H_

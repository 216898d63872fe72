#include "printing/job_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zobira {
namespace {

// Paper as a text printer's driver gives it: a quarter of an inch at the
// sides, half an inch at the top and the foot.
Paper paper(const char* name, double width, double length) {
  return {name, width, length, 18, 18, 36, 36};
}
const Paper kA4 = paper("A4", 595, 842);
const Paper kLetter = paper("Letter", 612, 792);
const Paper kA5 = paper("A5", 420, 595);

// What the print server's client gives for a destination besides the
// person's options: its defaults, description and state.
const std::vector<JobOption> kServer = {
    {"copies", "1"},
    {"device-uri", "file:///dev/null"},
    {"number-up", "1"},
    {"printer-info", "Office"},
    {"marker-change-time", "0"},
    {"printer-state", "3"},
    {"auth-info-required", "none"},
    {"job-sheets", "none,none"},
};

// The value of the option `name`, "(none)" when the job has none, "(twice)"
// when it has more than one.
std::string value(const JobOptions& job, const std::string& name) {
  std::string found = "(none)";
  int seen = 0;
  for (const JobOption& option : job.options) {
    if (option.first == name) {
      found = option.second;
      ++seen;
    }
  }
  return seen > 1 ? std::string("(twice)") : found;
}

TEST(JobOptionsTest, ThePersonsOptionsFirstTheListingsOwnWhereTheyAreUnsetFittedToThePaper) {
  const struct {
    const char* what;
    std::vector<JobOption> mine;  // the person's lpoptions
    Paper paper;
    const char* cpi;
    const char* lpi;
    const char* notice;
  } cases[] = {
      {"A4 holds the listing's own layout", {}, kA4, "12", "6", ""},
      {"Letter holds it too", {}, kLetter, "12", "6", ""},
      {"A5 needs smaller characters and closer lines",
       {},
       kA5,
       "17",
       "8",
       "printed at 17 characters and 8 lines to the inch, so that 80 columns and 26 "
       "double-spaced rows fit A5"},
      {"A4 in landscape needs closer lines",
       {{"landscape", "true"}},
       kA4,
       "12",
       "8",
       "printed at 8 lines to the inch, so that 80 columns and 26 double-spaced rows fit A4 in "
       "landscape"},
      {"landscape asked by orientation", {{"orientation-requested", "4"}}, kA4, "12", "8", "*"},
      {"orientation overrules landscape",
       {{"landscape", "true"}, {"orientation-requested", "3"}},
       kA4,
       "12",
       "6",
       ""},
      {"landscape turned off", {{"landscape", "false"}}, kA4, "12", "6", ""},
      {"the person's own margin counts", {{"page-left", "18"}}, kA5, "15", "8", "*"},
      {"the person's characters per inch are kept", {{"cpi", "10"}}, kA4, "10", "6", ""},
      {"and kept where they do not fit", {{"cpi", "10"}, {"lpi", "6"}}, kA5, "10", "6", ""},
      {"the lines alone fitted",
       {{"cpi", "20"}},
       kA5,
       "20",
       "8",
       "printed at 8 lines to the inch, so that 80 columns and 26 double-spaced rows fit A5"},
  };
  for (const auto& c : cases) {
    std::vector<JobOption> destination = kServer;
    destination.insert(destination.end(), c.mine.begin(), c.mine.end());
    const JobOptions job = job_options(destination, c.paper);
    EXPECT_EQ(c.cpi, value(job, "cpi")) << c.what;
    EXPECT_EQ(c.lpi, value(job, "lpi")) << c.what;
    if (std::string(c.notice) == "*") {
      EXPECT_NE("", job.notice) << c.what;
    } else {
      EXPECT_EQ(c.notice, job.notice) << c.what;
    }
    bool my_margin = false;
    for (const JobOption& option : c.mine) {
      EXPECT_EQ(option.second, value(job, option.first)) << c.what;
      my_margin = my_margin || option.first == "page-left";
    }
    if (!my_margin) {
      EXPECT_EQ("54", value(job, "page-left")) << c.what;
    }
    EXPECT_EQ("54", value(job, "page-top")) << c.what;
    EXPECT_EQ("(none)", value(job, "printer-info")) << c.what;
  }
}

// number-up, sides, media and the server's defaults go as the destination
// gives them; its description and state do not go at all.
TEST(JobOptionsTest, TheDestinationsJobOptionsGoAsTheyAre) {
  const std::vector<JobOption> destination = {
      {"copies", "1"},
      {"device-uri", "file:///dev/null"},
      {"number-up", "2"},
      {"printer-info", "Office"},
      {"sides", "two-sided-long-edge"},
      {"media", "A4"},
      {"marker-levels", "50"},
      {"job-sheets", "none,none"},
  };
  const std::vector<JobOption> want = {
      {"copies", "1"},
      {"number-up", "2"},
      {"sides", "two-sided-long-edge"},
      {"media", "A4"},
      {"job-sheets", "none,none"},
      {"page-left", "54"},
      {"page-top", "54"},
      {"cpi", "12"},
      {"lpi", "6"},
  };
  EXPECT_EQ(want, job_options(destination, kA4).options);
}

}  // namespace
}  // namespace zobira

/*
 * Plans print jobs with plan_job() and compares the options, sheet model and messages that come
 * back. The first two tests run tables of cases: with() lays the person's settings over the
 * server's defaults, and value() and joined() turn parts of the plan into strings to compare. The
 * last test gives the destination's options outright and compares the whole resulting list. Papers
 * and printer limits are fixed here, so the expected numbers can be worked out by hand.
 */
#include "printing/job_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zobira {
namespace {

// Paper as a text printer's driver gives it: a quarter of an inch at the
// sides, half an inch at the top and the foot.
Paper paper(const char* name, const char* media, double width, double length) {
  // The margins follow the order of Paper's fields: left, right, bottom, top. The expected columns
  // and lines below depend on them.
  return {name, media, width, length, 18, 18, 36, 36};
}
const Paper kA4 = paper("A4", "iso_a4_210x297mm", 595, 842);
const Paper kLetter = paper("Letter", "na_letter_8.5x11in", 612, 792);
const Paper kA5 = paper("A5", "iso_a5_148x210mm", 420, 595);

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

// A printer that prints on one side only, upright, and one a side.
const PrinterLimits kPlain = {
    {{"sides", {"one-sided"}}, {"number-up", {"1"}}, {"orientation-requested", {"3"}}}};

// The value of the option `name`, "-" when the job has none, "(twice)"
// when it has more than one.
std::string value(const JobPlan& plan, const std::string& name) {
  std::string found = "-";
  int seen = 0;
  for (const JobOption& option : plan.options) {
    if (option.first == name) {
      found = option.second;
      ++seen;
    }
  }
  // No case expects "(twice)", so a plan that adds its own cpi beside the person's fails even when
  // both values agree.
  return seen > 1 ? std::string("(twice)") : found;
}

// The server's options for the destination with the person's `mine` over them.
std::vector<JobOption> with(const std::vector<JobOption>& mine) {
  std::vector<JobOption> destination;
  for (const JobOption& option : kServer) {
    bool overruled = false;
    // Options are matched by name alone: a person's number-up of 2 drops the server's number-up of
    // 1, so the name stays in the list once.
    for (const JobOption& own : mine) overruled = overruled || own.first == option.first;
    if (!overruled) destination.push_back(option);
  }
  destination.insert(destination.end(), mine.begin(), mine.end());
  return destination;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += (all.empty() ? "" : " | ") + line;
  return all;
}

// Ends the notices of layouts that hold a whole page; the case where only the columns fit spells
// out its shorter ending.
const char kFit[] = ", so that 80 columns and 26 double-spaced rows fit ";

// Columns and lines are the paper less its margins, divided by the size of a character or line and
// rounded down. On A4, 595 points less 54 at the left and the printer's 18 at the right leave 523;
// at 12 characters to the inch each takes 6 points, which gives 87 columns. Down the page, 842
// less 54 and 36 leave 752, and at 12 points a line that is 62 lines.
TEST(JobOptionsTest, TheListingFitsAroundThePersonsSettingsOrTheyAreToldWhatItTakes) {
  const struct {
    const char* what;
    std::vector<JobOption> mine;  // the person's lpoptions
    Paper paper;
    // The layout the job gets: cpi, lpi, page-left, page-top and
    // orientation-requested ("-" for none), then its columns and lines.
    std::vector<std::string> layout;
    // Says "landscape" whether the plan or the person turned the page. The printer's margins turn
    // with it: A4 at 10 characters to the inch has 842 less 54 and 36, or 752 points, for 104
    // columns of 7.2 points, and 595 less 54 and 18, or 523 points, for 58 lines at 8 to the inch.
    std::string paper_name;
    std::string before;
    // Independent of `before`: with lpi=6 on A5 both have text, since the plan still picks 17
    // characters to the inch to hold the columns although 43 lines cannot hold the rows.
    std::string notice;
    // Left out by all cases but the last, so that their printer tells of no limits and takes any
    // value.
    PrinterLimits limits = {};
    bool available = true;
  } cases[] = {
      {"A4 holds the listing's own layout",
       {},
       kA4,
       {"12", "6", "54", "54", "-", "87", "62"},
       "A4",
       "",
       ""},
      {"Letter holds it too",
       {},
       kLetter,
       {"12", "6", "54", "54", "-", "90", "58"},
       "Letter",
       "",
       ""},
      {"A5 needs smaller characters and closer lines",
       {},
       kA5,
       {"17", "8", "54", "54", "-", "82", "56"},
       "A5",
       "",
       std::string("set at 17 characters and 8 lines to the inch") + kFit + "A5"},
      {"the person's 10 characters to the inch fit Letter within narrower margins",
       {{"cpi", "10"}},
       kLetter,
       {"10", "6", "18", "54", "-", "80", "58"},
       "Letter",
       "",
       std::string("set with a left margin of 0.25 inch") + kFit + "Letter"},
      {"and fit A4 on its side",
       {{"cpi", "10"}},
       kA4,
       {"10", "8", "54", "54", "4", "104", "58"},
       "A4 landscape",
       "",
       std::string("set in landscape at 8 lines to the inch") + kFit + "A4"},
      {"12 characters to the inch fit A5 only on its side",
       {{"cpi", "12"}, {"media", "A5"}},
       kA5,
       {"12", "12", "54", "54", "4", "84", "58"},
       "A5 landscape",
       "",
       std::string("set in landscape at 12 lines to the inch") + kFit + "A5"},
      {"6 lines to the inch cannot hold a page of A5",
       {{"lpi", "6"}, {"media", "A5"}},
       kA5,
       {"17", "6", "54", "-", "-", "82", "43"},
       "A5",
       "your lpi=6 can't hold 26 double-spaced rows on A5 | each page of the listing takes 2 pages "
       "of paper",
       "set at 17 characters to the inch, so that 80 columns fit A5"},
      {"the person's own closer lines",
       {{"lpi", "8"}},
       kA4,
       {"12", "8", "54", "54", "-", "87", "83"},
       "A4",
       "",
       ""},
      {"the person's own margins take finer characters",
       {{"page-left", "72"}, {"page-right", "72"}},
       kA4,
       {"13", "6", "72", "54", "-", "81", "62"},
       "A4",
       "",
       std::string("set at 13 characters to the inch") + kFit + "A4"},
      {"the person's landscape takes closer lines",
       {{"landscape", "true"}},
       kA4,
       {"12", "8", "54", "54", "-", "125", "58"},
       "A4 landscape",
       "",
       std::string("set at 8 lines to the inch") + kFit + "A4 landscape"},
      {"upright asked for stays upright, and the rows wrap",
       {{"cpi", "10"}, {"orientation-requested", "3"}},
       kA4,
       {"10", "6", "-", "54", "3", "77", "62"},
       "A4",
       "your cpi=10 can't hold 80 columns on A4: rows will wrap | each page of the listing takes 2 "
       "pages of paper",
       ""},
      {"nothing of the person's fits",
       {{"cpi", "10"}, {"lpi", "6"}, {"media", "A5"}},
       kA5,
       {"10", "6", "-", "-", "-", "53", "43"},
       "A5",
       "your cpi=10 lpi=6 can't hold a page of the listing on A5: rows will wrap | each page of "
       "the "
       "listing takes 2 pages of paper",
       ""},
      {"characters to the inch that nothing prints at are left to the server",
       {{"cpi", "-12"}},
       kA4,
       {"-12", "6", "-", "54", "-", "0", "62"},
       "A4",
       "your cpi=-12 can't hold 80 columns on A4: rows will wrap",
       ""},
      {"a printer that cannot turn the page keeps it upright",
       {{"landscape", "true"}},
       kA4,
       {"12", "6", "54", "54", "-", "87", "62"},
       "A4",
       "printer Office can't print in landscape: the listing goes upright",
       "",
       kPlain},
  };
  for (const auto& c : cases) {
    // JobRequest refers to these options through a span, so they must last until plan_job()
    // returns.
    const std::vector<JobOption> destination = with(c.mine);
    const JobPlan plan = plan_job({"Office", destination, c.paper, c.available, kA4, c.limits});
    // In the order of the `layout` field, so that one comparison shows the whole layout when a
    // case fails.
    const std::vector<std::string> layout = {value(plan, "cpi"),
                                             value(plan, "lpi"),
                                             value(plan, "page-left"),
                                             value(plan, "page-top"),
                                             value(plan, "orientation-requested"),
                                             std::to_string(plan.model.columns),
                                             std::to_string(plan.model.lines)};
    EXPECT_EQ(c.layout, layout) << c.what;
    EXPECT_EQ(c.paper_name, plan.paper) << c.what;
    EXPECT_EQ(c.before, joined(plan.before)) << c.what;
    EXPECT_EQ(c.notice, plan.notice) << c.what;
    EXPECT_EQ("-", value(plan, "printer-info")) << c.what;
  }
}

// What the printer cannot do is not asked of it: the job goes with what it
// can, and the person is told before the listing.
TEST(JobOptionsTest, WhatThePrinterLacksIsReplacedAndTold) {
  const struct {
    const char* what;
    std::vector<JobOption> mine;
    bool available;
    const char* option;
    // The value as the print server knows it: A5 gives way to the fallback's `media`, not to its
    // `name`.
    const char* sent;
    const char* before;
    SheetModel model;
  } cases[] = {
      {"paper it has not",
       {{"media", "A5"}},
       false,
       "media",
       "iso_a4_210x297mm",
       "printer Office has no A5 paper: the listing goes on A4",
       {87, 62}},
      {"both sides on a printer with one",
       {{"sides", "two-sided-long-edge"}},
       true,
       "sides",
       "one-sided",
       "printer Office prints on one side only: the listing goes one-sided",
       {82, 56}},
      {"pages a side it cannot",
       {{"number-up", "2"}},
       true,
       "number-up",
       "1",
       "printer Office can't print 2 pages a side: the listing goes one a side",
       {82, 56}},
  };
  for (const auto& c : cases) {
    const std::vector<JobOption> destination = with(c.mine);
    // The request's paper is A5 in every case and the fallback A4, so the columns show which one
    // the text was laid out for: 87 on A4, or 82 on A5, where 348 points hold that many at 17
    // characters to the inch.
    const JobPlan plan = plan_job({"Office", destination, kA5, c.available, kA4, kPlain});
    EXPECT_EQ(c.sent, value(plan, c.option)) << c.what;
    EXPECT_EQ(c.before, joined(plan.before)) << c.what;
    EXPECT_EQ(c.model.columns, plan.model.columns) << c.what;
    // The model has to follow what is sent, not what was asked for, or the sheets would be counted
    // for a job the printer does not print.
    EXPECT_EQ(1, plan.model.number_up) << c.what;
    EXPECT_FALSE(plan.model.two_sided) << c.what;
  }
}

// number-up, sides, media and the server's defaults go as the destination
// gives them where the printer takes them, and count in the sheets; its
// description and state do not go at all.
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
  // Order counts in this comparison: what is kept stays in the destination's order, and the layout
  // options that were unset come after it, margins first. device-uri, printer-info and
  // marker-levels drop out.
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
  // Empty limits tell of no option, so two pages a side and both sides pass unchanged and reach
  // the model too.
  const JobPlan plan = plan_job({"Office", destination, kA4, true, kA4, {}});
  EXPECT_EQ(want, plan.options);
  EXPECT_EQ(2, plan.model.number_up);
  EXPECT_TRUE(plan.model.two_sided);
  EXPECT_EQ("", joined(plan.before));
}

}  // namespace
}  // namespace zobira

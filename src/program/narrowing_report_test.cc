/*
 * Compares the report's texts with complete expected strings, so a lost space or comma fails as
 * surely as a wrong figure. The figures are written into the cases or put together by `counted()`,
 * and no list is counted and no printer asked. What is tested is therefore the wording and layout
 * alone.
 */
#include "program/narrowing_report.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zobira {
namespace {

// The figures are passed on as given and none is worked out from another, so a case has to make
// them agree itself: 137 first names times 115 middle names are 15,755 combinations.
NarrowedCount counted(int first, int middle, long long combinations, int screens, int sheets) {
  NarrowedCount count;
  count.first_names = first;
  count.middle_names = middle;
  count.extent.combinations = combinations;
  count.extent.screens = screens;
  count.extent.sheets = sheets;
  return count;
}

TEST(NarrowingReportTest, CountTellsTheNamesLeftAndWhatTheListingTakes) {
  // The three cases take the three shapes of the report: both names, no middle name (its count of
  // 1 is not shown), and both lists emptied, where the two notes come before the figures and the
  // zeros are still printed.
  const struct {
    choice answers;
    NarrowedCount count;
    int first_whole, middle_whole;
    const char* text;
  } cases[] = {
      {{'J', 'A', "SMITH", 'M', 'S'},
       counted(137, 115, 15755, 352, 306),
       137,
       115,
       "J A, boys:\n"
       "  first names    137 of 137 (Jname-m.dat)\n"
       "  middle names   115 of 115 (Aname-m.dat)\n"
       "  combinations   15,755\n"
       "  screens        352\n"
       "  sheets         306\n"},
      {{'J', dash, "SMITH", 'F', 'S'},
       counted(20, 1, 20, 1, 1),
       170,
       1,
       "J, girls, no middle name:\n"
       "  first names    20 of 170 (Jname-f.dat)\n"
       "  middle names   none: each first name with the last name alone\n"
       "  combinations   20\n"
       "  screens        1\n"
       "  sheets         1\n"},
      {{'Q', 'X', "SMITH", 'F', 'S'},
       counted(0, 0, 0, 0, 0),
       6,
       9,
       "Q X, girls:\n"
       "  no first name beginning with Q is left by these settings\n"
       "  no middle name beginning with X is left by these settings\n"
       "  first names    0 of 6 (Qname-f.dat)\n"
       "  middle names   0 of 9 (Xname-f.dat)\n"
       "  combinations   0\n"
       "  screens        0\n"
       "  sheets         0\n"},
  };
  for (const auto& c : cases) {
    // count_report() returns a std::string, so this compares characters, not pointers.
    EXPECT_EQ(c.text, count_report(c.answers, c.count, c.first_whole, c.middle_whole));
  }
}

TEST(NarrowingReportTest, TheListsLeftWithoutANameInOneLine) {
  // U stands in both sexes in the last case: the same initial must be told once under each. The
  // first case has no lists and must give no text at all, not an opening without an end.
  const struct {
    std::vector<std::pair<char, char>> emptied;
    const char* note;
  } cases[] = {
      {{}, ""},
      {{{'Q', 'F'}}, "these settings leave no name in the girls' list Q"},
      {{{'Q', 'M'}, {'X', 'M'}}, "these settings leave no name in the boys' lists Q and X"},
      {{{'Q', 'M'}, {'U', 'M'}, {'X', 'M'}, {'U', 'F'}},
       "these settings leave no name in the boys' lists Q, U and X and the girls' list U"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.note, emptied_note(c.emptied));
}

// What the listing takes on the printer stands below the count, a line
// each, or nothing without a printer.
TEST(NarrowingReportTest, PaperStandsBelowTheCount) {
  // The braces make an empty vector, so the loop adds no heading either.
  EXPECT_EQ("", paper_report({}));
  EXPECT_EQ(
      "  on paper       printer P has no A5 paper: the listing goes on A4\n"
      "                 306 sheets of A4 on printer P\n",
      paper_report(
          {"printer P has no A5 paper: the listing goes on A4", "306 sheets of A4 on printer P"}));
}

}  // namespace
}  // namespace zobira

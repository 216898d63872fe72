#include "phases/listing_extent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "memory_system.h"
#include "posix/posix_system.h"

namespace zobira {
namespace {

choice answers_for(char first, char middle, const char* lastname, char sex = 'M') {
  choice answers;
  answers.firstinitial = first;
  answers.middleinitial = middle;
  std::strncpy(answers.lastname, lastname, sizeof answers.lastname - 1);
  answers.sex = sex;
  answers.dest = 'S';
  return answers;
}

// A list of `n` names Bo1 to Bo`n` after their count.
std::string numbered(int n) {
  std::string bytes = std::to_string(n) + "\n";
  for (int i = 1; i <= n; ++i) bytes += "Bo" + std::to_string(i) + "\n";
  return bytes;
}

// Each case: the two lists' bytes and what the listing makes of
// them. An entry of 19 characters or more is read as two; a right column
// equal to the left is left out and takes a row of its own on the screen; a
// screen page holds 23 rows and a sheet 26, and a page with no combination
// on it counts for nothing.
TEST(ListingExtentTest, CountsWhatTheListingWrites) {
  const struct {
    const char* name;
    std::string first;
    std::string middle;
    long long combinations;
    int screens;
    int sheets;
  } cases[] = {
      {"one of each", "1\nJo\n", "1\nAl\n", 1, 1, 1},
      {"a long entry read as two", "1\nJo\n", "3\nMary-Elizabeth-Josephine\nAnn\nBea\n", 4, 1, 1},
      {"equal neighbours in one column", "1\nJo\n", "2\nAl\nal\n", 1, 1, 1},
      {"an empty middle list", "2\nJo\nJim\n", "0\n", 0, 0, 0},
      {"a count larger than the list", "3\nJo\n", "2\nAl\nBo\n", 6, 1, 1},
      {"23 rows: one screen", "1\nJo\n", numbered(46), 46, 1, 1},
      {"24 rows: two screens", "1\nJo\n", numbered(48), 48, 2, 1},
      {"26 rows: one sheet", "1\nJo\n", numbered(52), 52, 2, 1},
      {"27 rows: two sheets", "1\nJo\n", numbered(54), 54, 2, 2},
  };
  for (const auto& c : cases) {
    MemoryFolder lists;
    lists.write("Jname-m.dat", c.first);
    lists.write("Aname-m.dat", c.middle);
    const ListingExtent extent =
        measure_listing(lists.system(), answers_for('J', 'A', "SMITH"), lists.dir());
    EXPECT_EQ(extent.combinations, c.combinations) << c.name;
    EXPECT_EQ(extent.screens, c.screens) << c.name;
    EXPECT_EQ(extent.sheets, c.sheets) << c.name;
    EXPECT_TRUE(extent.faults.empty()) << c.name;
  }
}

TEST(ListingExtentTest, AListThatCannotBeOpenedIsToldAndCountsNothing) {
  MemoryFolder lists;
  lists.write("Jname-m.dat", "1\nJo\n");
  const ListingExtent extent =
      measure_listing(lists.system(), answers_for('J', 'A', "SMITH"), lists.dir());
  EXPECT_EQ(extent.combinations, 0);
  ASSERT_EQ(extent.faults.missing.size(), 1u);
  EXPECT_EQ(extent.faults.missing[0], "Aname-m.dat");
}

TEST(ListingExtentTest, TheShippedListsForTheWorkedExample) {
  PosixSystem system;
  const ListingExtent all = measure_listing(system, answers_for('J', 'A', "SMITH"), "data");
  EXPECT_TRUE(all.faults.empty()) << (all.faults.missing.empty() ? "" : all.faults.missing[0]);
  EXPECT_EQ(all.screens, 352);
  EXPECT_EQ(all.sheets, 306);
  EXPECT_EQ(all.combinations, 15755);
}

}  // namespace
}  // namespace zobira

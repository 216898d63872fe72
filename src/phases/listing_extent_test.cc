#include "phases/listing_extent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/console.h"
#include "console/document_printer.h"
#include "memory_system.h"
#include "posix/posix_system.h"
#include "scripted_terminal.h"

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

// The document a listing of `answers` to the printer makes with `lists`.
std::string printed(MemoryFolder& lists, choice answers) {
  ScriptedTerminal terminal;
  terminal.type(" ");  // the end prompt
  Console console(terminal);
  DocumentPrinter printer;
  answers.dest = 'P';
  listing(console, printer, lists.system(), answers, lists.dir());
  return printer.finish();
}

// The print job's size as the listing then makes it, for lists of every
// shape (long names, names of code page 437 beyond ASCII, a page's end on
// the last line, no combination at all); and, with a stop, measured only
// until it is past the stop.
TEST(ListingExtentTest, ThePrintJobsSizeIsTheDocumentsTheListingMakes) {
  const struct {
    const char* name;
    std::string first;
    std::string middle;
  } cases[] = {
      {"one of each", "1\nJo\n", "1\nAl\n"},
      {"names beyond ASCII", "2\nF\x82lix\nJo\n", "3\nAl\x94\nAnn\nBea\n"},
      {"26 rows: one sheet whole", "1\nJo\n", numbered(52)},
      {"many sheets", "40\nJo\n", numbered(99)},
      {"an empty middle list", "2\nJo\nJim\n", "0\n"},
  };
  for (const auto& c : cases) {
    MemoryFolder lists;
    lists.write("Jname-m.dat", c.first);
    lists.write("Aname-m.dat", c.middle);
    const choice answers = answers_for('J', 'A', "SMITH");
    const uint64_t size = printed(lists, answers).size();
    EXPECT_EQ(size, measure_listing(lists.system(), answers, lists.dir()).print_bytes) << c.name;
    EXPECT_EQ(size, measure_print_job(lists.system(), answers, lists.dir())) << c.name;
    EXPECT_EQ(size, measure_print_job(lists.system(), answers, lists.dir(), size)) << c.name;
    // Counted only up to a stop, the rest of the extent as it is.
    const ListingExtent whole = measure_listing(lists.system(), answers, lists.dir());
    const ListingExtent stopped = measure_listing(lists.system(), answers, lists.dir(), 10);
    EXPECT_EQ(whole.sheets, stopped.sheets) << c.name;
    EXPECT_EQ(whole.combinations, stopped.combinations) << c.name;
    EXPECT_EQ(size > 10, stopped.print_bytes > 10) << c.name;
  }
  MemoryFolder lists;
  lists.write("Jname-m.dat", "40\nJo\n");
  lists.write("Aname-m.dat", numbered(99));
  const choice answers = answers_for('J', 'A', "SMITH");
  const uint64_t whole = printed(lists, answers).size();
  for (const uint64_t stop : {uint64_t{0}, uint64_t{1000}, whole - 1}) {
    const uint64_t measured = measure_print_job(lists.system(), answers, lists.dir(), stop);
    EXPECT_GT(measured, stop);
    EXPECT_LE(measured, stop + 2 * 39 + 8) << "one line past the stop at most: " << stop;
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

#include "phases/listing_extent.h"

#include <algorithm>

#include "console/console.h"
#include "console/printer.h"
#include "console/terminal.h"

namespace zobira {
namespace {

// A terminal with nobody at it: every key a space, every pause over at once.
class UnwatchedTerminal : public Terminal {
 public:
  void show(const Screen&) override {}
  Key read_key() override { return {' ', 0x39}; }
  void sleep_ms(int) override {}
  void bell() override {}
};

// A printer that takes the job and keeps none of it.
class DiscardingPrinter : public Printer {
 public:
  void text(std::string_view) override {}
  void layout(std::string_view) override {}
};

// Counts the combinations written and the last page that held one.
class Tally : public ListingObserver {
 public:
  void combination_written(const WrittenCombination& combination) override {
    ++combinations;
    last_page = std::max(last_page, combination.page);
  }
  long long combinations = 0;
  int last_page = 0;
};

// Runs the listing of `answers` to `dest` and tallies what it wrote.
Tally tally(System& system, choice answers, char dest, const char* directory, ListFaults& faults) {
  UnwatchedTerminal terminal;
  Console console(terminal);
  DiscardingPrinter printer;
  Tally written;
  answers.dest = dest;
  faults = listing(console, printer, system, answers, directory, &written);
  return written;
}

}  // namespace

ListingExtent measure_listing(System& system, const choice& answers, const char* directory) {
  ListingExtent extent;
  const Tally screen = tally(system, answers, 'S', directory, extent.faults);
  ListFaults paper_faults;
  const Tally paper = tally(system, answers, 'P', directory, paper_faults);
  extent.combinations = screen.combinations;
  extent.screens = screen.last_page;
  extent.sheets = paper.last_page;
  return extent;
}

}  // namespace zobira

#include "phases/listing_extent.h"

#include <algorithm>

#include "console/console.h"
#include "console/document_printer.h"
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

// A printer that takes the job and keeps none of it: it makes the
// document only to count its bytes, up to `stop_past` of them; past that it
// makes no more of it and, when the listing is to end there (`stop`), loses
// the job.
class MeasuringPrinter : public DocumentPrinter {
 public:
  MeasuringPrinter(uint64_t stop_past, bool stop)
      : DocumentPrinter(0), stop_past_(stop_past), stop_(stop) {}
  void text(std::string_view bytes) override {
    if (!past()) DocumentPrinter::text(bytes);
  }
  void layout(std::string_view bytes) override {
    if (!past()) DocumentPrinter::layout(bytes);
  }
  std::string_view failure() const override { return stop_ && past() ? "measured" : ""; }
  // The document's bytes once the listing is over.
  uint64_t document_bytes() {
    finish();
    return has_text() ? size() : 0;
  }

 private:
  bool past() const { return size() > stop_past_; }

  const uint64_t stop_past_;
  const bool stop_;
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

// Runs the listing of `answers` to `dest` on `printer` and tallies what it
// wrote.
Tally tally(System& system, choice answers, char dest, const char* directory,
            MeasuringPrinter& printer, ListFaults& faults) {
  UnwatchedTerminal terminal;
  Console console(terminal);
  Tally written;
  answers.dest = dest;
  faults = listing(console, printer, system, answers, directory, &written);
  return written;
}

}  // namespace

ListingExtent measure_listing(System& system, const choice& answers, const char* directory,
                              uint64_t print_stop) {
  ListingExtent extent;
  MeasuringPrinter unused(0, false);
  const Tally screen = tally(system, answers, 'S', directory, unused, extent.faults);
  ListFaults paper_faults;
  MeasuringPrinter printer(print_stop, false);
  const Tally paper = tally(system, answers, 'P', directory, printer, paper_faults);
  extent.combinations = screen.combinations;
  extent.screens = screen.last_page;
  extent.sheets = paper.last_page;
  extent.print_bytes = printer.document_bytes();
  return extent;
}

uint64_t measure_print_job(System& system, const choice& answers, const char* directory,
                           uint64_t stop_past) {
  MeasuringPrinter printer(stop_past, true);
  ListFaults faults;
  tally(system, answers, 'P', directory, printer, faults);
  return printer.document_bytes();
}

}  // namespace zobira

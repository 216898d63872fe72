// Shared by the benchmarks and the measuring tools: a printer that looks at
// every byte it is given, a terminal that answers every key read at once, and
// a listing of generated lists on them.
#ifndef ZOBIRA_BENCH_BENCH_LISTS_H_
#define ZOBIRA_BENCH_BENCH_LISTS_H_

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "choice.h"
#include "console/console.h"
#include "console/printer.h"
#include "console/terminal.h"
#include "listing/listing.h"
#include "listing_support.h"
#include "test_folder.h"

namespace zobira {

// A printer that does with each byte what a real one must at the least: it
// looks at it. It counts the bytes, the line feeds (lines fed) and the form
// feeds (pages fed), one byte at a time, so that every byte written costs
// the same whoever writes it, and a listing cannot look fast merely because
// each call is cheap.
class CountingPrinter : public Printer {
 public:
  void text(std::string_view bytes) override { write(bytes); }
  void layout(std::string_view bytes) override { write(bytes); }
  void write(std::string_view bytes) {
    uint64_t lines = 0;
    uint64_t pages = 0;
    for (const char c : bytes) {
      lines += c == '\n';
      pages += c == '\f';
    }
    lines_ += lines;
    pages_ += pages;
    count_ += bytes.size();
  }
  uint64_t count() const { return count_; }
  uint64_t lines() const { return lines_; }
  uint64_t pages() const { return pages_; }

 private:
  uint64_t count_ = 0;
  uint64_t lines_ = 0;
  uint64_t pages_ = 0;
};

// A terminal that keeps nothing, never waits and answers every key read
// with 'x'; it counts the frames shown and the keys read.
class AnyKeyTerminal : public Terminal {
 public:
  void show(const Screen&) override { ++frames; }
  Key read_key() override {
    ++keys;
    return {'x', 0};
  }
  void sleep_ms(int) override {}
  void bell() override {}
  uint64_t frames = 0;
  uint64_t keys = 0;
};

// One whole listing of the generated lists in `lists` to `dest` ('P' or
// 'S'), on `terminal`, printing to `printer`.
inline void list_generated(const TestFolder& lists, char dest, Terminal& terminal,
                           Printer& printer) {
  Console console(terminal);
  console.textattr(kNormalAttr);
  listing(console, printer, generated_choice(dest), lists.dir());
}

}  // namespace zobira

#endif  // ZOBIRA_BENCH_BENCH_LISTS_H_

// The listing of two lists of 999 names to a printer that counts bytes,
// against a plain copy of the same number of bytes to the same printer.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_lists.h"
#include "console/test_terminal.h"
#include "listing/listing.h"

namespace zobira {
namespace {

constexpr int kNames = 999;

// One whole listing to `printer`; the printer's byte count grows by its size.
void list_once(const TestLists& lists, Printer& printer) {
  TestTerminal terminal;
  terminal.keep_last_frame_only();
  terminal.type("x");
  Console console(terminal);
  console.textattr(kNormalAttr);
  listing(console, printer, generated_choice('P'), lists.dir());
}

uint64_t listing_size(const TestLists& lists) {
  CountingPrinter printer;
  list_once(lists, printer);
  return printer.count();
}

void BM_ListingToPrinter(benchmark::State& state) {
  TestLists lists;
  write_generated_lists(lists, kNames);
  CountingPrinter printer;
  for (auto _ : state) list_once(lists, printer);
  benchmark::DoNotOptimize(printer.last());
  state.SetBytesProcessed(static_cast<int64_t>(printer.count()));
}
BENCHMARK(BM_ListingToPrinter)->Unit(benchmark::kMillisecond);

// The listing's bytes copied from memory in writes of range(0) bytes.
void BM_PlainCopyToPrinter(benchmark::State& state) {
  TestLists lists;
  write_generated_lists(lists, kNames);
  const uint64_t size = listing_size(lists);
  const std::vector<char> source(static_cast<size_t>(state.range(0)), 'x');
  CountingPrinter printer;
  for (auto _ : state) {
    for (uint64_t left = size; left > 0;) {
      const size_t chunk = left < source.size() ? static_cast<size_t>(left) : source.size();
      printer.write({source.data(), chunk});
      left -= chunk;
    }
  }
  benchmark::DoNotOptimize(printer.last());
  state.SetBytesProcessed(static_cast<int64_t>(printer.count()));
}
BENCHMARK(BM_PlainCopyToPrinter)->Arg(82)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zobira

BENCHMARK_MAIN();

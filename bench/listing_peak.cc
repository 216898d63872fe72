// Runs one listing of two generated lists of N names each to a counting
// printer and prints the bytes listed and the process's peak resident size,
// for comparing sizes of lists:   zobira_listing_peak N [P|S]
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "bench_lists.h"

int main(int argc, char** argv) {
  using namespace zobira;
  const int n = argc > 1 ? std::atoi(argv[1]) : 999;
  const char dest = argc > 2 ? argv[2][0] : 'P';
  if (n < 1 || n > 999 || (dest != 'P' && dest != 'S')) {
    std::fprintf(stderr, "usage: %s N(1-999) [P|S]\n", argv[0]);
    return 2;
  }
  TestLists lists;
  write_generated_lists(lists, n);
  CountingPrinter printer;
  AnyKeyTerminal terminal;
  list_generated(lists, dest, terminal, printer);
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%dx%d to %c: %llu printer bytes, %llu frames, peak RSS %ld KiB\n", n, n, dest,
              static_cast<unsigned long long>(printer.count()),
              static_cast<unsigned long long>(terminal.frames), usage.ru_maxrss);
  return 0;
}

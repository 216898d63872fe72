// The generated lists for the measuring script (bench/measure.py):
//
//   zobira_bench_lists write DIR N
//     writes Aname-m.dat and Bname-m.dat of N names each into DIR;
//   zobira_bench_lists page-cells DIR FIRST MIDDLE
//     lists the boys' names of the lists in DIR for the initials FIRST and
//     MIDDLE ('-' for none) with the last name SMITH to the screen on the
//     scripted terminal and prints, for the first two page turns, the number
//     of cells (character or attribute) that differ between the screens
//     shown at one page prompt and the next: "1-2 CELLS" and "2-3 CELLS".
#include "bench_lists.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "memory_printer.h"
#include "scripted_terminal.h"

namespace zobira {
namespace {

int differing_cells(const Screen& a, const Screen& b) {
  int cells = 0;
  for (size_t k = 0; k < a.cells.size(); ++k) cells += a.cells[k] == b.cells[k] ? 0 : 1;
  return cells;
}

int page_cells(const char* dir, char first, char middle) {
  ScriptedTerminal terminal;
  std::vector<Screen> at_keys;  // the screen shown at every key read
  terminal.on_key_read([&] { at_keys.push_back(terminal.shown()); });
  terminal.type("xx");
  terminal.press("Esc");
  Console console(terminal);
  console.textattr(kNormalAttr);
  MemoryPrinter printer;
  try {
    listing(console, printer, {first, middle, "SMITH", 'M', 'S'}, dir);
  } catch (const ScriptExhausted&) {
  }
  if (at_keys.size() < 3) {
    std::fprintf(stderr, "the lists give fewer than three pages\n");
    return 1;
  }
  for (size_t k = 1; k < 3; ++k) {
    std::printf("%zu-%zu %d\n", k, k + 1, differing_cells(at_keys[k - 1], at_keys[k]));
  }
  return 0;
}

}  // namespace
}  // namespace zobira

int main(int argc, char** argv) {
  const int n = argc == 4 ? std::atoi(argv[3]) : 0;
  if (n >= 1 && n <= 999 && std::strcmp(argv[1], "write") == 0) {
    zobira::write_generated_lists(argv[2], n);
    return 0;
  }
  if (argc == 5 && std::strcmp(argv[1], "page-cells") == 0 && argv[3][0] != '\0' &&
      argv[4][0] != '\0') {
    return zobira::page_cells(argv[2], static_cast<char>(std::toupper(argv[3][0])),
                              static_cast<char>(std::toupper(argv[4][0])));
  }
  std::fprintf(stderr, "usage: %s write DIR N(1-999) | page-cells DIR FIRST MIDDLE\n", argv[0]);
  return 2;
}

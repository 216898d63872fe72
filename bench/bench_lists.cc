// The generated lists for the measuring script (bench/measure.py):
//
//   zobira_bench_lists write DIR N
//     writes Aname-m.dat and Bname-m.dat of N names each into DIR;
//   zobira_bench_lists page-bytes DIR FIRST MIDDLE TERM
//     lists the boys' names of the lists in DIR for the initials FIRST and
//     MIDDLE ('-' for none) with the last name SMITH to the screen on the
//     scripted terminal and prints, for the first two page turns, the number
//     of cells (character or attribute) that differ between the screens
//     shown at one page prompt and the next, and the least bytes that turn
//     the page on a terminal of type TERM in a UTF-8 locale (least_bytes.h):
//     "1-2 CELLS BYTES" and "2-3 CELLS BYTES".
#include "bench_lists.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "least_bytes.h"
#include "memory_printer.h"
#include "scripted_terminal.h"
#include "terminal/terminfo.h"

namespace zobira {
namespace {

int differing_cells(const Screen& a, const Screen& b) {
  int cells = 0;
  for (size_t k = 0; k < a.cells.size(); ++k) cells += a.cells[k] == b.cells[k] ? 0 : 1;
  return cells;
}

int page_bytes(const char* dir, char first, char middle, const char* term) {
  ScriptedTerminal terminal;
  std::vector<size_t> at_keys;  // the frame shown at every key read
  terminal.on_key_read([&] { at_keys.push_back(terminal.frames().size() - 1); });
  terminal.type("xx");
  terminal.press("Esc");
  Console console(terminal);
  console.textattr(kNormalAttr);
  MemoryPrinter printer;
  try {
    PosixSystem system;
    listing(console, printer, system, {first, middle, "SMITH", 'M', 'S'}, dir);
  } catch (const ScriptExhausted&) {
  }
  if (at_keys.size() < 3) {
    std::fprintf(stderr, "the lists give fewer than three pages\n");
    return 1;
  }
  load_terminal_type(term);
  const TerminalCodes codes = terminal_codes();
  const std::array<Glyph, 256> glyphs = terminal_glyphs(true);
  const ColourScheme colours(terminal_colours());
  const LeastBytes least(codes, glyphs, colours);
  std::optional<TerminalLook> look;
  std::vector<size_t> bytes;  // for each frame from the one before
  Screen shown;
  for (const ScriptedTerminal::Frame& frame : terminal.frames()) {
    bytes.push_back(least.frame(shown, frame.screen, look));
    shown = frame.screen;
  }
  for (size_t k = 1; k < 3; ++k) {
    const Screen& before = terminal.frames()[at_keys[k - 1]].screen;
    const Screen& after = terminal.frames()[at_keys[k]].screen;
    if (at_keys[k] != at_keys[k - 1] + 1) {
      std::fprintf(stderr, "more than one frame between two page prompts\n");
      return 1;
    }
    std::printf("%zu-%zu %d %zu\n", k, k + 1, differing_cells(before, after), bytes[at_keys[k]]);
  }
  return 0;
}

}  // namespace
}  // namespace zobira

int main(int argc, char** argv) {
  const int n = argc == 4 ? std::atoi(argv[3]) : 0;
  if (n >= 1 && n <= 9999 && std::strcmp(argv[1], "write") == 0) {
    zobira::write_generated_lists(argv[2], n);
    return 0;
  }
  if (argc == 6 && std::strcmp(argv[1], "page-bytes") == 0 && argv[3][0] != '\0' &&
      argv[4][0] != '\0') {
    return zobira::page_bytes(argv[2], static_cast<char>(std::toupper(argv[3][0])),
                              static_cast<char>(std::toupper(argv[4][0])), argv[5]);
  }
  std::fprintf(stderr, "usage: %s write DIR N(1-9999) | page-bytes DIR FIRST MIDDLE TERM\n",
               argv[0]);
  return 2;
}

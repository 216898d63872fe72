/*
 * Loads a terminal type's database entry as terminfo's current one and builds a painter from it.
 */
#include <stdexcept>
#include <string>

#include "bench_lists.h"
#include "terminal/terminfo.h"
// Last: it defines macros named like the terminal's capabilities.
#include <term.h>

namespace zobira {

void load_terminal_type(const char* term) {
  int error = 0;
  // With an error pointer given, setupterm returns on failure instead of ending the process.
  if (setupterm(term, STDERR_FILENO, &error) != 0) {
    throw std::runtime_error(std::string("no terminal database entry for ") + term);
  }
}

ScreenPainter painter_for(const char* term) {
  // Must come first: the look-ups below read the loaded entry.
  load_terminal_type(term);
  return ScreenPainter(terminal_codes(), terminal_glyphs(true), ColourScheme(terminal_colours()),
                       kColumns, kRows);
}

}  // namespace zobira

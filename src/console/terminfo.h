// What the terminal database says about the terminal in use: the codes the
// screen painter draws with, how many colours it has, and how each code
// page 437 byte goes out on it. Valid once curses has set the terminal up.
#ifndef ZOBIRA_CONSOLE_TERMINFO_H_
#define ZOBIRA_CONSOLE_TERMINFO_H_

#include <array>

#include "console/screen_painter.h"

namespace zobira {

// The painter's codes, "" for those the terminal lacks.
TerminalCodes terminal_codes();

// The number of colours, 0 for a terminal without them.
int terminal_colours();

// Every byte's glyph: in a UTF-8 locale its Unicode character; elsewhere a
// character of the terminal's line-drawing set where one looks alike, or the
// nearest ASCII character.
std::array<Glyph, 256> terminal_glyphs(bool utf8);

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_TERMINFO_H_

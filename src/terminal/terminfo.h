// What the terminal database says about the terminal in use: the codes the
// screen painter draws with, how many colours it has, and how each code
// page 437 byte goes out on it. Valid once curses has set the terminal up.
#ifndef ZOBIRA_TERMINAL_TERMINFO_H_
#define ZOBIRA_TERMINAL_TERMINFO_H_

#include <array>
#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/screen_painter.h"

namespace zobira {

// Before curses sets the terminal up: throws std::runtime_error when the
// terminal type `type` (TERM, may be null) is not set, is not known, or
// cannot move the cursor to a place, so that it cannot show the screen;
// std::bad_alloc when memory ran out while looking it up.
void check_terminal_type(const char* type);

// The painter's codes, "" for those the terminal lacks.
TerminalCodes terminal_codes();

// The strings the terminal's keys send, for the keys whose PC codes every
// terminal agrees on: the cursor and editing keys, F1 to F12, Shift+Tab and
// the keypad's centre. (What the higher function key numbers stand for
// differs from one terminal to the next; the key decoder reads modified
// keys from their sequences.) They stay valid while curses has the
// terminal.
std::vector<KeyString> terminal_key_strings();

// The number of colours, 0 for a terminal without them.
int terminal_colours();

// Whether the terminal has a second screen for full-screen programs (smcup),
// so that the shell's screen comes back as it was when the program ends.
bool terminal_has_alternate_screen();

// Every byte's glyph: in a UTF-8 locale its Unicode character; elsewhere a
// character of the terminal's line-drawing set where one looks alike, the
// full block as a space in reverse video, or the nearest ASCII character.
std::array<Glyph, 256> terminal_glyphs(bool utf8);

}  // namespace zobira

#endif  // ZOBIRA_TERMINAL_TERMINFO_H_

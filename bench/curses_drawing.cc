// Puts every cell of a frame into the curses window under the colour pair for its look, then
// leaves it to one refresh to find and send what changed.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include "curses_drawing.h"

#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <stdexcept>

#include "console/cp437.h"
#include "terminal/colour_scheme.h"

namespace zobira {
namespace {

// One colour pair for each foreground and background of the 16 colours.
short pair_for(const TerminalLook& look) { return static_cast<short>(1 + look.fg * 16 + look.bg); }

}  // namespace

CursesDrawingTerminal::CursesDrawingTerminal(const char* term, int fd) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  // Each stream gets its own copy of fd, so closing them in the destructor leaves the caller's
  // descriptor open.
  out_ = fdopen(dup(fd), "w");
  in_ = fdopen(dup(fd), "r");
  curses_ = out_ && in_ ? newterm(term, out_, in_) : nullptr;
  if (curses_ == nullptr) throw std::runtime_error("curses can't use the terminal");
  raw();
  noecho();
  nonl();
  start_color();
  for (short fg = 0; fg < 16; ++fg) {
    // Pair 0 can't be redefined, so numbering starts at 1: fg 1 on bg 4 is pair 1 + 16 + 4 = 21.
    for (short bg = 0; bg < 16; ++bg) init_pair(pair_for({fg, bg}), fg, bg);
  }
}

CursesDrawingTerminal::~CursesDrawingTerminal() {
  // Curses still writes through out_ here, so the streams are closed last.
  endwin();
  delscreen(curses_);
  std::fclose(out_);
  std::fclose(in_);
}

void CursesDrawingTerminal::show(const Screen& screen) {
  static const ColourScheme colours(256);
  for (int y = 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      const Cell cell = screen.at(x, y);
      const TerminalLook look = colours.look(cell.attr);
      const wchar_t text[] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), L'\0'};
      const attr_t attrs = (look.bold ? A_BOLD : 0) | (look.blink ? A_BLINK : 0);
      cchar_t glyph;
      setcchar(&glyph, text, attrs, pair_for(look), nullptr);
      // Screen places count from 1, curses's from 0.
      mvwadd_wch(stdscr, y - 1, x - 1, &glyph);
    }
  }
  // The refresh leaves the terminal's cursor at the window's, so this move comes first.
  wmove(stdscr, screen.cursor_y - 1, screen.cursor_x - 1);
  wrefresh(stdscr);
  std::fflush(out_);
}

}  // namespace zobira

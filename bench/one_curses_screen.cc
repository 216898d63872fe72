// The yardstick for the program's first frame (bench/measure.py): the least
// a curses program does to show one 80x25 screen. It takes over the
// terminal, fills every row with text in light grey on blue, shows it,
// pauses 2 s (so that the frame stands alone, as the title's does) and ends.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_CTYPE, "");
  initscr();
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  wbkgdset(stdscr, COLOR_PAIR(1));
  for (int y = 0; y < 25; ++y) {
    mvwprintw(stdscr, y, 0, "%-79s", "Row of the one curses screen, light grey on blue");
  }
  wrefresh(stdscr);
  napms(2000);
  endwin();
  return 0;
}

// How the PC's attribute bytes (background * 16 + foreground, bit 7 blink)
// look on a curses terminal with a given number of colours and colour pairs.
// Every pair the program can use is fixed at start, so that no cell already
// on the screen changes colour later.
#ifndef ZOBIRA_CONSOLE_COLOUR_SCHEME_H_
#define ZOBIRA_CONSOLE_COLOUR_SCHEME_H_

#include <cstdint>
#include <vector>

namespace zobira {

// Curses colour number for a PC colour 0-7 (the PC counts blue, green, red;
// curses red, green, blue).
int curses_colour(int pc_colour);

// The look of one attribute: its colour pair and the curses colours of that
// pair, -1 on a terminal without colours.
struct CursesLook {
  int pair = 0;
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool operator==(const CursesLook&) const = default;
};

struct CursesPair {
  int number;
  int fg;
  int bg;
};

class ColourScheme {
 public:
  // `colours` and `pairs` are what the terminal offers (COLORS, COLOR_PAIRS;
  // 0 for a terminal without colours). With 16 colours or more the bright
  // foregrounds are colours 8 to 15, with 8 they are the dark ones in bold.
  ColourScheme(int colours, int pairs);

  CursesLook look(uint8_t attr) const;
  // The pairs to set up at start, each once.
  const std::vector<CursesPair>& pairs() const { return pairs_; }
  // True when light grey on black has to make do with pair 0 (a terminal of
  // 64 pairs): curses must then keep pair 0 light grey on black instead of
  // the terminal's own colours.
  bool needs_pair_zero() const { return needs_pair_zero_; }

 private:
  CursesLook looks_[128];
  std::vector<CursesPair> pairs_;
  bool needs_pair_zero_ = false;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_COLOUR_SCHEME_H_

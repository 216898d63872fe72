// Works out the bytes that take a terminal from the screen it shows to the
// next one. Only cells that look different are sent, each colour is set
// once for a run of cells that share it, the blank end of a row is erased where the terminal erases
// in the current background, and the cursor takes the shortest way the terminal offers, writing a
// few unchanged cells again where that is shorter than a move. The painter knows the terminal only
// by its codes, so that it can be tested without one.
#ifndef ZOBIRA_TERMINAL_SCREEN_PAINTER_H_
#define ZOBIRA_TERMINAL_SCREEN_PAINTER_H_

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "terminal/colour_scheme.h"

namespace zobira {

// A terminal's codes as terminfo strings, "" where it has none, and how to
// fill in their parameters. Rows and columns count from 0.
struct TerminalCodes {
  std::function<std::string(const std::string& code, int first, int second)> fill;
  std::string move;        // cup: row, column
  std::string home;        // to the top left
  std::string column;      // hpa: column
  std::string row;         // vpa: row
  std::string right;       // cuf: columns
  std::string left_one;    // cub1
  std::string down_one;    // cud1: the same column of the next row
  std::string line_start;  // cr
  std::string next_tab;    // ht, where the tab stops are every eight columns
  std::string erase_line;  // el
  std::string normal;      // sgr0
  std::string foreground;  // setaf: colour
  std::string background;  // setab: colour
  std::string bold;
  std::string blink;
  std::string reverse;            // rev
  std::string line_drawing_on;    // smacs
  std::string line_drawing_off;   // rmacs
  bool erases_in_colour = false;  // bce: erasing fills with the current background
  // am without xenl: writing the last cell of the terminal scrolls it.
  bool scrolls_at_last_cell = false;
};

// How a code page 437 byte goes to the terminal: its bytes, whether they
// are taken from the line-drawing set, and whether they are shown in
// reverse video (a full block as a reversed space).
struct Glyph {
  std::string bytes = " ";
  bool line_drawing = false;
  bool reverse = false;
  bool blank() const { return bytes == " " && !reverse; }
};

class ScreenPainter {
 public:
  // `codes.move` must not be empty. `width` and `height` are the
  // terminal's, at least 80 by 25 while it is painted.
  ScreenPainter(TerminalCodes codes, const std::array<Glyph, 256>& glyphs,
                const ColourScheme& colours, int width, int height);

  // The terminal's size after a resize. Erasing to the end of a row is only
  // used where the row ends where the screen does; on a terminal that
  // scrolls when its last cell is written, that cell is left unwritten.
  void set_size(int width, int height) {
    width_ = width;
    height_ = height;
  }

  // Someone else has drawn on the terminal: the next frame paints every
  // cell, not knowing where the cursor is or what colours are set.
  void forget();

  // The bytes that show `next`, its cursor included.
  std::string paint(const Screen& next);

  // The bytes that leave the terminal in its normal colours and character
  // set with the cursor at the top left, for whoever draws next; forgets.
  std::string hand_back();

  // The bytes that print the rows of `screen` from `first` on as text at
  // the cursor, in their colours, each row ended by the normal colours and
  // CR LF: the screen once more on the terminal's normal screen after the
  // end. They go down to the last row that shows anything or the cursor's
  // row, whichever is lower (at least row `first`), so that blank rows below
  // push nothing off the top and what comes next starts on the row below.
  std::string print_back(const Screen& screen, int first);

  // The bytes that leave a terminal of `screen`'s height that still shows
  // `screen` (one with no alternate screen, after the end) with the screen
  // whole and the cursor at the start of the row below its last row in use,
  // the rows below erased in the normal colours. Only when that last row is
  // the bottom one is it printed again, and its line end scrolls.
  std::string leave_in_place(const Screen& screen);

 private:
  bool looks_same(Cell a, Cell b) const { return a == b || appearance(a) == appearance(b); }
  uint16_t appearance(Cell cell) const {
    return appearance_[cell.ch] << 8 | look_class_[cell.attr];
  }
  // The look a cell is drawn in: its attribute's, reversed for a glyph
  // drawn as its background.
  TerminalLook look_of(Cell cell) const {
    TerminalLook look = looks_[cell.attr];
    look.reverse = glyphs_[cell.ch].reverse;
    return look;
  }
  int last_row_in_use(const Screen& screen, int first) const;
  struct Way;  // one way of moving the cursor
  int blank_end_of_row(const Screen& next, int y) const;
  bool erase_rest(std::string& out, const Screen& next, int x, int y);
  void move(std::string& out, int x, int y, const Screen& next);
  Way along_row(int from, int to, int y, const Screen& next) const;
  Way rightwards(int from, int to, int y, const Screen& next) const;
  Way rewrite(int from, int to, int y, const Screen& next) const;
  void write(std::string& out, const Way& way, int x, int y, const Screen& next) const;
  bool writes_as_is(Cell cell) const;
  void set_look(std::string& out, const TerminalLook& look);
  void set_line_drawing(std::string& out, bool on);
  void put(std::string& out, int x, int y, Cell cell);
  using Code = std::string TerminalCodes::*;
  const std::string& fill(Code code, int first, int second = 0) const;

  TerminalCodes codes_;
  std::array<Glyph, 256> glyphs_;
  ColourScheme colours_;
  bool uses_line_drawing_ = false;
  // Worked out once from the glyphs and colours, for the cell-by-cell
  // comparisons: each byte's and each attribute's look, and numbers that
  // are equal for bytes (attributes) that the terminal shows alike.
  std::array<TerminalLook, 256> looks_;
  std::array<uint8_t, 256> appearance_;
  std::array<uint8_t, 256> look_class_;
  std::array<bool, 256> blank_;
  // The codes that take parameters, each filled once for each pair of
  // parameters within the screen and the colours: the terminal library
  // takes far longer to fill one than a cell costs otherwise.
  struct FilledCode {
    Code code;
    int first_limit;  // the parameters kept are below these
    int second_limit;
    std::vector<std::string> text = {};  // by first * second_limit + second
    std::vector<bool> filled = {};
  };
  mutable std::vector<FilledCode> filled_;
  mutable std::string scratch_;  // a code filled beyond the tables
  int width_;
  int height_;

  Screen shown_;        // what the terminal shows, where known_
  bool known_ = false;  // shown_ holds what the terminal shows
  int x_ = -1;          // the terminal's cursor, -1 where not known
  int y_ = -1;
  std::optional<TerminalLook> look_;  // the colours set, where known
  std::optional<bool> line_drawing_;  // the character set chosen, where known
};

}  // namespace zobira

#endif  // ZOBIRA_TERMINAL_SCREEN_PAINTER_H_

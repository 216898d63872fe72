// Works out the bytes that take a terminal from the screen it shows to the
// next one. Only cells that look different are sent, each colour is set
// once for a run of cells that share it, the blank end of a row is erased where the terminal erases
// in the current background, and the cursor takes the shortest way the terminal offers, writing a
// few unchanged cells again where that is shorter than a move. The painter knows the terminal only
// by its codes, so that it can be tested without one.
#ifndef ZOBIRA_CONSOLE_SCREEN_PAINTER_H_
#define ZOBIRA_CONSOLE_SCREEN_PAINTER_H_

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "console/colour_scheme.h"
#include "console/screen.h"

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
  std::string line_drawing_on;    // smacs
  std::string line_drawing_off;   // rmacs
  bool erases_in_colour = false;  // bce: erasing fills with the current background
  // am without xenl: writing the last cell of the terminal scrolls it.
  bool scrolls_at_last_cell = false;
};

// How a code page 437 byte goes to the terminal: its bytes, and whether they
// are taken from the line-drawing set.
struct Glyph {
  std::string bytes = " ";
  bool line_drawing = false;
  bool blank() const { return bytes == " "; }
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

  // The bytes that print rows `first` to `last` of `screen` as text at the
  // cursor, in their colours, each row ended by the normal colours and CR
  // LF: the screen once more on the terminal's normal screen after the end.
  std::string print_back(const Screen& screen, int first, int last);

 private:
  bool looks_same(Cell a, Cell b) const;
  bool erase_rest(std::string& out, const Screen& next, int x, int y);
  void move(std::string& out, int x, int y, const Screen& next);
  std::string along_row(int from, int to, int y, const Screen& next) const;
  std::optional<std::string> rightwards(int from, int to, int y, const Screen& next) const;
  std::optional<std::string> rewrite(int from, int to, int y, const Screen& next) const;
  bool writes_as_is(const Glyph& glyph, uint8_t attr) const;
  void set_look(std::string& out, const TerminalLook& look);
  void set_line_drawing(std::string& out, bool on);
  void put(std::string& out, int x, int y, Cell cell);
  std::string fill(const std::string& code, int first, int second = 0) const;

  TerminalCodes codes_;
  std::array<Glyph, 256> glyphs_;
  ColourScheme colours_;
  bool uses_line_drawing_ = false;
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

#endif  // ZOBIRA_CONSOLE_SCREEN_PAINTER_H_

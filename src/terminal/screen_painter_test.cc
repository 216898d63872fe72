/*
 * Plays the painter's bytes into a small model of a terminal and compares what the model then
 * shows with the screen that was asked for. PainterWorld joins a painter and a model that agree on
 * whether erasing keeps the colour, and its show() paints, feeds the bytes on and compares. What
 * the painter sends depends on what it sent before, so a test must hand its bytes to the model in
 * order and leave none out. Some tests pin the exact bytes as well, to hold the cost of a change,
 * and the last one runs random screens through both kinds of terminal.
 */
#include "terminal/screen_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/colours.h"

namespace zobira {
namespace {

// The codes of a terminal like xterm, with 0-based places; "%1" and "%2"
// stand for the parameters.
TerminalCodes test_codes(bool erases_in_colour) {
  return {
      .fill =
          [](const std::string& code, int first, int second) {
            // Each code that takes parameters must hold "%1": without it find() gives npos and
            // replace() throws std::out_of_range. "%2" may be missing, so the column code filled
            // with 6 and 0 gives "\x1b[6G".
            std::string out = code;
            out.replace(out.find("%1"), 2, std::to_string(first));
            if (const size_t at = out.find("%2"); at != std::string::npos) {
              out.replace(at, 2, std::to_string(second));
            }
            return out;
          },
      .move = "\x1b[%1;%2H",
      .home = "\x1b[H",
      .column = "\x1b[%1G",
      .row = "\x1b[%1d",
      .right = "\x1b[%1C",
      .left_one = "\b",
      .down_one = "\n",
      .line_start = "\r",
      .next_tab = "\t",
      .erase_line = "\x1b[K",
      .normal = "\x1b[m",
      .foreground = "\x1b[38;5;%1m",
      .background = "\x1b[48;5;%1m",
      .bold = "\x1b[1m",
      .blink = "\x1b[5m",
      .reverse = "\x1b[7m",
      .line_drawing_on = "\x0e",
      .line_drawing_off = "\x0f",
      .erases_in_colour = erases_in_colour,
  };
}

// ASCII as itself, 0xC4 as the line-drawing 'q', 0xDB as a reversed space,
// every other byte as a letter.
std::array<Glyph, 256> test_glyphs() {
  std::array<Glyph, 256> glyphs;
  for (int b = 0; b < 256; ++b) {
    // Control bytes and 127 become letters too, so that no glyph can move the model's cursor.
    // Different bytes may look the same: 0x82 is 130, and 130 % 26 is 0, which gives 'a'.
    const bool ascii = b >= 32 && b < 127;
    glyphs[b].bytes =
        std::string(1, ascii ? static_cast<char>(b) : static_cast<char>('a' + b % 26));
  }
  // These two must come after the loop, which gives both of them a letter.
  glyphs[0xC4] = {"q", true};
  glyphs[0xDB] = {" ", false, true};
  return glyphs;
}

// A terminal of 80x25 with automatic margins and the newline glitch that
// understands the test codes: what the painter's bytes make it show.
class FakeTerminal {
 public:
  struct Seen {
    char ch = ' ';
    bool line_drawing = false;
    TerminalLook look;
    bool erased = true;  // blank by erasing, in the background alone
  };

  explicit FakeTerminal(bool erases_in_colour) : bce_(erases_in_colour) {}

  // Sequences must be whole within one call, as a half-read one is not carried over. The cursor,
  // the look, the character set and a pending wrap do last from call to call.
  void take(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\x1b') {
        // Skips the escape and the '[', then runs over the parameters to the final letter:
        // "\x1b[24;79H" gives the text "24;79" and the letter 'H'.
        const size_t end = bytes.find_first_not_of("0123456789;", i + 2);
        control(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end;
      } else if (c == '\b') {
        place(x_ - 1, y_);
      } else if (c == '\r') {
        place(0, y_);
      } else if (c == '\t') {
        // Stops are 8 columns apart and the last column ends them: from 5 a tab goes to 8, from 8
        // to 16, from 76 to 79.
        place(std::min((x_ / 8 + 1) * 8, kColumns - 1), y_);
      } else if (c == '\n') {
        // A scroll is noted but the cells stay where they are, so after one the model's rows are
        // no longer those of a real terminal.
        scrolled_ = scrolled_ || y_ == kRows - 1;
        place(x_, std::min(y_ + 1, kRows - 1));
      } else if (c == '\x0e' || c == '\x0f') {
        line_drawing_ = c == '\x0e';
      } else {
        put(c);
      }
    }
  }

  const Seen& at(int x, int y) const { return cells_[y * kColumns + x]; }
  int x() const { return x_; }
  int y() const { return y_; }
  bool scrolled() const { return scrolled_; }

 private:
  void control(std::string_view text, char final) {
    std::vector<int> p;
    // Going on while `at` equals the size makes empty text one parameter of 0, as in "\x1b[m", and
    // an omitted number 0 as well. "24;79" becomes 24 and 79.
    for (size_t at = 0; at <= text.size();) {
      const size_t end = std::min(text.find(';', at), text.size());
      p.push_back(end > at ? std::stoi(std::string(text.substr(at, end - at))) : 0);
      at = end + 1;
    }
    // The row comes first in the sequence. The home code has a single 0 as its parameter and so
    // lands in the top left corner.
    if (final == 'H') place(p.size() == 2 ? p[1] : 0, p[0]);
    if (final == 'G') place(p[0], y_);
    if (final == 'd') place(x_, p[0]);
    if (final == 'C') place(std::min(x_ + p[0], kColumns - 1), y_);
    if (final == 'K') {
      for (int x = x_; x < kColumns; ++x)
        cells_[y_ * kColumns + x] = {' ', false, blank_look(), true};
    }
    if (final == 'm') attributes(p);
  }
  void attributes(const std::vector<int>& p) {
    // Each sequence is matched whole, one attribute at a time; a joined one such as "1;5" would
    // change nothing. Bold, blink and reverse have no code of their own to end them, so this reset
    // of the whole look is their one way out.
    if (p == std::vector<int>{0}) look_ = {};
    if (p.size() == 3 && p[0] == 38) look_.fg = p[2];
    if (p.size() == 3 && p[0] == 48) look_.bg = p[2];
    if (p == std::vector<int>{1}) look_.bold = true;
    if (p == std::vector<int>{5}) look_.blink = true;
    if (p == std::vector<int>{7}) look_.reverse = true;
  }
  // An erased cell takes at most the background from the current look, and on a terminal that does
  // not erase in colour not even that.
  TerminalLook blank_look() const {
    TerminalLook look;
    if (bce_) look.bg = look_.bg;
    return look;
  }
  // Any move drops a pending wrap. Just the left edge is held here, for a backspace in column 0;
  // the callers keep to the other edges.
  void place(int x, int y) {
    x_ = std::max(0, x);
    y_ = y;
    pending_wrap_ = false;
  }
  void put(char c) {
    // A character in the last column leaves the cursor on it, and the next character wraps first.
    // So the bottom right cell can be filled without a scroll, but one more character after it
    // scrolls.
    if (pending_wrap_) {
      scrolled_ = scrolled_ || y_ == kRows - 1;
      place(0, std::min(y_ + 1, kRows - 1));
    }
    cells_[y_ * kColumns + x_] = {c, line_drawing_, look_, false};
    if (x_ == kColumns - 1) {
      pending_wrap_ = true;
    } else {
      ++x_;
    }
  }

  bool bce_;
  std::array<Seen, kColumns * kRows> cells_{};
  int x_ = 0;
  int y_ = 0;
  bool pending_wrap_ = false;
  bool line_drawing_ = false;
  // Stays set once a scroll has happened, so a later check catches one from any earlier frame.
  bool scrolled_ = false;
  TerminalLook look_;
};

struct PainterWorld {
  explicit PainterWorld(bool bce = true)
      : painter(test_codes(bce), glyphs, colours, kColumns, kRows), terminal(bce) {}

  // Paints `screen`, checks that the terminal shows it, and gives the bytes.
  std::string show(const Screen& screen) {
    const std::string bytes = painter.paint(screen);
    terminal.take(bytes);
    // A failed ASSERT leaves expect_shows() but not this method or the test, so a loop over many
    // frames has to ask HasFatalFailure() itself.
    expect_shows(screen);
    return bytes;
  }

  void expect_shows(const Screen& screen) const {
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) {
        // The screen counts its places from 1, the terminal from 0.
        const Cell cell = screen.at(x + 1, y + 1);
        const Glyph& glyph = glyphs[cell.ch];
        TerminalLook look = colours.look(cell.attr);
        // Reverse is expected from the glyph alone, whatever the attribute gives.
        look.reverse = glyph.reverse;
        const FakeTerminal::Seen& seen = terminal.at(x, y);
        const std::string where =
            "column " + std::to_string(x + 1) + ", row " + std::to_string(y + 1);
        // A blank may be erased or printed. An erased cell has nothing but its background to
        // compare; a printed one is held to its whole look below.
        if (glyph.blank() && seen.erased) {
          ASSERT_EQ(look.bg, seen.look.bg) << where;
          continue;
        }
        ASSERT_EQ(glyph.bytes, std::string(1, seen.ch)) << where;
        ASSERT_EQ(glyph.line_drawing, seen.line_drawing) << where;
        ASSERT_EQ(look.fg, seen.look.fg) << where;
        ASSERT_EQ(look.bg, seen.look.bg) << where;
        ASSERT_EQ(look.bold, seen.look.bold) << where;
        ASSERT_EQ(look.blink, seen.look.blink) << where;
        ASSERT_EQ(look.reverse, seen.look.reverse) << where;
      }
    }
    EXPECT_EQ(screen.cursor_x - 1, terminal.x());
    EXPECT_EQ(screen.cursor_y - 1, terminal.y());
    EXPECT_FALSE(terminal.scrolled());
  }

  // The glyphs and colours must stay declared above the painter: members are set up in the order
  // of their declaration, and the painter's constructor is given both.
  std::array<Glyph, 256> glyphs = test_glyphs();
  ColourScheme colours{16};
  ScreenPainter painter;
  FakeTerminal terminal;
};

Screen blank(uint8_t attr) {
  Screen screen;
  screen.cells.fill({' ', attr});
  return screen;
}

// Places count from 1, and the text does not go on to the next row. The cast turns a negative char
// such as '\xDB' back into the byte 0xDB.
void write(Screen& screen, int x, int y, std::string_view text, uint8_t attr) {
  for (char c : text) screen.at(x++, y) = {static_cast<uint8_t>(c), attr};
}

TEST(ScreenPainterTest, ChangesCostWhatTheyShow) {
  Screen base = blank(kNormalAttr);
  write(base, 1, 1, "Aaron Abel SMITH", kNormalAttr);
  write(base, 40, 1, "Aaron Adam SMITH", kNormalAttr);
  base.cursor_x = 17;
  // The bytes are those of the second paint, from the cursor's rest at column 16, counted from 0.
  // For one letter: go to 7, print 'x', which leaves the cursor at 8, and one tab is back at 16.
  // For the yellow run: two line feeds and a return reach the start of the third row, "Press" ends
  // at 5, and after the move to row 0 two tabs go by 8 to 16.
  const struct {
    const char* what;
    void (*change)(Screen&);
    std::string bytes;
  } cases[] = {
      {"nothing", [](Screen&) {}, ""},
      {"one letter: a move and the letter", [](Screen& s) { s.at(8, 1).ch = 'x'; }, "\x1b[7Gx\t"},
      {"letters one apart: a tab between them",
       [](Screen& s) {
         // The 'b' and 'e' are there already, so columns 7 and 9 alone change. After the first X
         // the cursor is at 7, counted from 0, and a tab takes it to 8, where the second X
         // belongs.
         write(s, 7, 1, "Xbe", kNormalAttr);
         s.at(9, 1).ch = 'X';
       },
       "\x1b[6GX\tX\t"},
      {"a run in yellow: the colour set once", [](Screen& s) { write(s, 1, 3, "Press", 0x1E); },
       "\n\n\r\x1b[38;5;11mPress\x1b[0d\t\t"},
      {"the cursor alone",
       [](Screen& s) {
         s.cursor_x = 1;
         s.cursor_y = 2;
       },
       "\n\r"},
  };
  // A new world for each case, so that every change is measured from the same painted base.
  for (const auto& c : cases) {
    PainterWorld w;
    w.show(base);
    Screen next = base;
    c.change(next);
    EXPECT_EQ(c.bytes, w.show(next)) << c.what;
  }
}

TEST(ScreenPainterTest, ErasesTheBlankEndOfARowOnlyWhereErasingKeepsTheColour) {
  Screen full = blank(kNormalAttr);
  for (int y = 1; y <= kRows; ++y) write(full, 1, y, std::string(79, 'x'), kNormalAttr);
  const Screen cleared = blank(kNormalAttr);
  for (const bool bce : {true, false}) {
    PainterWorld w(bce);
    w.show(full);
    const std::string bytes = w.show(cleared);
    // The screens hold nothing but 'x' and spaces, so a 'K' can come from the erase code alone:
    // one for each row.
    EXPECT_EQ(bce ? 25u : 0u, static_cast<size_t>(std::count(bytes.begin(), bytes.end(), 'K')))
        << "bce " << bce;
    // Column 80 was blank before and costs nothing, which leaves 79 spaces in each of 25 rows.
    EXPECT_EQ(bce ? 0u : 25u * 79, static_cast<size_t>(std::count(bytes.begin(), bytes.end(), ' ')))
        << "bce " << bce;
    Screen two_colours = cleared;  // a blank end of a row in blue, then red
    for (int x = 40; x <= 80; ++x) two_colours.at(x, 1).attr = 0x47;
    // Fills the rows again so that the two-coloured blanks have text to replace; show() then
    // checks the background cell by cell.
    w.show(full);
    w.show(two_colours);
  }
}

TEST(ScreenPainterTest, BoldBlinkAndReverseAreTurnedOffByStartingAfresh) {
  // Built by hand because PainterWorld has 16 colours, and bold stands in for bright colours when
  // there are eight.
  ScreenPainter painter(test_codes(true), test_glyphs(), ColourScheme(8), kColumns, kRows);
  FakeTerminal terminal(true);
  Screen screen = blank(kNormalAttr);
  write(screen, 1, 1, "A", 0x9E);  // blinking yellow: bold on eight colours
  // The literal is split because a hex escape takes in every hex digit after it, and 'C' is one.
  write(screen, 2, 1,
        "B\xDB\xDB"
        "C",
        kNormalAttr);
  terminal.take(painter.paint(screen));
  EXPECT_TRUE(terminal.at(0, 0).look.bold && terminal.at(0, 0).look.blink);
  EXPECT_FALSE(terminal.at(1, 0).look.bold || terminal.at(1, 0).look.blink);
  EXPECT_EQ(7, terminal.at(1, 0).look.fg);
  for (int x : {2, 3}) {
    EXPECT_TRUE(terminal.at(x, 0).look.reverse && terminal.at(x, 0).ch == ' ') << x;
    EXPECT_EQ(7, terminal.at(x, 0).look.fg) << x;
  }
  // What ends reverse puts the whole look back to its defaults, so the painter has to set the
  // colours again for the 'C'.
  EXPECT_FALSE(terminal.at(4, 0).look.reverse);
  EXPECT_EQ(7, terminal.at(4, 0).look.fg);
}

TEST(ScreenPainterTest, TheLastColumnLeavesTheCursorToBeMovedAbsolutely) {
  PainterWorld w;
  Screen screen = blank(kNormalAttr);
  write(screen, 80, 1, "Z", 0x4E);
  write(screen, 1, 2, "A", kNormalAttr);
  w.show(screen);
  Screen next = screen;
  next.at(80, 25) = {'Z', 0x4E};
  next.at(2, 2).ch = 'B';
  next.cursor_x = 3;
  next.cursor_y = 2;
  // The unchanged 'A' is printed again, as it takes one byte to step over it. Then 'Z' goes into
  // the bottom right cell with its colours, and the cursor returns by a full move to row 1, column
  // 2, counted from 0.
  EXPECT_EQ("\nAB\x1b[24;79H\x1b[38;5;11m\x1b[48;5;1mZ\x1b[1;2H", w.show(next));
  next.at(80, 1).ch = 'Y';  // and the cursor a step to its left
  next.cursor_x = 79;
  next.cursor_y = 1;
  // In this model a backspace would do from column 79 to 78, yet the full move is expected, since
  // the painter is not to count on where the last column left the cursor. 'Y' has the look of the
  // 'Z' before it and needs no colour codes.
  EXPECT_EQ("\x1b[0;79HY\x1b[0;78H", w.show(next));
}

// After the end the screen is printed again on the normal screen, down to
// its last row with anything on it or the cursor's row, so that blank rows
// push nothing off the top.
TEST(ScreenPainterTest, PrintBackEndsBelowTheLastRowShownOrTheCursor) {
  // The rows expected are the larger of the text's row and the cursor's, with 1 as the least: 3
  // and 10 give 10, 22 and 4 give 22.
  const struct {
    const char* what;
    int text_row;  // the lowest row with text, 0 for none
    uint8_t glyph;
    int cursor_y;
    int rows;  // rows printed
  } cases[] = {
      {"text above the cursor", 20, 'G', 20, 20},
      {"the cursor below the text", 3, 'G', 10, 10},
      {"a blank screen in colour", 0, ' ', 1, 1},
      {"a block drawn as a reversed space", 22, 0xDB, 4, 22},
      {"the last row", 25, 'Z', 1, 25},
  };
  for (const auto& c : cases) {
    Screen screen = blank(0x1A);
    if (c.text_row > 0) {
      write(screen, 1, 1, "Top", 0x1A);
      screen.at(5, c.text_row) = {c.glyph, 0x1C};
    }
    screen.cursor_x = 27;
    screen.cursor_y = c.cursor_y;
    ScreenPainter painter(test_codes(true), test_glyphs(), ColourScheme(16), kColumns, kRows);
    FakeTerminal terminal(true);
    const std::string bytes = painter.print_back(screen, 1);
    terminal.take(bytes);
    // No cell holds a line feed, so each one counted ends a printed row.
    EXPECT_EQ(c.rows, std::count(bytes.begin(), bytes.end(), '\n')) << c.what;
    // With all 25 rows the last line feed comes on the bottom row and scrolls, so these checks are
    // for shorter prints.
    if (c.rows < kRows) {
      EXPECT_FALSE(terminal.scrolled()) << c.what;
      EXPECT_EQ(c.rows, terminal.y()) << c.what;  // the next row, counted from 0
      EXPECT_EQ(0, terminal.x()) << c.what;
      EXPECT_EQ(c.text_row > 0 ? 'T' : ' ', terminal.at(0, 0).ch) << c.what;
    }
    // This holds for the full 25 rows too, because the model leaves its cells in place when it
    // scrolls.
    if (c.text_row > 0) {
      const FakeTerminal::Seen& seen = terminal.at(4, c.text_row - 1);
      EXPECT_EQ(test_glyphs()[c.glyph].reverse, seen.look.reverse) << c.what;
      EXPECT_EQ(9, seen.look.fg) << c.what;  // light red
    }
  }
}

// On a terminal with no alternate screen the screen is still there after the
// end: it stays whole, the cursor goes below its last row in use and the
// rows below are erased in the normal colours. Only a screen whose bottom
// row is in use has that row printed again, and scrolls.
TEST(ScreenPainterTest, LeaveInPlaceKeepsTheWholeScreenOnATerminalWithoutAnAlternateScreen) {
  const struct {
    const char* what;
    int text_row;  // the lowest row with text
    int cursor_y;
    bool scrolls;
  } cases[] = {
      {"text down to row 20, the cursor after it", 20, 20, false},
      {"the cursor below the text", 3, 12, false},
      {"text on the bottom row", 25, 1, true},
  };
  for (const auto& c : cases) {
    PainterWorld w(false);
    Screen screen = blank(0x1A);
    write(screen, 1, 1, "Top", 0x1A);
    write(screen, 5, c.text_row, "Z", 0x1C);
    screen.cursor_x = 27;
    screen.cursor_y = c.cursor_y;
    w.show(screen);
    // The order matters: hand_back() comes before the move the painter knows nothing of, here to
    // the bottom left corner, and leave_in_place() must then find its own way from there.
    w.terminal.take(w.painter.hand_back());
    w.terminal.take("\x1b[24;0H");  // where curses leaves the cursor at its end
    w.terminal.take(w.painter.leave_in_place(screen));
    EXPECT_EQ(c.scrolls, w.terminal.scrolled()) << c.what;
    if (c.scrolls) continue;
    // The last row in use, counted from 1, is also the index from 0 of the row below it: after row
    // 20 the cursor belongs at y 20.
    const int last = std::max(c.text_row, c.cursor_y);
    EXPECT_EQ(last, w.terminal.y()) << c.what;  // the next row, counted from 0
    EXPECT_EQ(0, w.terminal.x()) << c.what;
    EXPECT_EQ('T', w.terminal.at(0, 0).ch) << c.what;
    EXPECT_EQ('Z', w.terminal.at(4, c.text_row - 1).ch) << c.what;
    EXPECT_NE(-1, w.terminal.at(10, last - 1).look.bg) << c.what;  // still the screen's
    // -1 is the background of a default look, which is what erasing leaves on this terminal.
    for (int y = last; y < kRows; ++y) {
      EXPECT_EQ(-1, w.terminal.at(10, y).look.bg) << c.what << ", row " << y + 1;
    }
  }
}

// Screens of random text, colours and line-drawing glyphs one after the
// other, each shown exactly and handed back in between.
TEST(ScreenPainterTest, EveryScreenIsShownWhateverCameBefore) {
  // The seed is fixed, so a frame that fails does so again on the next run.
  std::mt19937 random(7);
  const uint8_t bytes[] = {' ', ' ', ' ', 'a', 'b', 'Z', 0xC4, 0xC4, 0x82, 0xDB, 0xDB};
  const uint8_t attrs[] = {kNormalAttr, kNormalAttr, 0x1E, 0x9E, 0x07, 0x70, 0x17, 0x4F};
  for (const bool bce : {true, false}) {
    PainterWorld w(bce);
    Screen screen = blank(kNormalAttr);
    for (int frame = 0; frame < 60; ++frame) {
      // Every fifth frame makes as many picks as the screen has cells, though some cells are hit
      // twice; the others change a few scattered ones, where the painter has to choose its moves.
      const int changes = frame % 5 == 0 ? 2000 : 40;
      for (int k = 0; k < changes; ++k) {
        Cell& cell = screen.cells[random() % screen.cells.size()];
        cell = {bytes[random() % std::size(bytes)], attrs[random() % std::size(attrs)]};
      }
      screen.cursor_x = 1 + static_cast<int>(random() % kColumns);
      screen.cursor_y = 1 + static_cast<int>(random() % kRows);
      w.show(screen);
      // The bytes go to the terminal as any others do, and the frame after must still come out
      // right.
      if (frame % 20 == 19) w.terminal.take(w.painter.hand_back());
      if (HasFatalFailure()) FAIL() << "frame " << frame << ", bce " << bce;
    }
  }
}

}  // namespace
}  // namespace zobira

/*
 * Runs the title screen against a scripted terminal and checks what it shows, when and in which
 * colours. The fixture plays the whole title in its constructor, so each test starts with it
 * finished and looks back at the recorded frames or at the final screen. Times are the terminal's
 * own count of milliseconds. The letters are checked by shape, not against a stored picture:
 * LetterCell cuts one letter out of the screen, and kRules says where each glyph may stand in it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>

#include "phases/screens.h"
#include "scripted_terminal.h"

namespace zobira {
namespace {

// The glyphs the block letters are drawn with, in code page 437.
constexpr uint8_t kBlock = 0xDB;        // █
constexpr uint8_t kTopLeft = 0xDA;      // ┌
constexpr uint8_t kVertical = 0xB3;     // │
constexpr uint8_t kHorizontal = 0xC4;   // ─
constexpr uint8_t kBottomRight = 0xD9;  // ┘
constexpr uint8_t kBottomLeft = 0xC0;   // └
constexpr uint8_t kCross = 0xC5;        // ┼
constexpr uint8_t kJoin = 0xB4;         // ┤

// The high hex digit is the background and the low one the text colour: 1 is blue, C light red
// and, in the next constant, A light green.
constexpr uint8_t kTitleAttr = 0x1C;
constexpr uint8_t kCreditAttr = 0x1A;

// The text of row `y` from column `x` on, trailing spaces dropped.
std::string text_from(const Screen& screen, int x, int y) {
  const std::string row = screen.row_text(y);
  // Columns count from 1, string positions from 0. A row of 54 characters has nothing at column 55
  // and gives an empty text; substr would throw on a still shorter row.
  return row.size() < static_cast<size_t>(x) ? "" : row.substr(x - 1);
}

// The year of the copyright line in LICENSE.
std::string licence_year() {
  // The path is relative, so the test has to run in the directory that holds LICENSE. If the file
  // can't be opened the text stays empty and the result is "?", which the year found in the notice
  // can't equal.
  std::ifstream licence("LICENSE");
  const std::string text((std::istreambuf_iterator<char>(licence)), {});
  std::smatch year;
  if (!std::regex_search(text, year, std::regex("Copyright \\([cC]\\) ([0-9]{4})"))) return "?";
  return year[1];
}

bool shows(const Screen& screen, int x, int y, std::string_view text) {
  // Compares raw bytes, one to a column, since two greetings hold code page 437 letters above
  // 0x7F.
  return screen.row_bytes(y).substr(x - 1, text.size()) == text;
}

class TitleScreenTest : public ::testing::Test {
 protected:
  TitleScreenTest() : console(terminal) {
    terminal.type("jm");  // typed while the title runs; meant for the dialog
    title_screen(console);
  }
  const Screen& first_frame() const { return terminal.frames().front().screen; }
  const Screen& screen() const { return console.screen(); }

  // Declared before console, which is built on it: members are initialised in this order.
  ScriptedTerminal terminal;
  Console console;
};

TEST_F(TitleScreenTest, FirstFrameHoldsTitleCreditAndFirstGreeting) {
  ASSERT_FALSE(terminal.frames().empty());
  EXPECT_EQ(0, terminal.frames().front().time_ms);
  const Screen& shown = first_frame();

  EXPECT_EQ("Congratulations!", shown.row_text(2).substr(1));
  EXPECT_EQ(0x1F, shown.at(2, 2).attr);
  for (int y = 3; y <= kRows; ++y)
    EXPECT_EQ(std::string(38, ' '), shown.row_bytes(y).substr(0, 38)) << y;

  // Credit block beside the lower word: a notice naming the year of the
  // licence, the maker, the version.
  const std::string notice = text_from(shown, 55, 17);
  std::smatch year;
  ASSERT_TRUE(std::regex_search(notice, year, std::regex("\\b(19|20)[0-9][0-9]\\b"))) << notice;
  EXPECT_EQ(licence_year(), year.str());
  EXPECT_EQ(' ', shown.at(kColumns, 17).ch) << "the notice must end before column 80";
  EXPECT_EQ("    Quillmarch", text_from(shown, 55, 18));
  EXPECT_EQ("    Version 1.1", text_from(shown, 55, 19));

  for (int y = 1; y <= kRows; ++y) {
    for (int x = 39; x <= kColumns; ++x) {
      const Cell& cell = shown.at(x, y);
      if (cell.ch == ' ') continue;
      // Four letters of six columns, starting at 39, 46, 53 and 60, end the upper word at column
      // 65; the two of the lower word end at 51. Rows 17 to 19 hold both the lower word and the
      // credit, so there only the column tells them apart.
      const bool upper_word = y >= 5 && y <= 11 && x <= 65;
      const bool lower_word = y >= 15 && y <= 21 && x <= 51;
      const bool credit = y >= 17 && y <= 19 && x >= 55;
      EXPECT_TRUE(upper_word || lower_word || credit) << "stray ink at " << x << "," << y;
      EXPECT_EQ(credit ? kCreditAttr : kTitleAttr, cell.attr) << x << "," << y;
    }
  }
}

TEST_F(TitleScreenTest, EveryFrameIsBlueFromCornerToCorner) {
  for (const ScriptedTerminal::Frame& frame : terminal.frames()) {
    for (int y = 1; y <= kRows; ++y) {
      for (int x = 1; x <= kColumns; ++x) {
        ASSERT_EQ(1, frame.screen.at(x, y).attr >> 4)
            << "at " << x << "," << y << " after " << frame.time_ms << " ms";
      }
    }
  }
}

TEST_F(TitleScreenTest, GreetingsAppearEveryTwoSecondsWithTheCursorWaitingForThem) {
  const struct {
    int x, y;
    uint8_t attr;
    std::string_view text;
    long appears_ms;
  } greetings[] = {
      {2, 2, 0x1F, "Congratulations!", 0},      {5, 5, 0x1A, "Mazel-Tov!", 2000},
      {8, 8, 0x1B, "Sygharitiria!", 4000},      {11, 11, 0x1C, "F\x82licitations!", 6000},
      {14, 14, 0x1D, "Congratulazione!", 8000}, {17, 17, 0x1E, "Felicitaci\xA2n!", 10000},
  };
  const auto& frames = terminal.frames();
  for (const auto& greeting : greetings) {
    size_t i = 0;
    while (i < frames.size() && !shows(frames[i].screen, greeting.x, greeting.y, greeting.text))
      ++i;
    ASSERT_LT(i, frames.size()) << greeting.text << " never shown";
    EXPECT_EQ(greeting.appears_ms, frames[i].time_ms) << greeting.text;
    for (size_t k = 0; k < greeting.text.size(); ++k) {
      EXPECT_EQ(greeting.attr, frames[i].screen.at(greeting.x + k, greeting.y).attr)
          << greeting.text;
    }
    if (i == 0) continue;
    // The frame shown during the wait before it has the cursor on the spot.
    EXPECT_EQ(greeting.appears_ms - 2000, frames[i - 1].time_ms) << greeting.text;
    // title_screen moves the cursor, waits, and only then writes. For the greeting at 8,8 the
    // frame of 2000 ms has the cursor there and the frame of 4000 ms has the text.
    EXPECT_EQ(greeting.x, frames[i - 1].screen.cursor_x) << greeting.text;
    EXPECT_EQ(greeting.y, frames[i - 1].screen.cursor_y) << greeting.text;
  }
}

TEST_F(TitleScreenTest, ReturnsAfterTwelveSecondsBehindTheLastGreetingWithKeysStillQueued) {
  // Five waits between the six greetings and one after the last, 2000 ms each.
  EXPECT_EQ(12000, terminal.now_ms());
  // The last greeting starts in column 17 and has 13 characters, which leaves the cursor at 30.
  EXPECT_EQ(30, console.wherex());
  EXPECT_EQ(17, console.wherey());
  EXPECT_EQ(0x1E, console.attribute());
  EXPECT_EQ(2u, terminal.keys_left());
}

TEST_F(TitleScreenTest, GreetingsLeaveTheTitleAndCreditUntouched) {
  for (int y = 1; y <= kRows; ++y) {
    // Position 30 is column 31. The greetings reach no further than column 29, where the 16
    // characters starting in column 14 end.
    EXPECT_EQ(first_frame().row_bytes(y).substr(30), screen().row_bytes(y).substr(30)) << y;
  }
}

// One 6x7 letter cell of the title, read from the screen.
class LetterCell {
 public:
  LetterCell(const Screen& screen, int left, int top) : screen_(screen), left_(left), top_(top) {}
  // Columns 1-6 and rows 1-7 of the cell; anything outside reads as a space.
  uint8_t at(int x, int y) const {
    // The rules look at neighbours without checking bounds. Reading a space here makes a stroke in
    // column 6 count as ended, whatever the screen holds beside the cell.
    if (x < 1 || x > 6 || y < 1 || y > 7) return ' ';
    return screen_.at(left_ + x - 1, top_ + y - 1).ch;
  }
  std::string name() const { return std::to_string(left_) + "," + std::to_string(top_); }
  // The cell as a person sees it, for failure messages.
  std::string picture() const {
    std::string lines;
    for (int y = 1; y <= 7; ++y) {
      lines += '\n';
      for (int x = 1; x <= 6; ++x) lines += glyph(at(x, y));
    }
    return lines;
  }

 private:
  static std::string glyph(uint8_t ch) {
    switch (ch) {
      case kBlock:
        return "\u2588";
      case kTopLeft:
        return "\u250C";
      case kVertical:
        return "\u2502";
      case kHorizontal:
        return "\u2500";
      case kBottomRight:
        return "\u2518";
      case kBottomLeft:
        return "\u2514";
      case kCross:
        return "\u253C";
      case kJoin:
        return "\u2524";
      case ' ':
        return " ";
      default:
        return "?";
    }
  }

  const Screen& screen_;
  int left_;
  int top_;
};

bool is_one_of(uint8_t ch, std::string_view set) {
  return set.find(static_cast<char>(ch)) != set.npos;
}

constexpr std::string_view kLetterGlyphs = "\xDB\xDA\xB3\xC4\xD9\xC0\xC5\xB4 ";
constexpr std::string_view kLeftEdge = "\xDA\xB3\xC5\xB4";   // ┌ │ ┼ ┤
constexpr std::string_view kLowerOutline = "\xC0\xC4\xD9 ";  // └ ─ ┘

// Where each of those glyphs may stand in a letter cell.
struct Rule {
  const char* what;
  // The glyphs the rule is for; when empty, the rule is tried at every position, blanks included.
  std::string_view applies_to;
  bool (*holds)(const LetterCell& cell, int x, int y);
};

// In the first letter, row 1 has blocks in columns 2 to 6. In row 2 the underside in column 2 has
// blocks above it at 2 and 3, and the corner in column 6 has a block above it and a space at 7, so
// both of their rules hold.
const Rule kRules[] = {
    {"only the letter glyphs are used", "",
     [](const LetterCell& c, int x, int y) { return is_one_of(c.at(x, y), kLetterGlyphs); }},
    {"the first column holds only outline or spaces", "\xDB",
     [](const LetterCell&, int x, int) { return x > 1; }},
    {"row 7 holds only the lower outline", "",
     [](const LetterCell& c, int x, int y) {
       return y < 7 || is_one_of(c.at(x, y), kLowerOutline);
     }},
    {"a block has a block or the outline to its left", "\xDB",
     [](const LetterCell& c, int x, int y) {
       return c.at(x - 1, y) == kBlock || is_one_of(c.at(x - 1, y), kLeftEdge);
     }},
    {"an underside runs below a bar that goes on to the right", "\xC4",
     [](const LetterCell& c, int x, int y) {
       return c.at(x, y - 1) == kBlock && c.at(x + 1, y - 1) == kBlock;
     }},
    {"a lower-right corner lies below the last block of a stroke", "\xD9",
     [](const LetterCell& c, int x, int y) {
       return c.at(x, y - 1) == kBlock && c.at(x + 1, y - 1) != kBlock;
     }},
    {"a lower-left corner ends a left edge", "\xC0",
     [](const LetterCell& c, int x, int y) { return is_one_of(c.at(x, y - 1), kLeftEdge); }},
    {"an upper-left corner starts a stroke: a block to its right, none above either", "\xDA",
     [](const LetterCell& c, int x, int y) {
       return c.at(x + 1, y) == kBlock && c.at(x, y - 1) != kBlock && c.at(x + 1, y - 1) != kBlock;
     }},
    {"a left edge goes on down the left of a block", "\xB3",
     [](const LetterCell& c, int x, int y) {
       // A vertical in row 1 fails, because the space read above it is no edge to continue.
       return c.at(x + 1, y) == kBlock && is_one_of(c.at(x, y - 1), "\xDA\xB3\xB4");
     }},
    {"a junction lies below a block and left of a block", "\xC5\xB4",
     [](const LetterCell& c, int x, int y) {
       return c.at(x, y - 1) == kBlock && c.at(x + 1, y) == kBlock;
     }},
};

TEST_F(TitleScreenTest, EveryLetterCellFollowsTheStyleKey) {
  std::vector<LetterCell> cells;
  for (int k = 0; k < 4; ++k) cells.emplace_back(screen(), 39 + 7 * k, 5);
  for (int k = 0; k < 2; ++k) cells.emplace_back(screen(), 39 + 7 * k, 15);

  for (const LetterCell& cell : cells) {
    for (int y = 1; y <= 7; ++y) {
      for (int x = 1; x <= 6; ++x) {
        for (const Rule& rule : kRules) {
          if (!rule.applies_to.empty() && !is_one_of(cell.at(x, y), rule.applies_to)) continue;
          EXPECT_TRUE(rule.holds(cell, x, y))
              << rule.what << ": column " << x << ", row " << y << " of the cell at " << cell.name()
              << cell.picture();
        }
      }
    }
    // A blank cell breaks none of the rules, so this demands a block in each row. Row 7 is left
    // out because it may hold only the lower outline.
    for (int y = 1; y <= 6; ++y) {
      bool has_block = false;
      for (int x = 1; x <= 6; ++x) has_block |= cell.at(x, y) == kBlock;
      EXPECT_TRUE(has_block) << "row " << y << " of the cell at " << cell.name() << cell.picture();
    }
  }
}

TEST_F(TitleScreenTest, LetterCellsAreSeparatedByEmptyColumns) {
  // Column 45 is 39 plus 6, the gap after the first letter. Ink in a gap goes unseen by
  // LetterCell, which reads only its own six columns.
  const struct { int x, top; } separators[] = {{45, 5}, {52, 5}, {59, 5}, {45, 15}};
  for (const auto& separator : separators) {
    for (int y = separator.top; y < separator.top + 7; ++y) {
      EXPECT_EQ(' ', screen().at(separator.x, y).ch) << separator.x << "," << y;
    }
  }
}

}  // namespace
}  // namespace zobira

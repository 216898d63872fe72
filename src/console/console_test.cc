/*
 * Exercises `Console` over a `ScriptedTerminal`, reading results back from the console's screen
 * cells, its cursor, and the frames, bells and clock that the terminal records. Positions are
 * 1-based, column before row. Each test starts from a freshly cleared screen with the cursor at 1,
 * 1. Keys must be scripted before the `getch` that reads them, because a read with nothing left
 * throws.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "scripted_terminal.h"

namespace zobira {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // The attribute is set before the clear because `clrscr` paints its blanks in the current one.
  // That is what lets later tests expect `kNormalAttr` in cells they never wrote.
  ConsoleTest() : console(terminal) {
    console.textattr(kNormalAttr);
    console.clrscr();
  }
  const Screen& screen() const { return console.screen(); }
  // Trailing blanks are dropped and leading ones kept, so an empty row compares equal to "" and a
  // word at column 3 has two spaces before it.
  std::string row(int y) const { return screen().row_text(y); }
  uint8_t attr(int x, int y) const { return screen().at(x, y).attr; }

  // Members are built in declaration order, so `terminal` has to stand before the `console` that
  // is constructed on it.
  ScriptedTerminal terminal;
  Console console;
};

// Where the cursor ends after writing `text` from a start position.
TEST_F(ConsoleTest, CursorMovesAsEachControlCodeSays) {
  struct Case {
    const char* what;
    int x, y;
    const char* text;
    int end_x, end_y;
  } cases[] = {
      {"plain text", 1, 1, "abc", 4, 1},
      {"line feed keeps the column", 5, 3, "x\n", 6, 4},
      {"carriage return to column 1", 30, 7, "ab\r", 1, 7},
      {"\\n\\r to the next row's start", 10, 2, "a\n\r", 1, 3},
      {"backspace one left", 10, 2, "\b", 9, 2},
      {"backspace stops at column 1", 1, 4, "\b\b", 1, 4},
      {"bell does not move", 12, 6, "\a", 12, 6},
      {"wrap after column 80", 79, 9, "abc", 2, 10},
      {"column 80 written goes on to the next row", 80, 9, "z", 1, 10},
  };
  // The cases share one console. Text left by earlier ones does no harm, since only the cursor is
  // checked and no case gets down to row 25, where scrolling would start. In the wrap case, a and
  // b fill columns 79 and 80 and c lands in column 1 of row 10, leaving the cursor at 2.
  for (const Case& c : cases) {
    console.gotoxy(c.x, c.y);
    console.cprintf("%s", c.text);
    EXPECT_EQ(c.end_x, console.wherex()) << c.what;
    EXPECT_EQ(c.end_y, console.wherey()) << c.what;
  }
}

TEST_F(ConsoleTest, ControlCodesThatMoveShowNothingAndBellRings) {
  console.gotoxy(3, 2);
  // A goes to column 3 and B to 4. Two backspaces return to 3 without erasing, so C replaces A
  // while B stays, and the cursor rests on column 4 for the next write.
  console.cprintf("A\aB\b\bC");
  EXPECT_EQ("  CB", row(2));
  EXPECT_EQ(1, terminal.bells());
  console.cprintf("%c", 1);  // any other control code is its glyph
  EXPECT_EQ('\x01', screen().at(4, 2).ch);
}

TEST_F(ConsoleTest, WrappedTextContinuesOnTheNextRow) {
  console.gotoxy(78, 1);
  console.cprintf("wxyz");
  // Index 77 is column 78, as the string counts from 0.
  EXPECT_EQ("wxy", row(1).substr(77));
  EXPECT_EQ("z", row(2));
}

TEST_F(ConsoleTest, PassingRow25ScrollsWithABlankBottomRowInTheCurrentAttribute) {
  console.gotoxy(1, 1);
  console.cprintf("top");
  console.gotoxy(1, 25);
  console.cprintf("bottom");
  // Changed only after the text is written, so the row scrolled in can be told from the rows that
  // moved up. The line feed keeps the column, which is 7 after the six letters of "bottom".
  console.textattr(0x4E);
  console.cprintf("\n");
  EXPECT_EQ("", row(1)) << "the old row 1 scrolled away";
  EXPECT_EQ("bottom", row(24));
  EXPECT_EQ("", row(25));
  for (int x = 1; x <= kColumns; ++x) ASSERT_EQ(0x4E, attr(x, 25)) << x;
  EXPECT_EQ(kNormalAttr, attr(1, 24));
  EXPECT_EQ(7, console.wherex());
  EXPECT_EQ(25, console.wherey());

  // Filling the last cell takes the cursor past row 25, so everything moves up again: "bottom"
  // from row 24 to 23, and the new character from row 25 to 24.
  console.gotoxy(80, 25);
  console.cprintf("!");  // writing the last cell scrolls at once
  EXPECT_EQ("bottom", row(23));
  EXPECT_EQ('!', screen().at(80, 24).ch);
  EXPECT_EQ(1, console.wherex());
  EXPECT_EQ(25, console.wherey());
}

TEST_F(ConsoleTest, ColoursChangeOnlyTheirHalfOfTheAttribute) {
  // The foreground is the low four bits, the background the three above them. 0x17 with foreground
  // 14 gives 0x1E, and with background 4 gives 0x47. The top bit belongs to neither call: 0x9A
  // with background 2 becomes 0xAA, not 0x2A.
  struct Case {
    uint8_t start;
    int fore, back;  // -1: not set
    uint8_t result;
  } cases[] = {
      {0x17, 14, -1, 0x1E}, {0x17, -1, 4, 0x47}, {0x1E, 7, -1, 0x17},
      {0x00, 15, 1, 0x1F},  {0x9A, -1, 2, 0xAA},
  };
  for (const Case& c : cases) {
    console.textattr(c.start);
    if (c.fore >= 0) console.textcolor(c.fore);
    if (c.back >= 0) console.textbackground(c.back);
    EXPECT_EQ(c.result, console.attribute()) << std::hex << int(c.start);
  }
}

TEST_F(ConsoleTest, ClearToEndOfRowPaintsTheCurrentAttributeAndLeavesTheCursor) {
  console.gotoxy(1, 5);
  // Eighty characters fill the row exactly and carry the cursor to row 6, hence the second
  // `gotoxy`.
  console.cprintf("%s", std::string(80, 'x').c_str());
  console.gotoxy(40, 5);
  console.textattr(0x1E);
  console.clreol();
  EXPECT_EQ(std::string(39, 'x'), row(5));
  EXPECT_EQ(kNormalAttr, attr(39, 5));
  for (int x = 40; x <= kColumns; ++x) ASSERT_EQ(0x1E, attr(x, 5)) << x;
  EXPECT_EQ(40, console.wherex());
  EXPECT_EQ(5, console.wherey());
  EXPECT_EQ("", row(6).substr(0, 1)) << "the next row is untouched";
}

TEST_F(ConsoleTest, ClearScreenBlanksInTheCurrentAttributeAndHomesTheCursor) {
  console.gotoxy(20, 20);
  console.cprintf("text");
  console.textattr(0x1A);
  console.clrscr();
  for (const Cell& cell : screen().cells) ASSERT_EQ((Cell{' ', 0x1A}), cell);
  EXPECT_EQ(1, console.wherex());
  EXPECT_EQ(1, console.wherey());
}

TEST_F(ConsoleTest, FormatKnowsStringCharAndPercent) {
  console.cprintf("%c %s %% %d", 'J', "SMITH", 5);
  EXPECT_EQ("J SMITH % %d", row(1)) << "an unknown conversion is written as it stands";
}

TEST_F(ConsoleTest, StandardOutputKeepsTheCellsAttributesAndEndsLinesWithCrLf) {
  console.gotoxy(10, 3);
  console.textattr(0x4F);
  // Unlike `cprintf`, this ignores the current attribute 0x4F and keeps what each cell had, and
  // its line feed also returns to column 1.
  console.standard_output("Can't open file 1\n");
  EXPECT_EQ("         Can't open file 1", row(3));
  EXPECT_EQ(kNormalAttr, attr(10, 3));
  EXPECT_EQ(1, console.wherex());
  EXPECT_EQ(4, console.wherey());
}

TEST_F(ConsoleTest, ExtendedKeyGivesZeroThenItsScanCode) {
  terminal.press("F1");
  terminal.type("a");
  // One extended key takes two reads: 0 marks it, and the next call gives the scan code, 59 for
  // F1.
  EXPECT_EQ(0, console.getch());
  EXPECT_EQ(59, console.getch());
  EXPECT_EQ('a', console.getch());
  EXPECT_THROW(console.getch(), ScriptExhausted);
}

TEST_F(ConsoleTest, ScreenIsShownBeforeEveryWait) {
  console.cprintf("before the pause");
  console.delay(2000);
  // An assertion rather than an expectation, because the following lines index into the frames.
  ASSERT_EQ(1u, terminal.frames().size());
  EXPECT_EQ(0, terminal.frames()[0].time_ms);
  EXPECT_EQ("before the pause", terminal.frames()[0].screen.row_text(1));

  console.cprintf("!");
  terminal.type("k");
  console.getch();
  ASSERT_EQ(2u, terminal.frames().size());
  // The frame carries the time at which the wait began, here after the 2000 ms pause. Reading a
  // scripted key takes no time, so the last pause ends at 2010.
  EXPECT_EQ(2000, terminal.frames()[1].time_ms);
  EXPECT_EQ("before the pause!", terminal.shown().row_text(1));

  console.delay(10);  // nothing changed: no new frame
  EXPECT_EQ(2u, terminal.frames().size());
  EXPECT_EQ(2010, terminal.now_ms());
}

TEST_F(ConsoleTest, KeysTypedBeforeAPauseAreReadAfterIt) {
  terminal.type("jk");
  console.delay(12000);
  EXPECT_EQ('j', console.getch());
  EXPECT_EQ('k', console.getch());
}

}  // namespace
}  // namespace zobira

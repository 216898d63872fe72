#include <gtest/gtest.h>

#include <string>

#include "phases/screens.h"
#include "scripted_terminal.h"

namespace zobira {
namespace {

class TextScreensTest : public ::testing::Test {
 protected:
  TextScreensTest() : console(terminal) {}

  // Leaves the screen as an earlier phase might: other colours, text to the
  // bottom row, the cursor somewhere in the middle; and a key typed ahead.
  void scribble() {
    console.textattr(0x4E);
    for (int y = 1; y <= kRows; ++y) {
      console.gotoxy(1, y);
      console.cprintf("%s", "left over from before, left over from before");
    }
    console.gotoxy(33, 12);
    terminal.type("x");
  }
  std::string row(int y) const { return console.screen().row_text(y); }

  // Every cell on blue, and every character in `attr_of(row)`.
  void expect_colors(uint8_t (*attr_of)(int y)) const {
    for (int y = 1; y <= kRows; ++y) {
      for (int x = 1; x <= kColumns; ++x) {
        const Cell& cell = console.screen().at(x, y);
        EXPECT_EQ(1, cell.attr >> 4) << x << "," << y;
        if (cell.ch != ' ') {
          EXPECT_EQ(attr_of(y), cell.attr) << x << "," << y;
        }
      }
    }
  }

  ScriptedTerminal terminal;
  Console console;
};

TEST_F(TextScreensTest, IntroductionFillsRowsOneToElevenAtOnce) {
  scribble();
  intro_screen(console);
  const char* const expected[kRows + 1] = {
      "",
      "   Congratulations on your impending new addition to your family. This",
      "program can help you choose a name for your new baby. To benefit from this",
      "program, you should have an idea as to the initials that you would like your",
      "new baby to have (both male and female if you don't know what is coming!).",
      "Enter the first and middle initials  (or space for no middle initial)",
      "you want, as well as your last name. The software will take care of the rest.",
      "You can either see your selections on the screen, or send your output to a",
      "printer.",
      "",
      "",
      "Enough talk.... let's begin!",
  };
  for (int y = 1; y <= kRows; ++y) EXPECT_EQ(expected[y] ? expected[y] : "", row(y)) << y;
  expect_colors([](int) { return kNormalAttr; });
  EXPECT_EQ(1, console.wherex());
  EXPECT_EQ(14, console.wherey());
  EXPECT_EQ(kNormalAttr, console.attribute());
  EXPECT_EQ(0, terminal.now_ms());
  EXPECT_EQ(1u, terminal.keys_left());
}

TEST_F(TextScreensTest, ClosingScreenShowsFarewellNoteAndAddressThenPauses) {
  scribble();
  closing_screen(console);
  const char* const farewell[] = {
      "I sure hope this helps you in deciding what you would like to name your",
      "child. I'm sure these lists have given you alot to think about.",
      "Take your time... it is a big decision to make. Your child will live with",
      "it forever!",
  };
  for (int y = 1; y <= 4; ++y) EXPECT_EQ(farewell[y - 1], row(y)) << y;
  for (int y : {5, 13, 17, 18, 19}) EXPECT_EQ("", row(y)) << y;
  for (int y = 21; y <= kRows; ++y) EXPECT_EQ("", row(y)) << y;
  // The maker's note, one line to a row, none reaching the last column.
  for (int y = 6; y <= 12; ++y) {
    EXPECT_NE(' ', console.screen().at(1, y).ch) << y;
    EXPECT_LT(row(y).size(), 80u) << y;
  }
  // The address: name, street, town, each text from column 16, at most 64 long.
  for (int y = 14; y <= 16; ++y) {
    EXPECT_EQ(std::string(15, ' '), row(y).substr(0, 15)) << y;
    EXPECT_NE(' ', console.screen().at(16, y).ch) << y;
    EXPECT_LE(row(y).size(), 15u + 64u) << y;
  }
  EXPECT_EQ("Good Luck and thanks......", row(20));
  expect_colors([](int y) -> uint8_t { return y >= 14 && y <= 16 ? 0x1C : 0x1A; });

  EXPECT_EQ(27, console.wherex());
  EXPECT_EQ(20, console.wherey());
  EXPECT_EQ(0x1A, console.attribute());
  // Everything was on the terminal before the 2000 ms pause, and the key
  // typed ahead is still unread.
  ASSERT_FALSE(terminal.frames().empty());
  EXPECT_EQ(0, terminal.frames().back().time_ms);
  EXPECT_EQ(console.screen(), terminal.frames().back().screen);
  EXPECT_EQ(2000, terminal.now_ms());
  EXPECT_EQ(1u, terminal.keys_left());
}

TEST_F(TextScreensTest, NeitherScreenDependsOnWhatWasShownBefore) {
  for (void (*draw)(Console&) : {intro_screen, closing_screen}) {
    ScriptedTerminal fresh_terminal;
    Console fresh(fresh_terminal);
    draw(fresh);
    scribble();
    draw(console);
    EXPECT_EQ(fresh.screen(), console.screen());
    EXPECT_EQ(fresh.attribute(), console.attribute());
  }
}

}  // namespace
}  // namespace zobira

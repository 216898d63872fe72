// The console's line input, cgets, driven by keystroke scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "scripted_terminal.h"

namespace zobira {
namespace {

// A script is a list of steps: plain text typed as it stands, or a key name
// in angle brackets, such as "<Left>".
void play(ScriptedTerminal& terminal, const std::vector<std::string>& script) {
  for (const std::string& step : script) {
    // A key name needs both brackets and at least one character between them: "<Left>" has size 6
    // and presses "Left", while "<" or "<>" is typed as text.
    if (step.size() > 2 && step.front() == '<' && step.back() == '>') {
      terminal.press(step.substr(1, step.size() - 2));
    } else {
      terminal.type(step);
    }
  }
  // The script is queued before cgets is called, so this Enter has to be in place for the read to
  // end; an empty script is Enter alone.
  terminal.press("Enter");
}

// Each case gets its own terminal and console, so nothing carries over. The expected cursor column
// is 10 plus the characters kept: "jo" ends at 12, and the 24 kept of 30 typed end at 34.
TEST(LineEditorTest, KeystrokeScripts) {
  struct Case {
    const char* what;
    // The limit counts the closing null, so 4 leaves room for 3 characters.
    int size;
    std::vector<std::string> script;
    std::string text;  // what the buffer holds
    std::string row;   // the row as shown, from column 10
    int cursor_x, cursor_y;
    int bells;
  } cases[] = {
      {"plain answer", 4, {"jo"}, "jo", "jo", 12, 5, 0},
      {"limit 4 keeps 3, the fourth is neither shown nor stored",
       4,
       {"abcd"},
       "abc",
       "abc",
       13,
       5,
       0},
      {"Backspace then a new character replaces the last",
       4,
       {"abcd", "<Backspace>", "x"},
       "abx",
       "abx",
       13,
       5,
       0},
      {"Left arrow erases like Backspace",
       25,
       {"smith", "<Left>", "<Left>", "ty"},
       "smity",
       "smity",
       15,
       5,
       0},
      {"Backspace and Left on an empty answer do nothing",
       4,
       {"<Backspace>", "<Left>", "k"},
       "k",
       "k",
       11,
       5,
       0},
      {"Right, Del, Home, F1 change nothing",
       4,
       {"a", "<Right>", "<Del>", "<Home>", "<F1>", "b"},
       "ab",
       "ab",
       12,
       5,
       0},
      {"Enter alone gives an empty answer", 4, {}, "", "", 10, 5, 0},
      // Control characters are stored and shown as their glyphs, never acted on.
      {"bell character is stored and shown, never rung", 4, {"a\ab"}, "a\ab", "a\ab", 13, 5, 0},
      {"line feed character is stored and shown in its place",
       4,
       {"a\nb"},
       "a\nb",
       "a\nb",
       13,
       5,
       0},
      {"Backspace after a bell character takes back the bell alone",
       4,
       {"\a", "<Backspace>", "\a", "<Backspace>", "k"},
       "k",
       "k",
       11,
       5,
       0},
      {"Tab, Ctrl-C and Escape are characters",
       25,
       {"\t\x03\x1b"},
       "\t\x03\x1b",
       "\t\x03\x1b",
       13,
       5,
       0},
      {"bytes from 128 up are characters", 25, {"\x82\xa2"}, "\x82\xa2", "\x82\xa2", 12, 5, 0},
      {"limit 25 keeps 24",
       25,
       {std::string(30, 'z')},
       std::string(24, 'z'),
       std::string(24, 'z'),
       34,
       5,
       0},
  };
  for (const Case& c : cases) {
    ScriptedTerminal terminal;
    Console console(terminal);
    console.textattr(0x1E);
    console.clrscr();
    console.gotoxy(10, 5);
    play(terminal, c.script);
    // The limit goes in through byte 0; the count comes back in byte 1 and the text starts at byte
    // 2, so a limit of 25 needs 27 bytes.
    char inbuf[130] = {static_cast<char>(c.size)};
    const char* text = console.cgets(inbuf);

    // Comparing a std::string with a char pointer reads up to the null, so this also checks that
    // cgets ends the text.
    EXPECT_EQ(c.text, text) << c.what;
    EXPECT_EQ(c.text.size(), static_cast<size_t>(inbuf[1])) << c.what;
    // Both sides are pointers, so addresses are compared: the result must lie in the caller's
    // buffer.
    EXPECT_EQ(text, inbuf + 2) << c.what;
    std::string shown = console.screen().row_text(5);
    // Nine columns come before column 10. The size test keeps substr from throwing on a shorter
    // row, which counts as empty.
    EXPECT_EQ(c.row, shown.size() > 9 ? shown.substr(9) : "") << c.what;
    EXPECT_EQ(c.cursor_x, console.wherex()) << c.what;
    EXPECT_EQ(c.cursor_y, console.wherey()) << c.what;
    EXPECT_EQ(c.bells, terminal.bells()) << c.what;
    // Characters refused at the limit must be consumed too, along with the Enter.
    EXPECT_EQ(0u, terminal.keys_left()) << c.what;
  }
}

TEST(LineEditorTest, ErasedCharacterCellIsBlankInTheCurrentAttribute) {
  ScriptedTerminal terminal;
  Console console(terminal);
  console.textattr(0x17);
  console.clrscr();
  // The screen was cleared in 0x17, so a blank in 0x1E at column 2 can only come from the erasing
  // itself.
  console.textattr(0x1E);
  play(terminal, {"ab", "<Backspace>"});
  char inbuf[8] = {4};
  console.cgets(inbuf);
  EXPECT_EQ((Cell{'a', 0x1E}), console.screen().at(1, 1));
  EXPECT_EQ((Cell{' ', 0x1E}), console.screen().at(2, 1));
  EXPECT_EQ(2, console.wherex());
}

}  // namespace
}  // namespace zobira

/*
 * Draws the introduction and the closing screen, each from a table of text pieces written one
 * after another from the top left. The pieces carry their own line feeds and carriage returns, so
 * those and the order of the table decide which row a text lands on. Both functions set the
 * colours before clearing, because the cleared cells take the current attribute. Neither reads a
 * key.
 */
#include "phases/screens.h"

namespace zobira {
namespace {

// Seven pieces fill rows 1 to 7. The last one starts on row 8, goes down three rows to 11 for its
// closing sentence and three more to 14, and leaves the cursor in column 1.
constexpr const char* kIntroduction[] = {
    "   Congratulations on your impending new addition to your family. This\n\r",
    "program can help you choose a name for your new baby. To benefit from this\n\r",
    "program, you should have an idea as to the initials that you would like your\n\r",
    "new baby to have (both male and female if you don't know what is coming!).\n\r",
    "Enter the first and middle initials  (or space for no middle initial)\n\r",
    "you want, as well as your last name. The software will take care of the rest.\n\r",
    "You can either see your selections on the screen, or send your output to a \r\n",
    "printer. \r\n\n\nEnough talk.... let's begin!\n\n\n\r",
};

// One piece of the closing screen and the colour it is written in.
struct ColoredText {
  Colour color;
  const char* text;
};

// One line feed more or less moves everything after it: the note takes rows 6 to 12, two line
// feeds bring the address to rows 14 to 16, and three more from row 17 put the last text on row
// 20.
constexpr ColoredText kClosing[] = {
    // Farewell.
    {kLightGreen, "I sure hope this helps you in deciding what you would like to name your\n\r"},
    {kLightGreen, "child. I'm sure these lists have given you alot to think about.\n\r"},
    {kLightGreen, "Take your time... it is a big decision to make. Your child will live with\n\r"},
    {kLightGreen, "it forever!\n\r\r"},
    {kLightGreen, "\n\r"},
    // The maker's note.
    {kLightGreen,
     "This program was born at our own kitchen table, over two long lists of names\n\r"},
    {kLightGreen, "and a great many crossed-out favorites. If it spares you a few of those\n\r"},
    {kLightGreen,
     "evenings, it has done its job. Every name comes from the US Social Security\n\r"},
    {kLightGreen,
     "Administration's records of baby names; if you miss one you love, I'd be so\n\r"},
    {kLightGreen,
     "glad to hear about it. And when your little one arrives, send me a card and\n\r"},
    {kLightGreen,
     "tell me which name you chose. Congratulations again, from my family to yours!\n\r"},
    {kLightGreen, "You can write to me at:\n\n\r"},
    // The maker's address.
    {kLightRed, "               Quillmarch\n\r"},
    {kLightRed, "               42 Lullaby Lane\n\r"},
    {kLightRed, "               Cradleton, ZZ 00000\n\r"},
    {kLightGreen, "\r\r\r\n\n\nGood Luck and thanks......"},
};

constexpr int kClosingWaitMs = 2000;

}  // namespace

void intro_screen(Console& console) {
  console.textattr(kNormalAttr);
  console.clrscr();
  for (const char* piece : kIntroduction) console.cprintf("%s", piece);
}

void closing_screen(Console& console) {
  console.textbackground(kBlue);
  console.textcolor(kLightGreen);
  console.clrscr();
  for (const ColoredText& piece : kClosing) {
    console.textcolor(piece.color);
    console.cprintf("%s", piece.text);
  }
  console.delay(kClosingWaitMs);
}

}  // namespace zobira

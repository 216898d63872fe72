#include <span>

#include "phases/screens.h"

namespace zobira {
namespace {

// The name in block letters, one row string per screen row, in code page
// 437: full blocks with a thin outline to their left and below them.
//
//   ┌█████  ┌███  ┌████  ┌█████
//   └──┼█┘ ┌█──┤█ │█──┤█ └─┤█─┘
//     ┌█┘  │█  │█ │████┘   │█
//    ┌█┘   │█  │█ │█──┤█   │█
//   ┌█┘    │█  │█ │█  │█   │█
//   │█████ └┼███┘ │████┘ ┌█████
//   └────┘  └──┘  └───┘  └────┘
constexpr const char* kUpperWord[] = {
    "\xDA\xDB\xDB\xDB\xDB\xDB  \xDA\xDB\xDB\xDB  \xDA\xDB\xDB\xDB\xDB  "
    "\xDA\xDB\xDB\xDB\xDB\xDB\n\r",
    "\xC0\xC4\xC4\xC5\xDB\xD9 \xDA\xDB\xC4\xC4\xB4\xDB \xB3\xDB\xC4\xC4\xB4\xDB "
    "\xC0\xC4\xB4\xDB\xC4\xD9\n\r",
    "  \xDA\xDB\xD9  \xB3\xDB  \xB3\xDB \xB3\xDB\xDB\xDB\xDB\xD9   \xB3\xDB\n\r",
    " \xDA\xDB\xD9   \xB3\xDB  \xB3\xDB \xB3\xDB\xC4\xC4\xB4\xDB   \xB3\xDB\n\r",
    "\xDA\xDB\xD9    \xB3\xDB  \xB3\xDB \xB3\xDB  \xB3\xDB   \xB3\xDB\n\r",
    "\xB3\xDB\xDB\xDB\xDB\xDB \xC0\xC5\xDB\xDB\xDB\xD9 \xB3\xDB\xDB\xDB\xDB\xD9 "
    "\xDA\xDB\xDB\xDB\xDB\xDB\n\r",
    "\xC0\xC4\xC4\xC4\xC4\xD9  \xC0\xC4\xC4\xD9  \xC0\xC4\xC4\xC4\xD9  "
    "\xC0\xC4\xC4\xC4\xC4\xD9\n\r",
};

//   ┌████   ┌███
//   │█──┤█ ┌█──┤█
//   │█  │█ │█  │█
//   │████┘ │█████
//   │█─┼█  │█──┤█
//   │█ └┼█ │█  │█
//   └┘  └┘ └┘  └┘
constexpr const char* kLowerWord[] = {
    "\xDA\xDB\xDB\xDB\xDB   \xDA\xDB\xDB\xDB\n\r",
    "\xB3\xDB\xC4\xC4\xB4\xDB \xDA\xDB\xC4\xC4\xB4\xDB\n\r",
    "\xB3\xDB  \xB3\xDB \xB3\xDB  \xB3\xDB\n\r",
    "\xB3\xDB\xDB\xDB\xDB\xD9 \xB3\xDB\xDB\xDB\xDB\xDB\n\r",
    "\xB3\xDB\xC4\xC5\xDB  \xB3\xDB\xC4\xC4\xB4\xDB\n\r",
    "\xB3\xDB \xC0\xC5\xDB \xB3\xDB  \xB3\xDB\n\r",
    "\xC0\xD9  \xC0\xD9 \xC0\xD9  \xC0\xD9\n\r",
};

constexpr int kWordColumn = 39;
constexpr int kUpperWordTop = 5;
constexpr int kLowerWordTop = 15;

// A text written at a fixed place in a fixed colour, `wait_ms` after the
// cursor has been moved there and the colour set.
struct PlacedText {
  int x;
  int y;
  Colour color;
  int wait_ms;
  const char* text;
};

// Light green, beside the lower word.
constexpr PlacedText kCredit[] = {
    {55, 17, kLightGreen, 0, "(C) Copyright 2026\n\r"},
    {55, 18, kLightGreen, 0, "    Quillmarch\n\r"},
    {55, 19, kLightGreen, 0, "    Version 1.1"},
};

// The greetings step down the left half, one every two seconds.
constexpr PlacedText kGreetings[] = {
    {2, 2, kWhite, 0, "Congratulations!"},
    {5, 5, kLightGreen, 2000, "Mazel-Tov!"},
    {8, 8, kLightCyan, 2000, "Sygharitiria!"},
    {11, 11, kLightRed, 2000, "F\x82licitations!"},
    {14, 14, kLightMagenta, 2000, "Congratulazione!"},
    {17, 17, kYellow, 2000, "Felicitaci\xA2n!"},
};

constexpr int kLastWaitMs = 2000;

void draw_word(Console& console, const char* const (&rows)[7], int top) {
  for (int r = 0; r < 7; ++r) {
    console.gotoxy(kWordColumn, top + r);
    console.cprintf("%s", rows[r]);
  }
}

void draw(Console& console, std::span<const PlacedText> texts) {
  for (const PlacedText& placed : texts) {
    console.gotoxy(placed.x, placed.y);
    console.textcolor(placed.color);
    if (placed.wait_ms > 0) console.delay(placed.wait_ms);
    console.cprintf("%s", placed.text);
  }
}

}  // namespace

void title_screen(Console& console) {
  console.textbackground(kBlue);
  console.clrscr();
  console.textcolor(kLightRed);
  draw_word(console, kUpperWord, kUpperWordTop);
  draw_word(console, kLowerWord, kLowerWordTop);
  draw(console, kCredit);
  draw(console, kGreetings);
  console.delay(kLastWaitMs);
}

}  // namespace zobira

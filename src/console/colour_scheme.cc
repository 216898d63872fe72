#include "console/colour_scheme.h"

namespace zobira {
namespace {

constexpr int kCursesColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// Light grey on black, the combination that takes the terminal's default
// colours when there are not enough pairs to give every combination its own.
constexpr int kGreyOnBlack = 7;

}  // namespace

int curses_colour(int pc_colour) { return kCursesColour[pc_colour & 7]; }

ColourScheme::ColourScheme(int colours, int pairs) {
  const bool sixteen = colours >= 16;
  const int foregrounds = sixteen ? 16 : 8;
  const int needed = foregrounds * 8;
  const bool coloured = colours >= 8 && pairs >= needed;
  const bool spare = pairs > needed;  // pair 0 left alone
  needs_pair_zero_ = coloured && !spare;
  for (int attr = 0; attr < 128; ++attr) {
    const int fg = attr & 0x0F;
    const int bg = attr >> 4;
    CursesLook& look = looks_[attr];
    look.bold = !sixteen && fg >= 8;
    if (!coloured) continue;
    const int index = bg * foregrounds + fg % foregrounds;
    look.pair = spare ? index + 1 : index == kGreyOnBlack ? 0 : index == 0 ? kGreyOnBlack : index;
    look.fg = curses_colour(fg) + (sixteen && fg >= 8 ? 8 : 0);
    look.bg = curses_colour(bg);
    if (look.pair != 0 && (sixteen || fg < 8)) pairs_.push_back({look.pair, look.fg, look.bg});
  }
}

CursesLook ColourScheme::look(uint8_t attr) const {
  CursesLook look = looks_[attr & 0x7F];
  look.blink = (attr & 0x80) != 0;
  return look;
}

}  // namespace zobira

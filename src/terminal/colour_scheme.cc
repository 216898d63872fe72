#include "terminal/colour_scheme.h"

#include "console/colours.h"

namespace zobira {
namespace {

// The PC counts its colour bits blue, green, red; ANSI red, green, blue.
int ansi_colour(int pc_colour) {
  return (pc_colour & 1) << 2 | (pc_colour & 2) | (pc_colour & 4) >> 2;
}

}  // namespace

ColourScheme::ColourScheme(int colours) : colours_(colours) {}

TerminalLook ColourScheme::look(uint8_t attr) const {
  const int fg = foreground_of(attr);
  const bool bright = fg >= 8;
  TerminalLook look;
  look.blink = blinks(attr);
  look.bold = bright && colours_ < 16;
  if (colours_ >= 8) {
    look.fg = ansi_colour(fg) + (bright && colours_ >= 16 ? 8 : 0);
    look.bg = ansi_colour(background_of(attr));
  }
  return look;
}

}  // namespace zobira

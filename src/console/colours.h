// The PC's 16 text colours and its attribute bytes: background * 16 +
// foreground, bit 7 blinking.
#ifndef ZOBIRA_CONSOLE_COLOURS_H_
#define ZOBIRA_CONSOLE_COLOURS_H_

#include <cstdint>

namespace zobira {

enum Colour : uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

constexpr uint8_t attribute(Colour foreground, Colour background) {
  return static_cast<uint8_t>(background << 4 | foreground);
}
constexpr Colour foreground_of(uint8_t attr) { return static_cast<Colour>(attr & 0x0F); }
constexpr Colour background_of(uint8_t attr) { return static_cast<Colour>(attr >> 4 & 0x07); }
constexpr bool blinks(uint8_t attr) { return (attr & 0x80) != 0; }

// Light grey on blue, the program's usual attribute.
constexpr uint8_t kNormalAttr = attribute(kLightGrey, kBlue);

// How the PC's colour text screen shows each colour, as "#RRGGBB": the two
// intensities 0xAA and 0x55 on top, and brown with its green halved.
constexpr const char* kScreenRgb[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_COLOURS_H_

#include "terminal/colour_scheme.h"

#include <gtest/gtest.h>

namespace zobira {
namespace {

// What a person sees of a few attributes, on terminals of each kind.
TEST(ColourSchemeTest, AttributesLookAsOnThePc) {
  struct Case {
    int colours;
    uint8_t attr;
    TerminalLook look;
  } cases[] = {
      {256, 0x17, {7, 4, false, false}},   // light grey on blue
      {256, 0x1E, {11, 4, false, false}},  // yellow: bright yellow
      {256, 0x06, {3, 0, false, false}},   // brown: dark yellow
      {256, 0x4C, {9, 1, false, false}},   // light red on red
      {256, 0x9E, {11, 4, false, true}},   // the blink bit keeps the colours
      {16, 0x1A, {10, 4, false, false}},
      {8, 0x1E, {3, 4, true, false}},  // 8 colours: bright is bold
      {8, 0x17, {7, 4, false, false}},
      {0, 0x1E, {-1, -1, true, false}},  // no colours: only bold shows
      {0, 0x17, {-1, -1, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.look, ColourScheme(c.colours).look(c.attr))
        << c.colours << " colours, attribute " << int{c.attr};
  }
}

}  // namespace
}  // namespace zobira

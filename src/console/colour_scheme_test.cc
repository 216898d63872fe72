/*
 * Checks ColourScheme on terminals that take its constructor through different branches: sixteen
 * colours or more, eight with and without spare pairs, and none. The main test walks the 128
 * attributes without blink, records which one holds each pair and bold setting, and then checks
 * the list of pairs against that record.
 */
#include "console/colour_scheme.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace zobira {
namespace {

TEST(ColourSchemeTest, PcColoursMapToCursesColours) {
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(expected[pc], curses_colour(pc)) << pc;
}

// Every attribute looks as the PC shows it, each visible combination has a
// pair of its own, and the pairs fit the terminal.
TEST(ColourSchemeTest, EveryAttributeGetsItsOwnLook) {
  struct Case {
    int colours, pairs;
    bool bright_by_bold;
    // Sixteen foregrounds on 8 backgrounds need 128 pairs; with bold for the bright ones 8 * 8 =
    // 64 do, less one where pair 0 serves.
    size_t pairs_set_up;
    bool needs_pair_zero;
  } cases[] = {
      {256, 65536, false, 128, false},  // tmux-256color
      {16, 256, false, 128, false},
      {8, 64, true, 63, true},  // screen: light grey on black takes pair 0
      {8, 256, true, 64, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colours << " colours, " << c.pairs << " pairs");
    const ColourScheme scheme(c.colours, c.pairs);
    std::map<std::pair<int, int>, uint8_t> owner;  // (pair, bold) -> first attribute
    for (int attr = 0; attr < 128; ++attr) {
      const CursesLook look = scheme.look(static_cast<uint8_t>(attr));
      const int fg = attr & 0x0F;
      EXPECT_EQ(curses_colour(fg) + (!c.bright_by_bold && fg >= 8 ? 8 : 0), look.fg) << attr;
      EXPECT_EQ(curses_colour(attr >> 4), look.bg) << attr;
      EXPECT_EQ(c.bright_by_bold && fg >= 8, look.bold) << attr;
      EXPECT_LT(look.pair, c.pairs) << attr;
      // Bold belongs to the key because with 8 colours 0x01 and 0x09 share a pair and differ only
      // in bold.
      EXPECT_TRUE(owner.emplace(std::pair(look.pair, look.bold), attr).second) << attr;
    }
    std::set<int> numbers;
    for (const CursesPair& pair : scheme.pairs()) {
      EXPECT_TRUE(pair.number > 0 && pair.number < c.pairs) << pair.number;
      EXPECT_TRUE(numbers.insert(pair.number).second) << pair.number;
      // With 8 colours a pair is listed from its dark attribute, hence the lookup without bold;
      // at() throws if no attribute uses the pair.
      const CursesLook look = scheme.look(owner.at({pair.number, false}));
      EXPECT_EQ(std::pair(look.fg, look.bg), std::pair(pair.fg, pair.bg)) << pair.number;
    }
    EXPECT_EQ(c.pairs_set_up, scheme.pairs().size());
    EXPECT_EQ(c.needs_pair_zero, scheme.needs_pair_zero());
  }
}

TEST(ColourSchemeTest, WithoutColoursBrightIsBold) {
  const ColourScheme scheme(0, 0);
  EXPECT_EQ((CursesLook{0, -1, -1, true, false}), scheme.look(0x1E));
  EXPECT_EQ((CursesLook{0, -1, -1, false, false}), scheme.look(0x17));
  EXPECT_TRUE(scheme.pairs().empty());
}

TEST(ColourSchemeTest, BlinkBitKeepsTheColours) {
  const ColourScheme scheme(256, 65536);
  CursesLook blinking = scheme.look(0x9E);
  EXPECT_TRUE(blinking.blink);
  blinking.blink = false;
  // 0x9E is 0x1E with bit 7 set.
  EXPECT_EQ(scheme.look(0x1E), blinking);
}

}  // namespace
}  // namespace zobira

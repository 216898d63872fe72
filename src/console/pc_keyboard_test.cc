/*
 * Runs tables of keys through modified_key and alt_key and compares the scan codes that come back.
 * The whole Key is compared, so its first member must be 0 as well, which is the form of an
 * extended key. Combinations that have no PC code are listed too and must give kNoPcKey.
 */
#include "console/pc_keyboard.h"

#include <gtest/gtest.h>

namespace zobira {
namespace {

// Both ends of each block of ten for F1 to F10 are covered, so a wrong block start or index shows:
// Shift with F10 is 84 + 9 = 93, right before Ctrl with F1 at 94.
TEST(PcKeyboardTest, ModifiedExtendedKeysHaveThePcScanCodes) {
  struct Case {
    uint8_t base;
    unsigned modifiers;
    uint8_t scan;
  } cases[] = {
      {scan::kF1, 0, 59},
      {scan::kF1, kShift, 84},
      {scan::kF10, kShift, 93},
      {scan::kF1, kCtrl, 94},
      {scan::kF10, kCtrl, 103},
      {scan::kF1, kAlt, 104},
      {scan::kF10, kAlt, 113},
      {scan::kF11, kShift, 135},
      {scan::kF12, kShift, 136},
      {scan::kF11, kCtrl, 137},
      {scan::kF12, kCtrl, 138},
      {scan::kF11, kAlt, 139},
      {scan::kF12, kAlt, 140},
      {scan::kLeft, kCtrl, 115},
      {scan::kRight, kCtrl, 116},
      {scan::kEnd, kCtrl, 117},
      {scan::kPageDown, kCtrl, 118},
      {scan::kHome, kCtrl, 119},
      {scan::kPageUp, kCtrl, 132},
      {scan::kUp, kCtrl, 141},
      {scan::kDown, kCtrl, 145},
      {scan::kInsert, kCtrl, 146},
      {scan::kDelete, kCtrl, 147},
      {scan::kHome, kAlt, 151},
      {scan::kUp, kAlt, 152},
      {scan::kPageUp, kAlt, 153},
      {scan::kLeft, kAlt, 155},
      {scan::kRight, kAlt, 157},
      {scan::kEnd, kAlt, 159},
      {scan::kDown, kAlt, 160},
      {scan::kPageDown, kAlt, 161},
      {scan::kInsert, kAlt, 162},
      {scan::kDelete, kAlt, 163},
      // Shift leaves a cursor key as it is; combinations the PC lacks.
      {scan::kUp, kShift, scan::kUp},
      {scan::kHome, kShift, scan::kHome},
      {scan::kLeft, kCtrl | kAlt, kNoPcKey},
      {scan::kF1, kCtrl | kShift, kNoPcKey},
      {scan::kLeft, kCtrl | kShift, kNoPcKey},
      {scan::kF1 + 4, kShift | kAlt, kNoPcKey},
  };
  for (const Case& c : cases) {
    // The inner parentheses keep the macro from splitting Key{0, c.scan} at its comma; the cast to
    // int prints the base as a number, not a character.
    EXPECT_EQ((Key{0, c.scan}), modified_key(c.base, c.modifiers))
        << "scan " << int(c.base) << " with modifiers " << c.modifiers;
  }
}

// All 26 letters are here because each has its own table entry, while digits are computed: '9' is
// 120 + 8 = 128. 'X' must give the same code as 'x'.
TEST(PcKeyboardTest, AltKeysHaveThePcScanCodes) {
  struct Case {
    char ch;
    uint8_t scan;
  } cases[] = {
      {'q', 16},  {'w', 17},  {'e', 18},       {'r', 19},       {'t', 20}, {'y', 21}, {'u', 22},
      {'i', 23},  {'o', 24},  {'p', 25},       {'a', 30},       {'s', 31}, {'d', 32}, {'f', 33},
      {'g', 34},  {'h', 35},  {'j', 36},       {'k', 37},       {'l', 38}, {'z', 44}, {'x', 45},
      {'c', 46},  {'v', 47},  {'b', 48},       {'n', 49},       {'m', 50}, {'X', 45}, {'1', 120},
      {'9', 128}, {'0', 129}, {'-', 130},      {'=', 131},      {'[', 26}, {']', 27}, {';', 39},
      {'\'', 40}, {'`', 41},  {'\\', 43},      {',', 51},       {'.', 52}, {'/', 53}, {8, 14},
      {13, 28},   {27, 1},    {'!', kNoPcKey}, {' ', kNoPcKey},
  };
  for (const Case& c : cases) EXPECT_EQ((Key{0, c.scan}), alt_key(c.ch)) << "Alt+" << c.ch;
}

}  // namespace
}  // namespace zobira

/*
 * Checks pc_key and alt_key against tables of expected keys. Codes for modified keys are mostly
 * spelled out as numbers, so a wrong scan constant fails here instead of agreeing with itself.
 * Both functions are plain lookups without state, so the cases need no setup and their order
 * doesn't matter. with_alt isn't called here.
 */
#include "console/modified_keys.h"

#include <gtest/gtest.h>

namespace zobira {
namespace {

// For F1 to F10 the first and last key of each modifier are tested, which pins both ends of a run:
// 84 and 93 with Shift, 94 and 103 with Ctrl, 104 and 113 with Alt. Alt+Shift+F5 gives 108, the
// Alt run's 104 plus 4.
TEST(ModifiedKeysTest, ModifiedExtendedKeysHaveThePcScanCodes) {
  struct Case {
    PcKey key;
    unsigned modifiers;
    uint8_t scan;
  } cases[] = {
      {PcKey::kF1, 0, 59},
      {PcKey::kF1, modifier::kShift, 84},
      {function_key(10), modifier::kShift, 93},
      {PcKey::kF1, modifier::kCtrl, 94},
      {function_key(10), modifier::kCtrl, 103},
      {PcKey::kF1, modifier::kAlt, 104},
      {function_key(10), modifier::kAlt, 113},
      {function_key(11), modifier::kShift, 135},
      {PcKey::kF12, modifier::kShift, 136},
      {function_key(11), modifier::kCtrl, 137},
      {PcKey::kF12, modifier::kCtrl, 138},
      {function_key(11), modifier::kAlt, 139},
      {PcKey::kF12, modifier::kAlt, 140},
      {PcKey::kLeft, modifier::kCtrl, 115},
      {PcKey::kRight, modifier::kCtrl, 116},
      {PcKey::kEnd, modifier::kCtrl, 117},
      {PcKey::kPageDown, modifier::kCtrl, 118},
      {PcKey::kHome, modifier::kCtrl, 119},
      {PcKey::kPageUp, modifier::kCtrl, 132},
      {PcKey::kUp, modifier::kCtrl, 141},
      {PcKey::kDown, modifier::kCtrl, 145},
      {PcKey::kInsert, modifier::kCtrl, 146},
      {PcKey::kDelete, modifier::kCtrl, 147},
      {PcKey::kHome, modifier::kAlt, 151},
      {PcKey::kUp, modifier::kAlt, 152},
      {PcKey::kPageUp, modifier::kAlt, 153},
      {PcKey::kLeft, modifier::kAlt, 155},
      {PcKey::kRight, modifier::kAlt, 157},
      {PcKey::kEnd, modifier::kAlt, 159},
      {PcKey::kDown, modifier::kAlt, 160},
      {PcKey::kPageDown, modifier::kAlt, 161},
      {PcKey::kInsert, modifier::kAlt, 162},
      {PcKey::kDelete, modifier::kAlt, 163},
      // Shift leaves a cursor key as it is, and gives way to Ctrl and Alt;
      // Ctrl with Alt is a combination the PC lacks.
      {PcKey::kUp, modifier::kShift, scan::kUp},
      {PcKey::kHome, modifier::kShift, scan::kHome},
      {PcKey::kF1, modifier::kCtrl | modifier::kShift, 94},
      {PcKey::kLeft, modifier::kCtrl | modifier::kShift, 115},
      {function_key(5), modifier::kShift | modifier::kAlt, 108},
      {PcKey::kLeft, modifier::kCtrl | modifier::kAlt, scan::kNone},
  };
  for (const Case& c : cases) {
    // The cast is needed for the message, as a scoped enum has no stream output of its own; the
    // key shows as its position in PcKey.
    EXPECT_EQ((Key{0, c.scan}), pc_key(c.key, c.modifiers))
        << "key " << int(c.key) << " with modifiers " << c.modifiers;
  }
}

// 'X' and '!' stand for shifted characters and must give the codes of 'x' (45) and '1' (120). The
// entries 8, 13 and 27 are the Backspace, Enter and Escape characters.
TEST(ModifiedKeysTest, AltKeysHaveThePcScanCodes) {
  struct Case {
    char ch;
    uint8_t scan;
  } cases[] = {
      {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19},  {'t', 20},  {'y', 21},  {'u', 22},  {'i', 23},
      {'o', 24}, {'p', 25}, {'a', 30}, {'s', 31},  {'d', 32},  {'f', 33},  {'g', 34},  {'h', 35},
      {'j', 36}, {'k', 37}, {'l', 38}, {'z', 44},  {'x', 45},  {'c', 46},  {'v', 47},  {'b', 48},
      {'n', 49}, {'m', 50}, {'X', 45}, {'1', 120}, {'9', 128}, {'0', 129}, {'-', 130}, {'=', 131},
      {'[', 26}, {']', 27}, {';', 39}, {'\'', 40}, {'`', 41},  {'\\', 43}, {',', 51},  {'.', 52},
      {'/', 53}, {8, 14},   {13, 28},  {27, 1},    {'!', 120},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((Key{0, c.scan}), alt_key(static_cast<uint8_t>(c.ch))) << "Alt+" << c.ch;
  }
  // Alt with a space is a space, as on the PC; Alt with a byte beyond ASCII
  // has no PC key.
  EXPECT_EQ((Key{' ', 0}), alt_key(' '));
  // 0xE9 is 233, beyond the 128 entries of the Alt table, so this exercises the bounds test in
  // alt_key.
  EXPECT_EQ((Key{0, scan::kNone}), alt_key(0xE9));
}

}  // namespace
}  // namespace zobira

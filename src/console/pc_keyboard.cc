#include "console/pc_keyboard.h"

namespace zobira {
namespace {

constexpr Key extended(int scan) { return Key{0, static_cast<uint8_t>(scan)}; }

// The scan codes of a cursor or editing key with Ctrl and with Alt.
struct CursorKey {
  uint8_t base;
  uint8_t ctrl;
  uint8_t alt;
};

constexpr CursorKey kCursorKeys[] = {
    {scan::kHome, 119, 151},   {scan::kUp, 141, 152},       {scan::kPageUp, 132, 153},
    {scan::kLeft, 115, 155},   {scan::kRight, 116, 157},    {scan::kEnd, 117, 159},
    {scan::kDown, 145, 160},   {scan::kPageDown, 118, 161}, {scan::kInsert, 146, 162},
    {scan::kDelete, 147, 163},
};

// F1 to F10 with Shift, Ctrl or Alt follow each other in blocks of ten;
// F11 and F12 have their own codes.
Key function_key(uint8_t base, unsigned modifiers) {
  const bool low = base >= scan::kF1 && base <= scan::kF10;
  const int index = low ? base - scan::kF1 : base - scan::kF11;
  switch (modifiers) {
    case 0:
      return extended(base);
    case kShift:
      return extended(low ? 84 + index : 135 + index);
    case kCtrl:
      return extended(low ? 94 + index : 137 + index);
    case kAlt:
      return extended(low ? 104 + index : 139 + index);
  }
  return extended(kNoPcKey);
}

bool is_function_key(uint8_t base) {
  return (base >= scan::kF1 && base <= scan::kF10) || base == scan::kF11 || base == scan::kF12;
}

// The scan codes of the letter keys, A to Z, and of the digit row, 1 to 0.
constexpr uint8_t kLetterScans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct AltKey {
  char ch;
  uint8_t scan;
};

constexpr AltKey kAltKeys[] = {
    {'-', 130}, {'=', 131}, {'[', 26}, {']', 27}, {';', 39}, {'\'', 40}, {'`', 41},
    {'\\', 43}, {',', 51},  {'.', 52}, {'/', 53}, {8, 14},   {13, 28},   {27, 1},
};

}  // namespace

Key modified_key(uint8_t base, unsigned modifiers) {
  if (is_function_key(base)) return function_key(base, modifiers);
  for (const CursorKey& key : kCursorKeys) {
    if (key.base != base) continue;
    if ((modifiers & ~kShift) == 0) return extended(base);
    if (modifiers == kCtrl) return extended(key.ctrl);
    if (modifiers == kAlt) return extended(key.alt);
  }
  return extended(kNoPcKey);
}

Key alt_key(char ch) {
  if (ch >= 'a' && ch <= 'z') return extended(kLetterScans[ch - 'a']);
  if (ch >= 'A' && ch <= 'Z') return extended(kLetterScans[ch - 'A']);
  if (ch >= '1' && ch <= '9') return extended(120 + (ch - '1'));
  if (ch == '0') return extended(129);
  for (const AltKey& key : kAltKeys) {
    if (key.ch == ch) return extended(key.scan);
  }
  return extended(kNoPcKey);
}

}  // namespace zobira

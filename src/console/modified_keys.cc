/*
 * Finds the PC key code for a key held with Shift, Ctrl or Alt, using two tables built at compile
 * time. The first has a row for each PcKey and a column for each modifier: pc_key indexes it
 * directly, while with_alt searches it from a code back to its row and then asks pc_key. The
 * second holds the Alt code of each ASCII character and serves alt_key alone. A combination with
 * no PC code comes out as kNoKey. The tables are constant, so calls may come in any order.
 */
#include "console/modified_keys.h"

#include <array>
#include <string_view>

namespace zobira {
namespace {

constexpr Key extended(uint8_t scan) { return Key{0, scan}; }
constexpr Key character(uint8_t code) { return Key{code, 0}; }
constexpr Key kNoKey = extended(scan::kNone);

// What one key gives alone and with each modifier.
struct Row {
  // Rows are filled by position, so changing this order would silently swap modifiers.
  Key plain, shift, ctrl, alt;
};

// kPadEquals has to stay the last PcKey: its value is 30, which gives 31 rows, and a key added
// after it would index past the table.
constexpr size_t kKeyCount = static_cast<size_t>(PcKey::kPadEquals) + 1;

// A cursor or editing key: Shift gives the key itself.
constexpr Row moving(uint8_t plain, uint8_t ctrl, uint8_t alt) {
  return {extended(plain), extended(plain), extended(ctrl), extended(alt)};
}

// A keypad key with a character of its own, which Shift keeps.
constexpr Row pad_character(uint8_t code, Key ctrl, Key alt) {
  return {character(code), character(code), ctrl, alt};
}

constexpr std::array<Row, kKeyCount> make_rows() {
  // A PcKey that gets no line below keeps Key{0, 0} in all four columns.
  std::array<Row, kKeyCount> rows{};
  auto at = [&rows](PcKey key) -> Row& { return rows[static_cast<size_t>(key)]; };
  at(PcKey::kUp) = moving(scan::kUp, scan::kCtrlUp, scan::kAltUp);
  at(PcKey::kDown) = moving(scan::kDown, scan::kCtrlDown, scan::kAltDown);
  at(PcKey::kRight) = moving(scan::kRight, scan::kCtrlRight, scan::kAltRight);
  at(PcKey::kLeft) = moving(scan::kLeft, scan::kCtrlLeft, scan::kAltLeft);
  at(PcKey::kHome) = moving(scan::kHome, scan::kCtrlHome, scan::kAltHome);
  at(PcKey::kEnd) = moving(scan::kEnd, scan::kCtrlEnd, scan::kAltEnd);
  at(PcKey::kPageUp) = moving(scan::kPageUp, scan::kCtrlPageUp, scan::kAltPageUp);
  at(PcKey::kPageDown) = moving(scan::kPageDown, scan::kCtrlPageDown, scan::kAltPageDown);
  at(PcKey::kInsert) = moving(scan::kInsert, scan::kCtrlInsert, scan::kAltInsert);
  at(PcKey::kDelete) = moving(scan::kDelete, scan::kCtrlDelete, scan::kAltDelete);
  at(PcKey::kCentre) = moving(scan::kCentre, scan::kCtrlCentre, scan::kNone);
  // Each column of F1 to F10 is a run of ten codes, so Shift+F10 is 84 + 9 = 93. F11 and F12 don't
  // continue these runs (F10 is 68, F11 is 133) and are set apart.
  for (uint8_t i = 0; i < 10; ++i) {
    at(function_key(i + 1)) = {extended(scan::kF1 + i), extended(scan::kShiftF1 + i),
                               extended(scan::kCtrlF1 + i), extended(scan::kAltF1 + i)};
  }
  at(function_key(11)) = {extended(scan::kF11), extended(scan::kShiftF11), extended(scan::kCtrlF11),
                          extended(scan::kAltF11)};
  at(PcKey::kF12) = {extended(scan::kF12), extended(scan::kShiftF12), extended(scan::kCtrlF12),
                     extended(scan::kAltF12)};
  at(PcKey::kTab) = {character(kTab), extended(scan::kShiftTab), extended(scan::kCtrlTab),
                     extended(scan::kAltTab)};
  // Ctrl turns keypad Enter into the line feed character, code 10, not into an extended key.
  at(PcKey::kPadEnter) = pad_character(kEnter, character(kLineFeed), extended(scan::kAltPadEnter));
  at(PcKey::kPadStar) =
      pad_character('*', extended(scan::kCtrlPadStar), extended(scan::kAltPadStar));
  at(PcKey::kPadMinus) =
      pad_character('-', extended(scan::kCtrlPadMinus), extended(scan::kAltPadMinus));
  at(PcKey::kPadPlus) =
      pad_character('+', extended(scan::kCtrlPadPlus), extended(scan::kAltPadPlus));
  at(PcKey::kPadSlash) =
      pad_character('/', extended(scan::kCtrlPadSlash), extended(scan::kAltPadSlash));
  at(PcKey::kPadComma) = pad_character(',', kNoKey, kNoKey);
  at(PcKey::kPadEquals) = pad_character('=', kNoKey, kNoKey);
  return rows;
}

constexpr std::array<Row, kKeyCount> kRows = make_rows();

// The US layout's keys in runs of consecutive Alt codes, each character
// with its shifted one.
struct KeyRun {
  // Both strings must have the same length and key order, since one index reads both.
  std::string_view keys;
  std::string_view shifted;
  uint8_t first_alt_scan;
};

// The backslash is a run of its own because its code, 43, doesn't follow the 41 that ends the run
// before it.
constexpr KeyRun kKeyRuns[] = {
    {"1234567890-=", "!@#$%^&*()_+", scan::kAlt1},  {"qwertyuiop[]", "QWERTYUIOP{}", scan::kAltQ},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", scan::kAltA}, {"\\", "|", scan::kAltBackslash},
    {"zxcvbnm,./", "ZXCVBNM<>?", scan::kAltZ},
};

constexpr std::array<Key, 128> make_alt_keys() {
  std::array<Key, 128> keys{};
  // Control characters not named below keep this value, so Alt with character 1 has no PC key.
  keys.fill(kNoKey);
  for (const KeyRun& run : kKeyRuns) {
    for (size_t i = 0; i < run.keys.size(); ++i) {
      // For 'w', at index 1 in the run from 16, this gives 17, and 'W' gets the same key.
      const Key key = extended(static_cast<uint8_t>(run.first_alt_scan + i));
      keys[static_cast<uint8_t>(run.keys[i])] = key;
      keys[static_cast<uint8_t>(run.shifted[i])] = key;
    }
  }
  keys[' '] = character(' ');  // the PC's Alt+Space is a space
  keys[kEscape] = extended(scan::kAltEscape);
  keys[kEnter] = extended(scan::kAltEnter);
  keys[kTab] = extended(scan::kAltTab);
  keys[kBackspace] = extended(scan::kAltBackspace);
  // This is character 127, which most terminals send for Backspace, and not scan::kDelete.
  keys[kDelete] = extended(scan::kAltBackspace);
  return keys;
}

constexpr std::array<Key, 128> kAltKeys = make_alt_keys();

}  // namespace

// The order of the tests sets the precedence: an unknown bit or Alt with Ctrl yields kNoKey before
// any column is chosen, and Shift counts only when neither is held. F1 with Ctrl and Shift (4 + 1
// = 5) gives 94, the plain Ctrl code. `key` isn't range-checked, so it must be a PcKey enumerator.
Key pc_key(PcKey key, unsigned modifiers) {
  const Row& row = kRows[static_cast<size_t>(key)];
  if ((modifiers & ~(modifier::kShift | modifier::kAlt | modifier::kCtrl)) != 0) return kNoKey;
  const bool alt = (modifiers & modifier::kAlt) != 0;
  const bool ctrl = (modifiers & modifier::kCtrl) != 0;
  if (alt && ctrl) return kNoKey;
  if (alt) return row.alt;
  if (ctrl) return row.ctrl;
  return (modifiers & modifier::kShift) != 0 ? row.shift : row.plain;
}

Key alt_key(uint8_t ascii) { return ascii < kAltKeys.size() ? kAltKeys[ascii] : kNoKey; }

// The first row holding `key` decides. Up (72) becomes 152, an Alt code stays itself, and a Ctrl
// code gives kNoKey because pc_key refuses Alt with Ctrl. A character such as '-' matches its
// keypad row, so the result is the keypad's Alt code, unlike alt_key('-'), which gives 130.
Key with_alt(Key key) {
  // kNoKey also fills some cells of the table, so it is settled before the search can match one of
  // them.
  if (key == kNoKey) return kNoKey;
  for (size_t i = 0; i < kRows.size(); ++i) {
    const Row& row = kRows[i];
    const auto pc = static_cast<PcKey>(i);
    if (key == row.plain || key == row.shift) return pc_key(pc, modifier::kAlt);
    if (key == row.ctrl || key == row.alt) {
      return pc_key(pc, modifier::kAlt | (key == row.ctrl ? modifier::kCtrl : 0));
    }
  }
  return kNoKey;
}

}  // namespace zobira

// The PC keyboard's codes for keys held with Shift, Ctrl or Alt: what a
// terminal's sequence for a key and its modifiers stands for.
#ifndef ZOBIRA_CONSOLE_MODIFIED_KEYS_H_
#define ZOBIRA_CONSOLE_MODIFIED_KEYS_H_

#include <cstdint>

#include "console/key_codes.h"

namespace zobira {

// The keys that terminals send as sequences. The keypad's digits are the
// cursor and editing keys of their place, as on the PC with NumLock off.
enum class PcKey : uint8_t {
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kCentre,  // the keypad's 5
  kF1,      // F1 to F12 follow in order
  kF12 = kF1 + 11,
  kTab,
  kPadEnter,
  kPadStar,
  kPadMinus,
  kPadPlus,
  kPadSlash,
  kPadComma,
  kPadEquals,
};

// F1 to F12 by number.
constexpr PcKey function_key(int number) {
  return static_cast<PcKey>(static_cast<int>(PcKey::kF1) + number - 1);
}

// Modifier bits as terminals number them: xterm's modifier parameter less
// one. Any other bit is a modifier the PC lacks.
namespace modifier {
constexpr unsigned kShift = 1;
constexpr unsigned kAlt = 2;
constexpr unsigned kCtrl = 4;
}  // namespace modifier

// The PC key for `key` held with `modifiers`. Shift gives way to Ctrl and
// to Alt, as on the PC; Ctrl with Alt, or a modifier the PC lacks, gives an
// extended key with scan::kNone.
Key pc_key(PcKey key, unsigned modifiers);

// The PC key for Alt held with the key of an ASCII character (0 to 127),
// as terminals send it: ESC and then the character. Shifted characters
// give their key's Alt code (Alt+! is Alt+1), as on the PC.
Key alt_key(uint8_t ascii);

// `key`, one that pc_key gives, with Alt held as well.
Key with_alt(Key key);

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_MODIFIED_KEYS_H_

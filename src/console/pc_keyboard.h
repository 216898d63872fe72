// The keys of the PC's enhanced keyboard held with Shift, Ctrl or Alt: the
// scan codes its BIOS gives for them. A terminal that can tell the modifiers
// of a key asks here which PC key that makes.
#ifndef ZOBIRA_CONSOLE_PC_KEYBOARD_H_
#define ZOBIRA_CONSOLE_PC_KEYBOARD_H_

#include <cstdint>

#include "console/terminal.h"

namespace zobira {

// Modifiers held with a key, as bits.
enum Modifier : unsigned {
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
};

// The scan code that marks a key the PC keyboard cannot give: it arrives as
// an extended key all the same, so that it is one key and never characters.
constexpr uint8_t kNoPcKey = 0;

// An extended key (F1 to F12, the cursor keys, Ins, Del; `base` is its plain
// scan code) with `modifiers`. Shift alone leaves a cursor key as it is; a
// combination the PC lacks gives scan code kNoPcKey.
Key modified_key(uint8_t base, unsigned modifiers);

// Alt with the key that types `ch` unshifted on a US keyboard: a letter (either
// case), a digit, or one of - = [ ] ; ' ` \ , . /; also Backspace (8), Enter
// (13) and ESC (27). Scan code kNoPcKey for any other.
Key alt_key(char ch);

// Shift with Tab.
constexpr Key kBackTab{0, 15};
// The keypad's centre key without Num Lock.
constexpr Key kKeypadCentre{0, 76};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_PC_KEYBOARD_H_

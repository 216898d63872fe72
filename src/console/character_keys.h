// Typed characters as the PC keyboard gives them.
#ifndef ZOBIRA_CONSOLE_CHARACTER_KEYS_H_
#define ZOBIRA_CONSOLE_CHARACTER_KEYS_H_

#include <optional>

#include "console/key_codes.h"

namespace zobira {

// The key for a character a terminal delivered: ASCII as itself, DEL (127,
// what most terminals send for Backspace) as Backspace 8, any other character
// as its code page 437 byte. Nothing for NUL or for a character that code
// page 437 lacks: such keys are ignored.
std::optional<Key> key_for_character(char32_t ch);

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_CHARACTER_KEYS_H_

// Typed characters as the PC keyboard gives them.
#ifndef ZOBIRA_CONSOLE_CHARACTER_KEYS_H_
#define ZOBIRA_CONSOLE_CHARACTER_KEYS_H_

#include <optional>

#include "console/key_codes.h"

namespace zobira {

// The key for a character a terminal delivered: ASCII as itself, DEL (127,
// what most terminals send for Backspace) as Backspace 8, any other character
// as its code page 437 byte, and a capital letter that code page 437 lacks as
// its small letter (Í as í), so that no letter of a name is lost. A character
// with neither is kRefusedCharacter; NUL is nothing.
std::optional<Key> key_for_character(char32_t ch);

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_CHARACTER_KEYS_H_

// Text that comes from outside the program (a print system's message, a
// file name, TERM, the system's error strings) made safe to write to the
// terminal or to stderr, so that only the program's own escape sequences
// ever reach the terminal.
#ifndef ZOBIRA_CONSOLE_OUTSIDE_TEXT_H_
#define ZOBIRA_CONSOLE_OUTSIDE_TEXT_H_

#include <string>
#include <string_view>

namespace zobira {

// How the terminal reads bytes of 0x80 and above.
enum class TextEncoding {
  kUtf8,        // as UTF-8: U+0080 to U+009F are controls, the rest prints
  kSingleByte,  // one byte a character: 0x80 to 0x9F may be controls
};

// `text` with every control character and every byte that is no character
// replaced by '?': C0 controls (line ends and tabs too), DEL and the C1
// controls; in UTF-8 also bytes that do not form a valid character (a
// sequence that is cut short, overlong or a surrogate), one '?' each, and
// the characters that change how the line around them reads (Unicode's
// format characters: the bidirectional controls such as U+202E, zero-width
// spaces and joiners; the line and paragraph separators). In a
// single-byte encoding every byte from 0x80 up is replaced, since what it
// shows depends on the terminal's character set.
std::string printable(std::string_view text, TextEncoding encoding);

// The same, in the encoding of the current locale's LC_CTYPE.
std::string printable(std::string_view text);

// Whether the current locale's LC_CTYPE reads bytes as UTF-8.
bool locale_is_utf8();

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_OUTSIDE_TEXT_H_

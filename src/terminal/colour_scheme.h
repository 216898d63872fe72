// How the PC's attribute bytes look on a terminal that sets its colours by
// the ANSI numbers (terminfo setaf/setab) and has a given number of them.
#ifndef ZOBIRA_TERMINAL_COLOUR_SCHEME_H_
#define ZOBIRA_TERMINAL_COLOUR_SCHEME_H_

#include <cstdint>

namespace zobira {

// The look of one cell: the terminal's colour numbers (-1 on a terminal
// without colours), the bold and blink its attribute needs, and reverse
// video for a glyph drawn as its background.
struct TerminalLook {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const TerminalLook&) const = default;
};

class ColourScheme {
 public:
  // `colours` is how many the terminal has (0 for none). With 16 or more the
  // bright foregrounds are colours 8 to 15; with fewer they are the dark ones
  // in bold, as 8-colour terminals show them.
  explicit ColourScheme(int colours);

  TerminalLook look(uint8_t attr) const;

 private:
  int colours_;
};

}  // namespace zobira

#endif  // ZOBIRA_TERMINAL_COLOUR_SCHEME_H_

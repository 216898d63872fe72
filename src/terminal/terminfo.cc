/*
 * Asks the terminal database about the terminal in use and turns the answers into the painter's
 * codes, the strings of the keys and a glyph for each byte. check_terminal_type() loads an entry
 * of its own and puts the former one back; the other functions read the entry that is current and
 * load none. String lookups go through capability(), and the codes meant for output through
 * without_padding() as well, so that a missing one ends up as "".
 */
#include "terminal/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/outside_text.h"

namespace zobira {
namespace {

// A string capability, or nullptr where the terminal has none.
const char* capability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr() has two ways to say no: null for a capability the terminal lacks, and -1 for a name
  // that is no string capability.
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// A capability's text without the padding marks of old terminals ("$<5>"):
// nothing here needs the delay.
std::string without_padding(const char* sequence) {
  std::string text;
  for (const char* p = sequence; p != nullptr && *p != '\0'; ++p) {
    // From "\x1b[K$<5>" the jump to '>' leaves "\x1b[K". A "$<" that is never closed stays as
    // text, and a null sequence gives "".
    if (p[0] == '$' && p[1] == '<' && std::strchr(p, '>') != nullptr) {
      p = std::strchr(p, '>');
    } else {
      text += *p;
    }
  }
  return text;
}

bool has_flag(const char* name) { return tigetflag(name) > 0; }

struct CodeName {
  std::string TerminalCodes::*code;
  const char* name;
};

// The tab is not listed, because terminal_codes() takes it on a condition.
const CodeName kCodeNames[] = {
    {&TerminalCodes::move, "cup"},
    {&TerminalCodes::home, "home"},
    {&TerminalCodes::column, "hpa"},
    {&TerminalCodes::row, "vpa"},
    {&TerminalCodes::right, "cuf"},
    {&TerminalCodes::left_one, "cub1"},
    {&TerminalCodes::down_one, "cud1"},  // a line feed goes straight down: raw mode has no onlcr
    {&TerminalCodes::line_start, "cr"},
    {&TerminalCodes::erase_line, "el"},
    {&TerminalCodes::normal, "sgr0"},
    {&TerminalCodes::foreground, "setaf"},
    {&TerminalCodes::background, "setab"},
    {&TerminalCodes::bold, "bold"},
    {&TerminalCodes::blink, "blink"},
    {&TerminalCodes::reverse, "rev"},
    {&TerminalCodes::line_drawing_on, "smacs"},
    {&TerminalCodes::line_drawing_off, "rmacs"},
};

// The line-drawing set's character for a glyph, by its VT100 letter, in the
// order of LineGlyph. The block has none: many terminals that list '0' as
// the block draw a zero for it.
constexpr std::string_view kLineDrawingLetters = " qxlkmjtuwvn afg~,+-.yz{}`";
// A letter's position is its LineGlyph value, so a new glyph needs its letter at the same place.
// This catches a missing letter, but not two that are swapped.
static_assert(kLineDrawingLetters.size() == static_cast<size_t>(LineGlyph::kDiamond) + 1);

// The character the terminal draws for VT100 letter `letter` in its
// line-drawing set (acsc), if it has one.
char line_drawing_character(char letter) {
  const char* pairs = capability("acsc");
  // Goes by pairs, so that a drawn character is not taken for a letter: in "q-x|" the letter 'x'
  // gives '|'. An odd character at the end is left out.
  for (const char* p = pairs; p != nullptr && p[0] != '\0' && p[1] != '\0'; p += 2) {
    if (p[0] == letter) return p[1];
  }
  return '\0';
}

struct KeyName {
  const char* name;
  uint8_t scan;
};

const KeyName kKeyNames[] = {
    {"kcuu1", scan::kUp},     {"kcud1", scan::kDown},    {"kcuf1", scan::kRight},
    {"kcub1", scan::kLeft},   {"khome", scan::kHome},    {"kend", scan::kEnd},
    {"kpp", scan::kPageUp},   {"knp", scan::kPageDown},  {"kich1", scan::kInsert},
    {"kdch1", scan::kDelete}, {"kcbt", scan::kShiftTab}, {"kb2", scan::kCentre},
    {"kf11", scan::kF11},     {"kf12", scan::kF12},
};

}  // namespace

void check_terminal_type(const char* type) {
  if (type == nullptr || *type == '\0') throw std::runtime_error("TERM is not set");
  const std::string named = "the terminal type '" + printable(type) + "'";
  TERMINAL* const before = cur_term;
  // Given a place for its result, setupterm() returns on failure; with null it would print a
  // message and end the program.
  int found = 0;
  // Cleared first, so that ENOMEM below can't be left over from an earlier call.
  errno = 0;
  if (setupterm(type, STDOUT_FILENO, &found) != OK) {
    if (errno == ENOMEM) throw std::bad_alloc();
    throw std::runtime_error("can't use " + named);
  }
  const char* move = capability("cup");
  // Worked out before del_curterm() frees the entry that `move` points into. The throw waits until
  // the former terminal is back.
  const bool moves = move != nullptr && *move != '\0';
  del_curterm(cur_term);
  set_curterm(before);
  if (!moves) throw std::runtime_error(named + " can't move the cursor");
}

std::vector<KeyString> terminal_key_strings() {
  std::vector<KeyString> strings;
  auto add = [&strings](const char* name, uint8_t code) {
    if (const char* bytes = capability(name); bytes != nullptr && *bytes != '\0') {
      strings.push_back({bytes, Key{0, code}});
    }
  };
  for (const KeyName& entry : kKeyNames) add(entry.name, entry.scan);
  char name[8];
  // Relies on the scan codes of F1 to F10 following one another: n = 10 gives kF1 + 9. F11 and F12
  // do not join on and stand in the table.
  for (int n = 1; n <= 10; ++n) {
    std::snprintf(name, sizeof name, "kf%d", n);
    add(name, static_cast<uint8_t>(scan::kF1 + n - 1));
  }
  return strings;
}

TerminalCodes terminal_codes() {
  TerminalCodes codes;
  codes.fill = [](const std::string& code, int first, int second) {
    // tiparm() returns the library's own buffer, which a later call may overwrite, so the result
    // is copied at once.
    return without_padding(tiparm(code.c_str(), first, second));
  };
  for (const CodeName& entry : kCodeNames)
    codes.*entry.code = without_padding(capability(entry.name));
  codes.erases_in_colour = has_flag("bce");
  // With "am" alone the cursor wraps as soon as the last column is filled, which scrolls on the
  // bottom row; "xenl" holds the wrap back until the next character.
  codes.scrolls_at_last_cell = has_flag("am") && !has_flag("xenl");
  // A tab is of use just where the stops are known to be 8 columns apart.
  if (tigetnum("it") == 8) codes.next_tab = without_padding(capability("ht"));
  return codes;
}

int terminal_colours() {
  // A negative answer means the number is missing, and counts as no colours.
  const int colours = tigetnum("colors");
  return colours > 0 ? colours : 0;
}

bool terminal_has_alternate_screen() {
  const char* enter = capability("smcup");
  return enter != nullptr && *enter != '\0';
}

std::array<Glyph, 256> terminal_glyphs(bool utf8) {
  std::array<Glyph, 256> glyphs;
  const char* reverse = capability("rev");
  const bool reverse_video = reverse != nullptr && *reverse != '\0';
  // The counter is an int because a uint8_t would wrap round to 0 and never reach 256.
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<uint8_t>(byte);
    Glyph& glyph = glyphs[b];
    if (utf8) {
      glyph.bytes = cp437_glyph_utf8(b);
      continue;
    }
    const LineGlyph line = cp437_line_glyph(b);
    // Without reverse video the block goes on to the ASCII character below, as do the bytes with
    // no line glyph and those whose letter the terminal does not list.
    if (line == LineGlyph::kBlock && reverse_video) {
      glyph = {" ", false, true};
      continue;
    }
    const char drawn = line == LineGlyph::kNone || line == LineGlyph::kBlock
                           ? '\0'
                           : line_drawing_character(kLineDrawingLetters[static_cast<size_t>(line)]);
    glyph.line_drawing = drawn != '\0';
    glyph.bytes = std::string(1, glyph.line_drawing ? drawn : cp437_to_ascii(b));
  }
  return glyphs;
}

}  // namespace zobira

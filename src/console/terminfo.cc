#include "console/terminfo.h"

#include <term.h>

#include <cstring>
#include <string>
#include <string_view>

#include "console/cp437.h"

namespace zobira {
namespace {

// A string capability, or nullptr where the terminal has none.
const char* capability(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// A capability's text without the padding marks of old terminals ("$<5>"):
// nothing here needs the delay.
std::string without_padding(const char* sequence) {
  std::string text;
  for (const char* p = sequence; p != nullptr && *p != '\0'; ++p) {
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
    {&TerminalCodes::line_drawing_on, "smacs"},
    {&TerminalCodes::line_drawing_off, "rmacs"},
};

// The line-drawing set's character for a glyph, by its VT100 letter, in the
// order of LineGlyph.
constexpr std::string_view kLineDrawingLetters = " qxlkmjtuwvn0afg~,+-.yz{}`";
static_assert(kLineDrawingLetters.size() == static_cast<size_t>(LineGlyph::kDiamond) + 1);

// The character the terminal draws for VT100 letter `letter` in its
// line-drawing set (acsc), if it has one.
char line_drawing_character(char letter) {
  const char* pairs = capability("acsc");
  for (const char* p = pairs; p != nullptr && p[0] != '\0' && p[1] != '\0'; p += 2) {
    if (p[0] == letter) return p[1];
  }
  return '\0';
}

}  // namespace

TerminalCodes terminal_codes() {
  TerminalCodes codes;
  codes.fill = [](const std::string& code, int first, int second) {
    return without_padding(tiparm(code.c_str(), first, second));
  };
  for (const CodeName& entry : kCodeNames)
    codes.*entry.code = without_padding(capability(entry.name));
  codes.erases_in_colour = has_flag("bce");
  codes.scrolls_at_last_cell = has_flag("am") && !has_flag("xenl");
  if (tigetnum("it") == 8) codes.next_tab = without_padding(capability("ht"));
  return codes;
}

int terminal_colours() {
  const int colours = tigetnum("colors");
  return colours > 0 ? colours : 0;
}

std::array<Glyph, 256> terminal_glyphs(bool utf8) {
  std::array<Glyph, 256> glyphs;
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<uint8_t>(byte);
    Glyph& glyph = glyphs[b];
    if (utf8) {
      glyph.bytes = cp437_glyph_utf8(b);
      continue;
    }
    const LineGlyph line = cp437_line_glyph(b);
    const char drawn = line == LineGlyph::kNone
                           ? '\0'
                           : line_drawing_character(kLineDrawingLetters[static_cast<size_t>(line)]);
    glyph.line_drawing = drawn != '\0';
    glyph.bytes = std::string(1, glyph.line_drawing ? drawn : cp437_to_ascii(b));
  }
  return glyphs;
}

}  // namespace zobira

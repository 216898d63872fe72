#include "browser/key_events.h"

#include "console/character_keys.h"
#include "console/key_codes.h"

namespace zobira {
namespace {

// Shift, Ctrl and Alt of a browser event as the PC keyboard's modifiers.
unsigned pc_modifiers(unsigned modifiers) {
  return ((modifiers & kShift) ? modifier::kShift : 0) |
         ((modifiers & kCtrl) ? modifier::kCtrl : 0) | ((modifiers & kAlt) ? modifier::kAlt : 0);
}

// Keys that are extended keys on the PC (and Tab), by their key value.
constexpr struct {
  std::string_view name;
  PcKey key;
} kExtendedKeys[] = {
    {"ArrowLeft", PcKey::kLeft}, {"ArrowRight", PcKey::kRight},  {"ArrowUp", PcKey::kUp},
    {"ArrowDown", PcKey::kDown}, {"Home", PcKey::kHome},         {"End", PcKey::kEnd},
    {"PageUp", PcKey::kPageUp},  {"PageDown", PcKey::kPageDown}, {"Insert", PcKey::kInsert},
    {"Delete", PcKey::kDelete},  {"Clear", PcKey::kCentre},      {"Tab", PcKey::kTab},
    {"F1", function_key(1)},     {"F2", function_key(2)},        {"F3", function_key(3)},
    {"F4", function_key(4)},     {"F5", function_key(5)},        {"F6", function_key(6)},
    {"F7", function_key(7)},     {"F8", function_key(8)},        {"F9", function_key(9)},
    {"F10", function_key(10)},   {"F11", function_key(11)},      {"F12", function_key(12)},
};

// Keys with a character code, by their key value.
constexpr struct {
  std::string_view name;
  uint8_t code;
} kCodeKeys[] = {{"Enter", kEnter}, {"Backspace", kBackspace}, {"Escape", kEscape}};

// Plain keys the browser keeps: reload, full screen, its developer tools.
constexpr std::string_view kBrowserKeys[] = {"F5", "F11", "F12"};

// Ctrl with these letters stays the browser's or the page's: new window,
// new tab and close tab (which never reach a page), reload, print, paste
// (its text arrives as typed characters), and the page's key that lets Tab
// move the focus out of the screen. Every other Ctrl+letter is its control
// character, as a terminal sends it.
constexpr std::string_view kBrowserCtrlLetters = "ntwrpvm";

// The character a physical key types unshifted on a US keyboard, for Alt
// with that key; 0 for a key that types none.
char us_character(std::string_view code) {
  constexpr struct {
    std::string_view code;
    char ch;
  } kPunctuation[] = {
      {"Minus", '-'},     {"Equal", '='},  {"BracketLeft", '['}, {"BracketRight", ']'},
      {"Semicolon", ';'}, {"Quote", '\''}, {"Backquote", '`'},   {"Backslash", '\\'},
      {"Comma", ','},     {"Period", '.'}, {"Slash", '/'},
  };
  if (code.size() == 4 && code.starts_with("Key")) return static_cast<char>(code[3] | 0x20);
  if (code.size() == 6 && code.starts_with("Digit")) return code[5];
  for (const auto& key : kPunctuation) {
    if (key.code == code) return key.ch;
  }
  return 0;
}

PageKey program_key(Key key) { return {true, key}; }

// Ctrl with a character key: a letter, [, \ or ] gives its control
// character (1 to 29), Space the NUL character; any other is the
// browser's (zoom, tab switching). The letter is the key's own where it
// is an ASCII letter, else the one of its place on a US keyboard, as for
// Alt.
PageKey ctrl_key(char32_t character, std::string_view code, unsigned modifiers) {
  if (modifiers & (kShift | kAlt)) return {};
  if (code == "Space") return program_key({0, scan::kCtrlAt});
  char ch = 0;
  if (character < 0x80) ch = static_cast<char>(character | 0x20);
  if (ch < 'a' || ch > 'z') ch = us_character(code);
  if (ch >= 'a' && ch <= 'z') {
    if (kBrowserCtrlLetters.find(ch) != std::string_view::npos) return {};
    return program_key({static_cast<uint8_t>(ch - 'a' + 1), 0});
  }
  if (ch == '[' || ch == '\\' || ch == ']')
    return program_key({static_cast<uint8_t>(ch - 0x40), 0});
  return {};
}

// Enter, Backspace and ESC: Shift leaves them as they are.
PageKey code_key(uint8_t code, unsigned modifiers) {
  if ((modifiers & ~modifier::kShift) == 0) return program_key({code, 0});
  if (modifiers == modifier::kAlt) return program_key(alt_key(code));
  return program_key({0, scan::kNone});
}

PageKey character_key(char32_t character, std::string_view code, unsigned modifiers) {
  const bool alt_graph = (modifiers & kAltGraph) || (modifiers & (kCtrl | kAlt)) == (kCtrl | kAlt);
  if (!alt_graph && (modifiers & kCtrl)) return ctrl_key(character, code, modifiers);
  if (!alt_graph && (modifiers & kAlt)) {
    return program_key(alt_key(static_cast<uint8_t>(us_character(code))));
  }
  return {true, typed_key(character)};
}

}  // namespace

PageKey page_key(std::string_view key, char32_t character, std::string_view code,
                 unsigned modifiers) {
  if (modifiers & kMeta) return {};
  const unsigned pc = pc_modifiers(modifiers);
  if (character != 0) return character_key(character, code, modifiers);
  for (const auto& named : kCodeKeys) {
    if (named.name == key) return code_key(named.code, pc);
  }
  for (const auto& named : kExtendedKeys) {
    if (named.name != key) continue;
    for (std::string_view browser : kBrowserKeys) {
      if (pc == 0 && browser == key) return {};
    }
    return program_key(pc_key(named.key, pc));
  }
  return {};
}

std::optional<Key> typed_key(char32_t character) { return key_for_character(character); }

}  // namespace zobira

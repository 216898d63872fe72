#include "console/browser_keys.h"

#include "console/keys.h"
#include "console/pc_keys.h"

namespace zobira {
namespace {

constexpr unsigned kPcModifiers = kShift | kCtrl | kAlt;

struct NamedKey {
  std::string_view name;
  uint8_t scan;
};

// Keys that are extended keys on the PC, by their key value.
constexpr NamedKey kExtendedKeys[] = {
    {"ArrowLeft", scan::kLeft}, {"ArrowRight", scan::kRight},
    {"ArrowUp", scan::kUp},     {"ArrowDown", scan::kDown},
    {"Home", scan::kHome},      {"End", scan::kEnd},
    {"PageUp", scan::kPageUp},  {"PageDown", scan::kPageDown},
    {"Insert", scan::kInsert},  {"Delete", scan::kDelete},
    {"F1", scan::kF1},          {"F2", scan::kF1 + 1},
    {"F3", scan::kF1 + 2},      {"F4", scan::kF1 + 3},
    {"F5", scan::kF1 + 4},      {"F6", scan::kF1 + 5},
    {"F7", scan::kF1 + 6},      {"F8", scan::kF1 + 7},
    {"F9", scan::kF1 + 8},      {"F10", scan::kF10},
    {"F11", scan::kF11},        {"F12", scan::kF12},
};

// Keys with a character code, by their key value.
constexpr NamedKey kCodeKeys[] = {
    {"Enter", kEnter}, {"Backspace", kBackspace}, {"Escape", kEscape}, {"Tab", kTab}};

// Plain keys the browser keeps: reload, full screen, its developer tools.
constexpr std::string_view kBrowserKeys[] = {"F5", "F11", "F12"};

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

// Enter, Backspace, ESC and Tab: Shift leaves them as they are, but for Tab.
PageKey code_key(uint8_t code, unsigned modifiers) {
  if (code == kTab && modifiers == kShift) return program_key(kBackTab);
  if ((modifiers & ~kShift) == 0) return program_key({code, 0});
  if (modifiers == kAlt) return program_key(alt_key(static_cast<char>(code)));
  return program_key({0, kNoPcKey});
}

PageKey character_key(char32_t character, std::string_view code, unsigned modifiers) {
  const bool alt_graph = (modifiers & kAltGraph) || (modifiers & (kCtrl | kAlt)) == (kCtrl | kAlt);
  if (!alt_graph && (modifiers & kCtrl)) return {};
  if (!alt_graph && (modifiers & kAlt)) return program_key(alt_key(us_character(code)));
  return {true, typed_key(character)};
}

}  // namespace

PageKey page_key(std::string_view key, char32_t character, std::string_view code,
                 unsigned modifiers) {
  if (modifiers & kMeta) return {};
  const unsigned pc = modifiers & kPcModifiers;
  if (character != 0) return character_key(character, code, modifiers);
  for (const NamedKey& named : kCodeKeys) {
    if (named.name == key) return code_key(named.scan, pc);
  }
  for (const NamedKey& named : kExtendedKeys) {
    if (named.name != key) continue;
    for (std::string_view browser : kBrowserKeys) {
      if (pc == 0 && browser == key) return {};
    }
    return program_key(modified_key(named.scan, pc));
  }
  if (key == "Clear") return program_key(kKeypadCentre);
  return {};
}

std::optional<Key> typed_key(char32_t character) { return key_for_character(character); }

}  // namespace zobira

// A keyboard event of the browser page as a PC key: the page passes on what
// the browser tells of each key press (its key value, its physical code and
// the modifiers), and learns whether the program takes the key or leaves it
// to the browser (reload, zoom, copy and the like).
#ifndef ZOBIRA_BROWSER_KEY_EVENTS_H_
#define ZOBIRA_BROWSER_KEY_EVENTS_H_

#include <optional>
#include <string_view>

#include "console/modified_keys.h"
#include "console/terminal.h"

namespace zobira {

// The modifiers of a browser event, as bits, the way the page passes them.
enum PageModifier : unsigned {
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
  kMeta = 8,
  kAltGraph = 16,
};

struct PageKey {
  // False: the key is the browser's, and the page lets it through.
  bool for_program = false;
  // The key the program reads (kRefusedCharacter for a character that code
  // page 437 lacks, which the program refuses with the bell); nothing for a
  // key that is taken and dropped.
  std::optional<Key> key;
  bool operator==(const PageKey&) const = default;
};

// The PC key for a key press: `key` is the event's key value ("Enter",
// "ArrowLeft", "F1", "a", "é"), `character` its character when the value
// is a single one (0 otherwise), `code` the physical key ("KeyA",
// "BracketRight"), `modifiers` its PageModifier bits.
// A key that only starts a character (a dead key, an input method) is the
// browser's: its text arrives later as typed characters.
PageKey page_key(std::string_view key, char32_t character, std::string_view code,
                 unsigned modifiers);

// A character typed through the page's text input (an on-screen keyboard,
// dead keys, an input method): its code page 437 key, or kRefusedCharacter.
std::optional<Key> typed_key(char32_t character);

}  // namespace zobira

#endif  // ZOBIRA_BROWSER_KEY_EVENTS_H_

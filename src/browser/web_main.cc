// Zobira in the browser: the page's script starts a run with zobira_run and
// asks here what each key press means to the program.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "browser/browser_system.h"
#include "browser/browser_terminal.h"
#include "browser/key_events.h"
#include "console/colours.h"
#include "console/console.h"
#include "names/narrowing.h"
#include "phases/run.h"

namespace {

constexpr int kForBrowser = -1;
constexpr int kDropped = -2;

int encoded(const zobira::PageKey& key) {
  if (!key.for_program) return kForBrowser;
  if (!key.key) return kDropped;
  return key.key->code | key.key->scan << 8;
}

}  // namespace

extern "C" {

// One whole run with the name lists of `lists`, each cut to its first `top`
// names (0 for whole lists), awaited by the page.
EMSCRIPTEN_KEEPALIVE int zobira_run(const char* lists, int top) {
  zobira::BrowserTerminal terminal;
  zobira::Console console(terminal);
  zobira::BrowserPrinter printer;
  zobira::BrowserSystem system;
  zobira::BrowserRunObserver observer(printer);
  zobira::Narrowing narrowing;
  narrowing.top = top < 0 ? 0 : top;
  const zobira::NameFacts facts;
  zobira::NarrowedSystem narrowed(system, narrowing, facts);
  const int status = zobira::run(console, printer, narrowed, lists, &observer).status;
  console.present();
  printer.hand_to_page();
  return status;
}

// Room for the page to write a key press's value and its code, 64 bytes
// each, for zobira_page_key.
EMSCRIPTEN_KEEPALIVE char* zobira_key_text() {
  static char text[128];
  return text;
}

// A key press of the page: -1 when it is the browser's, -2 when the program
// takes it but has no key for it, otherwise code + 256 * scan.
EMSCRIPTEN_KEEPALIVE int zobira_page_key(const char* key, uint32_t character, const char* code,
                                         unsigned modifiers) {
  return encoded(zobira::page_key(key, character, code, modifiers));
}

// A character typed through the page's text input: -2 when it is no key,
// otherwise code + 256 * scan (a character code page 437 lacks is a key the
// program refuses with the bell).
EMSCRIPTEN_KEEPALIVE int zobira_typed_key(uint32_t character) {
  const auto key = zobira::typed_key(character);
  return key ? key->code | key->scan << 8 : kDropped;
}

// The screen's colour `colour` (0-15) as "#RRGGBB".
EMSCRIPTEN_KEEPALIVE const char* zobira_colour(int colour) {
  return zobira::kScreenRgb[colour & 0x0F];
}
}

// Zobira in the browser: the page's script starts a run with zobira_run,
// asks here what each key press means to the program, how long a listing
// will be and what the popularity table holds of a name. The names and
// numbers the page shares with these are in page/program_interface.js too,
// and the build compares them (page/check_interface.mjs).
#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/browser_system.h"
#include "browser/browser_terminal.h"
#include "browser/key_events.h"
#include "browser/page_lists.h"
#include "console/colours.h"
#include "console/console.h"
#include "names/narrowing.h"
#include "names/popularity.h"
#include "phases/listing_extent.h"
#include "phases/run.h"

namespace {

constexpr int kForBrowser = -1;
constexpr int kDropped = -2;
// Bytes of the page's buffer for a key press's value, and as many for its
// code.
constexpr int kKeyTextBytes = 64;

// The popularity table, once the page has had the program read it.
std::optional<zobira::PopularityTable> popularity;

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
  zobira::PageLists system(top);
  // The job about to be listed is measured as the printer opens, so that
  // one past what the page keeps is told before the listing begins.
  zobira::choice listed;
  zobira::BrowserPrinter printer([&](uint64_t stop_past) {
    return zobira::measure_print_job(system.system(), listed, lists, stop_past);
  });
  zobira::BrowserRunObserver observer(printer,
                                      [&](const zobira::choice& answers) { listed = answers; });
  const int status = zobira::run(console, printer, system.system(), lists, &observer).status;
  console.present();
  printer.hand_to_page();
  return status;
}

// Room for the page to write a key press's value and its code,
// kKeyTextBytes each, for zobira_page_key.
EMSCRIPTEN_KEEPALIVE char* zobira_key_text() {
  static char text[2 * kKeyTextBytes];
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

// How long the listing of `first`, `middle` (or '-') and `sex` with the
// lists of `lists`, each cut to its first `top` names (0 for all), will be,
// as the listing itself counts it: JSON, as listing_measure_json
// (page_lists.h) gives it.
EMSCRIPTEN_KEEPALIVE const char* zobira_measure_listing(const char* lists, int first, int middle,
                                                        int sex, const char* lastname, int top) {
  static std::string json;
  zobira::choice answers;
  answers.firstinitial = static_cast<char>(first);
  answers.middleinitial = static_cast<char>(middle);
  answers.sex = static_cast<char>(sex);
  std::string_view(lastname)
      .substr(0, sizeof answers.lastname - 1)
      .copy(answers.lastname, sizeof answers.lastname);
  json = zobira::listing_measure_json(answers, lists, top);
  return json.c_str();
}

// Reads the popularity table from the folder `directory` of the program's
// file system; gives "" once it is read, else what is wrong.
EMSCRIPTEN_KEEPALIVE const char* zobira_popularity_read(const char* directory) {
  static std::string error;
  zobira::BrowserSystem system;
  error.clear();
  popularity = zobira::read_popularity(system, directory, error);
  return error.c_str();
}

// The table's years, first and last.
EMSCRIPTEN_KEEPALIVE int zobira_popularity_first_year() { return popularity->first_year(); }
EMSCRIPTEN_KEEPALIVE int zobira_popularity_last_year() { return popularity->last_year(); }

// The number of the entry of `name` among the names of `sex` ('M' or 'F'),
// letter case of A to Z aside; -1 when the table has none.
EMSCRIPTEN_KEEPALIVE int zobira_popularity_find(const char* name, int sex) {
  const auto* entry = popularity->find(name, static_cast<char>(sex));
  return entry ? static_cast<int>(entry - popularity->entries().data()) : -1;
}

// Entry `entry`'s name as the lists write it, its rank in the last year (0
// when not given then), and its births: one a year from the first.
EMSCRIPTEN_KEEPALIVE const char* zobira_popularity_name(int entry) {
  return popularity->entries()[entry].name.c_str();
}
EMSCRIPTEN_KEEPALIVE int zobira_popularity_rank(int entry) {
  return popularity->entries()[entry].rank;
}
EMSCRIPTEN_KEEPALIVE const int32_t* zobira_popularity_births(int entry) {
  return popularity->entries()[entry].births.data();
}
}

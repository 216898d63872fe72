#include "browser/browser_terminal.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <string>

#include "console/cp437.h"

namespace zobira {
namespace {

// The JavaScript inside EM_JS is laid out as JavaScript, not as C++.
// clang-format off
// The page's side of each call: Module.page is set by page/runs.js.
EM_JS(void, page_show, (const char* rows, const uint8_t* attrs, int cells, int cursor_x, int cursor_y), {
  Module.page.show(UTF8ToString(rows), HEAPU8.slice(attrs, attrs + cells), cursor_x, cursor_y);
});
EM_ASYNC_JS(int, page_read_key, (), { return await Module.page.readKey(); });
EM_ASYNC_JS(void, page_sleep, (int ms), { await Module.page.sleep(ms); });
EM_JS(void, page_bell, (), { Module.page.bell(); });
EM_JS(void, page_question_asked, (const char* field, const char* offered), {
  Module.page.questionAsked({ field: UTF8ToString(field), offered: UTF8ToString(offered) });
});
EM_JS(void, page_listing_begins, (char first, char middle, const char* lastname, char sex, char dest), {
  Module.page.listingBegins({
    first: String.fromCharCode(first),
    middle: String.fromCharCode(middle),
    lastname: UTF8ToString(lastname),
    sex: String.fromCharCode(sex),
    dest: String.fromCharCode(dest),
  });
});
EM_JS(void, page_page_begins, (int page), { Module.page.pageBegins(page); });
EM_JS(void, page_combination_written,
      (const char* first, const char* middle, const char* lastname, const char* shown, int page,
       int row, int column, int width),
      {
        Module.page.combinationWritten({
          first: UTF8ToString(first),
          middle: UTF8ToString(middle),
          lastname: UTF8ToString(lastname),
          text: UTF8ToString(shown),
          page,
          row,
          column,
          width,
        });
      });
EM_JS(void, page_screen_scrolled, (), { Module.page.screenScrolled(); });
EM_JS(void, page_listing_complete, (), { Module.page.listingComplete(); });
// On paper: a name the first time it is written, and each combination as
// the numbers of its two names and its sheet.
EM_JS(void, page_sheet_name, (int id, const char* name),
      { Module.page.sheetName(id, UTF8ToString(name)); });
EM_JS(void, page_sheet_combination, (int first, int middle, int sheet),
      { Module.page.sheetCombination(first, middle, sheet); });
EM_JS(void, page_listing_ended, (), { Module.page.listingEnded(); });
// The print job's document, piece by piece as the listing writes it, then
// its title once it is complete.
EM_JS(void, page_print_piece, (const char* piece, size_t size),
      { Module.page.printPiece(HEAPU8.slice(piece, piece + size)); });
EM_JS(void, page_print_job, (const char* title), { Module.page.printJob(UTF8ToString(title)); });
// A job past `limit` bytes, more than the page keeps: known to be before
// its listing began (`before`), or grown past it.
EM_JS(void, page_print_job_too_large, (double limit, bool before),
      { Module.page.printJobTooLarge(limit, before); });
// clang-format on

}  // namespace

void BrowserTerminal::show(const Screen& screen) {
  std::string rows;
  std::array<uint8_t, kColumns * kRows> attrs;
  for (int y = 1; y <= kRows; ++y) {
    if (y > 1) rows += '\n';
    append_cp437_utf8(rows, screen.row_bytes(y));
  }
  for (int i = 0; i < kColumns * kRows; ++i) attrs[i] = screen.cells[i].attr;
  page_show(rows.c_str(), attrs.data(), static_cast<int>(attrs.size()), screen.cursor_x,
            screen.cursor_y);
}

// The page gives a key as code + 256 * scan.
Key BrowserTerminal::read_key() {
  const int key = page_read_key();
  // For example, 19200 is 75 * 256 and gives code 0 with scan 75.
  return {static_cast<uint8_t>(key & 0xFF), static_cast<uint8_t>(key >> 8 & 0xFF)};
}

void BrowserTerminal::sleep_ms(int ms) { page_sleep(ms); }

void BrowserTerminal::bell() { page_bell(); }

void BrowserRunObserver::question_asked(const char* field, std::string_view offered) {
  page_question_asked(field, std::string(offered).c_str());
}

void BrowserRunObserver::listing_begins(const choice& answers) {
  if (on_listing_) on_listing_(answers);
  std::string lastname;
  append_cp437_utf8(lastname, answers.lastname);
  on_screen_ = answers.dest == 'S';
  name_ids_.clear();
  page_listing_begins(answers.firstinitial, answers.middleinitial, lastname.c_str(), answers.sex,
                      answers.dest);
}

void BrowserRunObserver::page_begins(int page) {
  if (on_screen_) page_page_begins(page);
}

void BrowserRunObserver::combination_written(const WrittenCombination& combination) {
  if (!on_screen_) return on_paper(combination);
  std::string names[4];
  append_cp437_utf8(names[0], combination.first);
  append_cp437_utf8(names[1], combination.middle);
  append_cp437_utf8(names[2], combination.lastname);
  append_cp437_utf8(names[3], combination.shown);
  page_combination_written(names[0].c_str(), names[1].c_str(), names[2].c_str(), names[3].c_str(),
                           combination.page, combination.row, combination.column,
                           combination.width);
}

void BrowserRunObserver::screen_scrolled() {
  if (on_screen_) page_screen_scrolled();
}

// A million combinations and more go to paper: each is three numbers, and
// nothing once the job is too large to keep.
void BrowserRunObserver::on_paper(const WrittenCombination& combination) {
  if (!printer_.keeps()) return;
  page_sheet_combination(name_id(combination.first), name_id(combination.middle), combination.page);
}

int BrowserRunObserver::name_id(const char* name) {
  // The size is taken before the insertion, so new names are numbered 0, 1, 2 and so on; a name
  // already in the map keeps its number and the new value is ignored.
  const auto [at, added] = name_ids_.try_emplace(name, static_cast<int>(name_ids_.size()));
  if (added) {
    // Converted and sent only on first sight; the map itself is keyed by the unconverted bytes.
    std::string glyphs;
    append_cp437_utf8(glyphs, name);
    page_sheet_name(at->second, glyphs.c_str());
  }
  return at->second;
}

void BrowserRunObserver::listing_complete() { page_listing_complete(); }

void BrowserRunObserver::listing_ended() {
  // Scrolls after the end are then no longer reported as the listing's.
  on_screen_ = false;
  name_ids_.clear();
  page_listing_ended();
}

void BrowserPrinter::prepare(std::string_view title) {
  title_.clear();
  append_cp437_utf8(title_, title);
}

// A job known to be past the limit before it is listed is lost before its
// first byte.
Printer::Opening BrowserPrinter::open() {
  if (job_size_ && job_size_(limit()) > limit()) {
    failure_ = "the print-out would be over " + std::to_string(limit() / 1'000'000) +
               " MB, more than this page keeps";
    page_print_job_too_large(static_cast<double>(limit()), true);
  }
  return {};
}

void BrowserPrinter::text(std::string_view bytes) {
  if (!keeps()) return;
  DocumentPrinter::text(bytes);
  tell_when_over_limit();
}

void BrowserPrinter::layout(std::string_view bytes) {
  if (!keeps()) return;
  DocumentPrinter::layout(bytes);
  tell_when_over_limit();
}

void BrowserPrinter::tell_when_over_limit() {
  if (!over_limit()) return;
  failure_ = "the print-out grew past " + std::to_string(limit() / 1'000'000) +
             " MB, more than this page keeps";
  page_print_job_too_large(static_cast<double>(limit()), false);
}

std::string_view BrowserPrinter::failure() const { return failure_; }

void BrowserPrinter::hand_on(std::string_view piece) {
  page_print_piece(piece.data(), piece.size());
}

void BrowserPrinter::hand_to_page() {
  const std::string rest = finish();
  if (!keeps() || !has_text()) return;
  if (!rest.empty()) hand_on(rest);
  page_print_job(title_.c_str());
}

}  // namespace zobira

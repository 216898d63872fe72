#include "printing/sheet_count.h"

#include <string>

namespace zobira {
namespace {

constexpr int kRowsPerPage = 26;
constexpr int kRowLength = 78;  // two columns of 39

bool continues_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

int round_up(int count, int per) { return per > 0 ? (count + per - 1) / per : count; }

// The sheets that `pages` pages of text take.
int sheets_for(const SheetModel& model, int pages) {
  const int sides = round_up(pages, model.number_up);
  return model.two_sided ? round_up(sides, 2) : sides;
}

// The pages one full page of the listing takes, begun after the form feed
// of the one before it (`later`) or at the start.
int pages_of_one(const SheetModel& model, bool later) {
  std::string page = later ? "\n\n\r" : "";
  for (int row = 1; row <= kRowsPerPage; ++row) {
    page += std::string(kRowLength, 'x') + "\n\r";
    page += row < kRowsPerPage ? "\n\r" : "\f";
  }
  SheetCounter counter(model);
  counter.add(page);
  return counter.pages();
}

}  // namespace

void SheetCounter::add(std::string_view bytes) {
  for (const char byte : bytes) {
    switch (byte) {
      case '\n':
        open_ = true;
        new_line();
        break;
      case '\r':
        open_ = true;
        column_ = 0;
        break;
      case '\f':
        if (open_) ++pages_;
        open_ = false;
        line_ = 0;
        column_ = 0;
        break;
      default:
        if (continues_character(byte)) break;
        open_ = true;
        if (column_ >= model_.columns) new_line();
        ++column_;
    }
  }
}

// To the next line, and to a new page past the last line.
void SheetCounter::new_line() {
  column_ = 0;
  if (++line_ < model_.lines) return;
  ++pages_;
  line_ = 0;
}

int SheetCounter::sheets() const { return sheets_for(model_, pages()); }

int pages_a_page(const SheetModel& model) { return pages_of_one(model, true); }

int listing_sheets(const SheetModel& model, int pages) {
  if (pages <= 0) return 0;
  return sheets_for(model, pages_of_one(model, false) + (pages - 1) * pages_of_one(model, true));
}

}  // namespace zobira

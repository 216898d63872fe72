// How many sheets of paper a text document takes, counted the way the print
// server's text filter lays it out: a page holds `lines` lines of `columns`
// characters; a longer line wraps onto the next, a line feed past the last
// line starts a new page (blank, if a form feed follows at once), a form
// feed ends the page. Pages then go `number_up` to a side, and on both
// sides of a sheet when `two_sided`.
#ifndef ZOBIRA_PRINTING_SHEET_COUNT_H_
#define ZOBIRA_PRINTING_SHEET_COUNT_H_

#include <string_view>

namespace zobira {

struct SheetModel {
  int columns = 80;
  int lines = 54;
  int number_up = 1;
  bool two_sided = false;
};

// Whether text can lie on a page of `model` at all.
inline bool countable(const SheetModel& model) { return model.columns > 0 && model.lines > 0; }

class SheetCounter {
 public:
  explicit SheetCounter(const SheetModel& model) : model_(model) {}

  // The document's next bytes, UTF-8.
  void add(std::string_view bytes);
  int pages() const { return pages_ + (open_ ? 1 : 0); }
  int sheets() const;

 private:
  void new_line();

  SheetModel model_;
  int pages_ = 0;      // pages ended
  bool open_ = false;  // a page has begun and not ended
  int line_ = 0;
  int column_ = 0;
};

// The sheets that `pages` full pages of the listing take, each begun after
// the form feed of the one before.
int listing_sheets(const SheetModel& model, int pages);

// The pages of paper that one full page of the listing takes (a page begun
// after the one before it, which takes the most), whatever goes to a side.
int pages_a_page(const SheetModel& model);

}  // namespace zobira

#endif  // ZOBIRA_PRINTING_SHEET_COUNT_H_

#include "phases/listing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/ascii.h"
#include "phases/name_list.h"

namespace zobira {
namespace {

constexpr char kHandOver[] =
    "\n\rNow the fun starts! Let's see what names you have to choose from.\n\r";
constexpr char kPagePrompt[] = "\n\rPress ESC to exit or any key to continue...";
constexpr char kEndPrompt[] = "Press any key to continue...";
constexpr char kCantOpenPrinter[] = "Can't open printer\n";
constexpr char kCantWritePrinter[] = "Can't write to printer\n";
constexpr char kLineEnd[] = "\n\r";
constexpr int kHandOverMs = 2500;
constexpr int kScreenPageRows = 23;
constexpr int kPrinterPageRows = 26;

constexpr int kColumnWidth = 39;
using column = char[kColumnWidth + 1];

// Two columns are the same when they differ at most in the case of A to Z.
bool same_column(const column& a, const column& b) {
  for (int k = 0; k < kColumnWidth; ++k) {
    if (downcase(a[k]) != downcase(b[k])) return false;
  }
  return true;
}

// One listing: its working values and its destination.
class Listing {
 public:
  Listing(Console& console, Printer& printer, System& system, const choice& answers,
          const char* directory, ListingObserver* observer)
      : console_(console),
        printer_(printer),
        system_(system),
        answers_(answers),
        directory_(directory),
        observer_(observer),
        to_printer_(answers.dest == 'P') {
    std::memcpy(lastname_, answers.lastname, sizeof answers.lastname);
  }

  const ListFaults& faults() const { return faults_; }

  void run() {
    if (to_printer_) printer_.prepare(job_title());
    console_.cprintf("%s", kHandOver);
    console_.delay(kHandOverMs);
    console_.clrscr();
    LC = 0;
    open_lists();
    if (to_printer_) open_printer();
    bool went_on = true;
    if (!FILEPOINTER2) {
      put_layout(kLineEnd);
    } else {
      went_on = combinations();
    }
    note_read_errors();
    if (!went_on && !printer_lost_job()) return;  // ESC: the lists go with the listing
    close_list(FILEPOINTER2);
    close_list(FILEPOINTER1);
    if (to_printer_) {
      printer_.job_complete();
      if (printer_lost_job()) tell_printer_failure();
    }
    if (observer_) observer_->listing_complete();
    console_.cprintf("%s", kEndPrompt);
    console_.getch();
    if (to_printer_) put_page_end();
  }

 private:
  // Opens both lists and reads the first-name count, telling on standard
  // output of a list that cannot be opened.
  void open_lists() {
    list_file_name(answers_.firstinitial, answers_.sex, firstfile);
    list_file_name(answers_.middleinitial, answers_.sex, secondfile);
    FILEPOINTER1 = open_list(system_, firstfile, directory_);
    if (FILEPOINTER1) {
      f1size = read_count(*FILEPOINTER1, buffer);
    } else {
      console_.standard_output("Can't open file 1\n");
      faults_.missing.push_back(firstfile);
    }
    FILEPOINTER2 = open_list(system_, secondfile, directory_);
    if (!FILEPOINTER2) {
      console_.standard_output("Can't open file 2\n");
      faults_.missing.push_back(secondfile);
    }
  }

  // "Can't open printer" on standard output when the printer cannot take
  // the job, and what stands in the way, if anything, on a line of its own.
  void open_printer() {
    const Printer::Opening opening = printer_.open();
    if (!opening.takes_job) console_.standard_output(kCantOpenPrinter);
    if (!opening.problem.empty()) console_.standard_output((opening.problem + "\n").c_str());
  }

  // "Can't write to printer" on standard output when the printer lost the
  // job after it was opened, and why on a line of its own.
  void tell_printer_failure() {
    console_.standard_output(kCantWritePrinter);
    console_.standard_output((std::string(printer_.failure()) + "\n").c_str());
  }

  bool printer_lost_job() const { return to_printer_ && !printer_.failure().empty(); }

  // Keeps why a list could not be read whole, for the run to tell.
  void note_read_errors() {
    const struct {
      const std::unique_ptr<name_list>& list;
      const char* file;
    } lists[] = {{FILEPOINTER1, firstfile}, {FILEPOINTER2, secondfile}};
    for (const auto& [list, file] : lists) {
      if (!list || !read_error(*list)) continue;
      if (!faults_.unread.empty() && faults_.unread.front().file == file) continue;  // one file
      faults_.unread.push_back({file, read_error(*list).message()});
    }
  }

  // The print job's title: "Zobira", the initials, the last name and
  // whether these are boys' or girls' names.
  std::string job_title() const {
    std::string title = std::string("Zobira ") + answers_.firstinitial + ' ';
    if (answers_.middleinitial != dash) title += std::string(1, answers_.middleinitial) + ' ';
    return title + lastname_ + (answers_.sex == 'F' ? " girls" : " boys");
  }

  // Every first name with every middle name, the middle-name list read
  // again from its count line for each; false after ESC or once the printer
  // has lost the job.
  bool combinations() {
    begin_page();
    for (int i = 0; i < f1size; ++i) {
      read_entry(*FILEPOINTER1, name1);
      rewind_list(*FILEPOINTER2);
      f2size = read_count(*FILEPOINTER2, buffer);
      for (int j = 0; j < f2size; j += 2) {
        if (!output_line()) return false;
      }
    }
    return true;
  }

  // Two middle names: both columns, or the left one alone; false after ESC
  // or once the printer has lost the job.
  bool output_line() {
    read_entry(*FILEPOINTER2, name2);
    build_column(left_side);
    std::memcpy(name1chk, left_side, sizeof left_side);
    ++LC;
    tell(left_side, 1);
    put_text(left_side);
    const bool took_right = read_entry(*FILEPOINTER2, name2);
    const bool result = at_end(*FILEPOINTER2);
    // On the printer a list that has run out ends the line with the left
    // column; a last entry without a line end, which the same read took, is
    // still printed.
    if (to_printer_ && result && !took_right) {
      put_layout(kLineEnd);
      printer_page_end();
    } else {
      build_column(right_side);
      std::memcpy(name2chk, right_side, sizeof right_side);
      put_right_side();
      if (to_printer_) {
        printer_page_end();
      } else if (LC >= kScreenPageRows && !screen_page_end()) {
        return false;
      }
    }
    put_layout(kLineEnd);
    return !printer_lost_job();
  }

  // The right column, unless it repeats the left.
  void put_right_side() {
    if (same_column(name1chk, name2chk)) {
      put_layout(kLineEnd);
      if (!to_printer_) ++LC;
      return;
    }
    tell(right_side, kColumnWidth + 1);
    put_text(right_side);
    put_layout(to_printer_ ? kLineEnd : "\r");
  }

  // name3 (the first name, a space, the middle name, a space) followed by
  // the last name, cut or filled with spaces to exactly a column's width.
  // (Written out rather than formatted: it is the listing's inner loop, and
  // formatting took more than half of a listing's time.)
  void build_column(column& side) const {
    int width = 0;
    for (const char* part : {name1, " ", name2, " ", static_cast<const char*>(lastname_)}) {
      while (*part != '\0' && width < kColumnWidth) side[width++] = *part++;
    }
    std::memset(side + width, ' ', static_cast<size_t>(kColumnWidth - width));
    side[kColumnWidth] = '\0';
  }

  // The screen's page prompt; false when its key is ESC.
  bool screen_page_end() {
    console_.textcolor(kYellow);
    tell_if_scrolling(kPagePrompt);
    console_.cprintf("%s", kPagePrompt);
    console_.textcolor(kLightGrey);
    int key = console_.getch();
    if (key == 0) key = console_.getch();
    if (key == kEscape) return false;
    LC = 0;
    console_.clrscr();
    begin_page();
    return true;
  }

  void printer_page_end() {
    if (LC != kPrinterPageRows) return;
    LC = 0;
    put_page_end();
    begin_page();
  }

  void begin_page() {
    ++page_;
    paper_lines_ = 0;
    if (observer_) observer_->page_begins(page_);
  }

  // Tells the observer when `text`, about to be written on the screen, moves
  // the page up: its one line end at most comes on the last row.
  void tell_if_scrolling(const char* text) const {
    if (observer_ && page_ > 0 && std::strchr(text, '\n') && console_.wherey() == kRows) {
      observer_->screen_scrolled();
    }
  }

  // Tells the observer of the combination in `side`, about to be written in
  // column `paper_column` of the current line on paper, or where the cursor
  // stands on the screen.
  void tell(const column& side, int paper_column) const {
    if (!observer_) return;
    size_t shown = kColumnWidth;
    while (shown > 0 && side[shown - 1] == ' ') --shown;
    const int row = to_printer_ ? paper_lines_ + 1 : console_.wherey();
    const int x = to_printer_ ? paper_column : console_.wherex();
    observer_->combination_written(
        {name1, name2, lastname_, {side, shown}, page_, row, x, kColumnWidth});
  }

  // "%c\n" with TOF.
  void put_page_end() {
    const char page_end[] = {TOF, '\n', '\0'};
    put_layout(page_end);
  }

  // A column, at the console's cursor or to the printer.
  void put_text(const column& text) {
    if (to_printer_) {
      printer_.text({text, kColumnWidth});
    } else {
      console_.write_glyphs({text, kColumnWidth});
    }
  }

  // Line ends and form feeds, the same way.
  void put_layout(const char* layout) {
    if (to_printer_) {
      printer_.layout(layout);
      paper_lines_ += static_cast<int>(std::count(layout, layout + std::strlen(layout), '\n'));
    } else {
      tell_if_scrolling(layout);
      console_.cprintf("%s", layout);
    }
  }

  Console& console_;
  Printer& printer_;
  System& system_;
  const choice& answers_;
  const char* directory_;
  ListingObserver* const observer_;
  const bool to_printer_;
  ListFaults faults_;
  int page_ = 0;                                     // the page being written, 1 for the first
  int paper_lines_ = 0;                              // the line ends written on this sheet
  char lastname_[sizeof choice::lastname + 1] = {};  // zero-ended whatever the record holds

  file_name firstfile = {};
  file_name secondfile = {};
  std::unique_ptr<name_list> FILEPOINTER1;
  std::unique_ptr<name_list> FILEPOINTER2;
  list_text buffer = {};
  int16_t f1size = 0;
  int16_t f2size = 0;
  list_text name1 = {};
  list_text name2 = {};

  int16_t LC = 0;
  static constexpr char TOF = 12;
  column left_side = {};
  column right_side = {};
  column name1chk = {};
  column name2chk = {};
};

}  // namespace

ListFaults listing(Console& console, Printer& printer, System& system, const choice& answers,
                   const char* directory, ListingObserver* observer) {
  Listing work(console, printer, system, answers, directory, observer);
  work.run();
  return work.faults();
}

}  // namespace zobira

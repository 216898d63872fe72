#include "listing/listing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "listing/name_list.h"

namespace zobira {
namespace {

constexpr char kHandOver[] =
    "\n\rNow the fun starts! Let's see what names you have to choose from.\n\r";
constexpr char kPagePrompt[] = "\n\rPress ESC to exit or any key to continue...";
constexpr char kEndPrompt[] = "Press any key to continue...";
constexpr int kHandOverMs = 2500;
constexpr int kScreenPageRows = 23;
constexpr int kPrinterPageRows = 26;
constexpr int kEscape = 27;
constexpr int kYellow = 14;
constexpr int kLightGrey = 7;

constexpr int kColumnWidth = 39;
using column = char[kColumnWidth + 1];

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Two columns are the same when they differ at most in the case of A to Z.
bool same_column(const column& a, const column& b) {
  for (int k = 0; k < kColumnWidth; ++k) {
    if (ascii_lower(a[k]) != ascii_lower(b[k])) return false;
  }
  return true;
}

// Appends the zero-ended `text` to `out` at `size`, at most `limit` bytes in
// all; returns the new size.
size_t append(char* out, size_t size, size_t limit, const char* text) {
  const size_t length = std::min(std::strlen(text), limit - size);
  std::memcpy(out + size, text, length);
  return size + length;
}

// Bytes for the printer, gathered and sent one output line at a time.
class PrinterLine {
 public:
  explicit PrinterLine(Printer& printer) : printer_(printer) {}
  void add(const char* text) {
    const size_t length = std::strlen(text);
    if (size_ + length > sizeof bytes_) send();
    if (length > sizeof bytes_) {
      printer_.write({text, length});
      return;
    }
    std::memcpy(bytes_ + size_, text, length);
    size_ += length;
  }
  void send() {
    if (size_ > 0) printer_.write({bytes_, size_});
    size_ = 0;
  }

 private:
  Printer& printer_;
  char bytes_[128];
  size_t size_ = 0;
};

// One listing: its working values and its destination.
class Listing {
 public:
  Listing(Console& console, Printer& printer, const choice& answers, const char* directory)
      : console_(console),
        out_(printer),
        answers_(answers),
        directory_(directory),
        to_printer_(answers.dest == 'P') {
    std::memcpy(lastname_, answers.lastname, sizeof answers.lastname);
  }

  void run() {
    console_.cprintf("%s", kHandOver);
    console_.delay(kHandOverMs);
    console_.clrscr();
    LC = 0;
    if (open_lists() && !combinations()) return;  // ESC: the lists go with *this
    close_list(FILEPOINTER2);
    close_list(FILEPOINTER1);
    console_.cprintf("%s", kEndPrompt);
    console_.getch();
    if (to_printer_) put_page_end();
  }

 private:
  // Opens both lists and reads the first-name count; false when the
  // middle-name list cannot be opened, after its line end.
  bool open_lists() {
    list_file_name(answers_.firstinitial, answers_.sex, firstfile);
    list_file_name(answers_.middleinitial, answers_.sex, secondfile);
    FILEPOINTER1 = open_list(firstfile, directory_);
    if (FILEPOINTER1) {
      f1size = read_count(*FILEPOINTER1, buffer);
    } else {
      console_.standard_output("Can't open file 1\n");
    }
    FILEPOINTER2 = open_list(secondfile, directory_);
    if (FILEPOINTER2) return true;
    console_.standard_output("Can't open file 2\n");
    put("\n\r");
    out_.send();
    return false;
  }

  // Every first name with every middle name, the middle-name list read
  // again from its count line for each; false after ESC.
  bool combinations() {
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

  // Two middle names, one or two columns; false after ESC.
  bool output_line() {
    read_entry(*FILEPOINTER2, name2);
    build_column(left_side);
    std::memcpy(name1chk, left_side, sizeof name1chk);
    ++LC;
    put(left_side);
    const bool took_right = read_entry(*FILEPOINTER2, name2);
    result = at_end(*FILEPOINTER2);
    if (to_printer_ && result && !took_right) {
      // The list ran out: the left column alone.
      put("\n\r");
      printer_page_end();
    } else {
      build_column(right_side);
      std::memcpy(name2chk, right_side, sizeof name2chk);
      write_right_side();
      if (to_printer_) {
        printer_page_end();
      } else if (LC >= kScreenPageRows && !screen_page_end()) {
        return false;
      }
    }
    put("\n\r");
    out_.send();
    return true;
  }

  // The right column unless it repeats the left.
  void write_right_side() {
    if (same_column(name1chk, name2chk)) {
      put("\n\r");
      if (!to_printer_) ++LC;
      return;
    }
    put(right_side);
    put(to_printer_ ? "\n\r" : "\r");
  }

  // name3 (first name, space, middle name, space) and then the last name,
  // filled with spaces or cut to exactly the width of a column.
  void build_column(column& side) {
    size_t size = append(name3, 0, kEntryLimit, name1);
    name3[size++] = ' ';
    size = append(name3, size, size + kEntryLimit, name2);
    name3[size++] = ' ';
    name3[size] = '\0';
    const size_t ls = append(side, append(side, 0, kColumnWidth, name3), kColumnWidth, lastname_);
    std::memset(side + ls, ' ', kColumnWidth - ls);
    side[kColumnWidth] = '\0';
  }

  // The screen page prompt; false when its key is ESC.
  bool screen_page_end() {
    console_.textcolor(kYellow);
    console_.cprintf("%s", kPagePrompt);
    console_.textcolor(kLightGrey);
    key = console_.getch();
    if (key == 0) key = console_.getch();
    if (key == kEscape) return false;
    LC = 0;
    console_.clrscr();
    return true;
  }

  void printer_page_end() {
    if (LC != kPrinterPageRows) return;
    LC = 0;
    put_page_end();
  }

  // "%c\n" with TOF.
  void put_page_end() {
    const char page_end[] = {TOF, '\n', '\0'};
    put(page_end);
    out_.send();
  }

  // Writes `text` to the destination: at the console's cursor, or to the
  // printer line being gathered.
  void put(const char* text) {
    if (to_printer_) {
      out_.add(text);
    } else {
      console_.cprintf("%s", text);
    }
  }

  Console& console_;
  PrinterLine out_;
  const choice& answers_;
  const char* directory_;
  const bool to_printer_;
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
  char name3[2 * kEntryLimit + 3] = {};  // two entries of 19, two spaces, zero
  column left_side = {};
  column right_side = {};
  column name1chk = {};
  column name2chk = {};
  int result = 0;
  int key = 0;
};

}  // namespace

void listing(Console& console, Printer& printer, const choice& answers) {
  listing(console, printer, answers, ".");
}

void listing(Console& console, Printer& printer, const choice& answers, const char* directory) {
  Listing(console, printer, answers, directory).run();
}

}  // namespace zobira

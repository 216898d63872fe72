#include "listing/listing.h"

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
// What follows the middle name in a column: a space, the last name and
// spaces, enough to fill any column.
constexpr size_t kTailSize = kColumnWidth + 1;
// A column's 39 characters and zero byte, with room behind them for the
// fixed-size copies that build it.
constexpr size_t kColumnRoom = kTextSize + kTextSize + kTailSize;
using column = char[kColumnRoom];

// Printer bytes held at most before they are handed on.
constexpr size_t kPrinterBatch = 64 * 1024;
constexpr char kLineEnd[] = "\n\r";
constexpr char kReturn[] = "\r";

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Two columns are the same when they differ at most in the case of A to Z.
bool same_column(const column& a, const column& b) {
  for (int k = 0; k < kColumnWidth; ++k) {
    if (ascii_lower(a[k]) != ascii_lower(b[k])) return false;
  }
  return true;
}

// The length of a name read from a list, found without a library call: the
// names are short and the listing measures two for every line.
size_t text_length(const list_text& text) {
  size_t length = 0;
  while (length < kTextSize - 1 && text[length] != '\0') ++length;
  return length;
}

// Bytes for the printer, gathered and handed on in batches: whenever the
// batch is full, and by send() before anything can make the program wait.
// Holding them costs a person nothing, since nobody sees the print job before
// the listing waits at its end prompt, and the printer is then given every
// byte, in order, before the key is read.
class PrinterBatch {
 public:
  explicit PrinterBatch(Printer& printer) : printer_(printer) {}
  void add(const char* text, size_t length) {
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
  char bytes_[kPrinterBatch];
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
    char lastname[sizeof choice::lastname + 1] = {};  // zero-ended whatever the record holds
    std::memcpy(lastname, answers.lastname, sizeof answers.lastname);
    std::memset(tail_, ' ', sizeof tail_);
    std::memcpy(tail_ + 1, lastname, std::strlen(lastname));
  }

  void run() {
    console_.cprintf("%s", kHandOver);
    console_.delay(kHandOverMs);
    console_.clrscr();
    LC = 0;
    if (open_lists() && !combinations()) return;  // ESC: the lists go with *this
    close_list(FILEPOINTER2);
    close_list(FILEPOINTER1);
    out_.send();
    console_.cprintf("%s", kEndPrompt);
    console_.getch();
    if (to_printer_) put_page_end();
    out_.send();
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
    put(kLineEnd);
    return false;
  }

  // Every first name with every middle name, the middle-name list read
  // again from its count line for each; false after ESC.
  bool combinations() {
    for (int i = 0; i < f1size; ++i) {
      read_entry(*FILEPOINTER1, name1);
      name1_length_ = text_length(name1);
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
    ++LC;
    put(left_side, kColumnWidth);
    const bool took_right = read_entry(*FILEPOINTER2, name2);
    result = at_end(*FILEPOINTER2);
    if (to_printer_ && result && !took_right) {
      // The list ran out: the left column alone.
      put(kLineEnd);
      printer_page_end();
    } else {
      build_column(right_side);
      write_right_side();
      if (to_printer_) {
        printer_page_end();
      } else if (LC >= kScreenPageRows && !screen_page_end()) {
        return false;
      }
    }
    put(kLineEnd);
    return true;
  }

  // The right column unless it repeats the left.
  void write_right_side() {
    if (same_column(name1chk, name2chk)) {
      put(kLineEnd);
      if (!to_printer_) ++LC;
      return;
    }
    put(right_side, kColumnWidth);
    if (to_printer_) {
      put(kLineEnd);
    } else {
      put(kReturn);
    }
  }

  // The column of name1 and name2: name3 (the first name, a space, the
  // middle name, a space), then the last name, filled with spaces or cut to
  // exactly the width of a column. Each piece is copied whole, its buffer's
  // full size, where it belongs: what a copy takes beyond its text is covered
  // by the next piece or lies past the column's end. Copies of fixed size
  // cost no guess at the length of a name.
  void build_column(column& side) {
    std::memcpy(side, name1, kTextSize);
    size_t size = name1_length_;
    side[size++] = ' ';
    std::memcpy(side + size, name2, kTextSize);
    size += text_length(name2);
    std::memcpy(side + size, tail_, kTailSize);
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
  }

  // Writes the zero-ended `text` of `length` bytes to the destination: at
  // the console's cursor, or to the printer's batch.
  void put(const char* text, size_t length) {
    if (to_printer_) {
      out_.add(text, length);
    } else {
      console_.cprintf("%s", text);
    }
  }
  // The same for a text that fills its array, such as a literal.
  template <size_t N>
  void put(const char (&text)[N]) {
    put(text, N - 1);
  }

  Console& console_;
  PrinterBatch out_;
  const choice& answers_;
  const char* directory_;
  const bool to_printer_;
  char tail_[kTailSize];  // a space, the last name, spaces
  size_t name1_length_ = 0;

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
  // The columns kept for the comparison. Neither column changes between its
  // building and the comparison, so they are kept where they are built.
  const column& name1chk = left_side;
  const column& name2chk = right_side;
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

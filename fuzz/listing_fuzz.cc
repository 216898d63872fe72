// Fuzz target: the name-list reader and the whole listing, to the printer
// and to the screen, on list files made of fuzz bytes, held in memory.
//
// Input: <F><M><S><D><W><last name>@@\n<first-name list>@@\n<middle-name
// list>@@\n<keys>
//   F, M  the initials: a letter (either case) as it is; for M a space or '-'
//         means no middle name; any other byte picks a letter (M: or none).
//   S, D  'M'/'F' and 'S'/'P' (either case); any other byte picks by its
//         lowest bit.
//   W     bit 0: no first-name list file; bit 1: no middle-name list file;
//         bit 2: each list's bytes repeated past 20000 bytes, beyond the
//         reader's buffer. '0' is both lists, as given.
//   The last name is kept as the dialog would store it: at most 24
//   characters, a to z upper-cased, NUL, Backspace and CR (which cannot be
//   typed) dropped, filled up to 2 with 'Z'. The keys answer the page and
//   end-of-listing prompts; a zero byte and the byte after it are one
//   extended key. When the keys run out the listing stops there.
//
// Checked besides the sanitizers: the printer stream is made of output lines
// of one or two 39-byte columns and their line ends; a screen listing prints
// nothing; every frame has the cursor on the screen, columns 79 and 80 blank
// and only the listing's two attributes; the reader gives what a plain model
// of the list format gives, through rewinds and across its buffer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/ascii.h"
#include "console/console.h"
#include "console/printer.h"
#include "fuzz_support.h"
#include "listing_support.h"
#include "memory_system.h"
#include "phases/choice.h"
#include "phases/listing.h"
#include "phases/name_list.h"
#include "scripted_terminal.h"

namespace zobira::fuzz {
namespace {

constexpr std::string_view kSeparator = "@@\n";
constexpr size_t kLongList = 20000;
constexpr size_t kPrinterCap = 16384;  // a little over 7 pages
constexpr uint8_t kPromptAttr = 0x1E;

struct Input {
  choice answers;
  bool first_file = true, middle_file = true;
  std::string first, middle, keys;
};

char letter_or(uint8_t b, char other_than_letter) {
  const char c = static_cast<char>(b);
  return is_letter(c) ? upcase(c) : other_than_letter;
}

char pick(uint8_t b, char a, char z) {
  if (letter_or(b, 0) == a || letter_or(b, 0) == z) return letter_or(b, 0);
  return (b & 1) ? z : a;
}

std::string last_name(std::string_view typed) {
  std::string name;
  for (char c : typed) {
    if (name.size() == 24) break;
    if (c == 0 || c == 8 || c == 13) continue;
    name += upcase(c);
  }
  while (name.size() < 2) name += 'Z';
  return name;
}

// Cuts the next section off `rest`, up to the separator or to the end.
std::string section(std::string_view& rest) {
  const size_t end = rest.find(kSeparator);
  const std::string part(rest.substr(0, end));
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kSeparator.size());
  return part;
}

std::string repeated_past(const std::string& bytes, size_t size) {
  if (bytes.empty()) return bytes;
  std::string out;
  while (out.size() <= size) out += bytes;
  return out;
}

bool parse(const uint8_t* data, size_t size, Input& in) {
  if (size < 5) return false;
  const uint8_t m = data[1];
  in.answers.firstinitial = letter_or(data[0], static_cast<char>('A' + data[0] % 26));
  in.answers.middleinitial =
      m == ' ' || m == dash ? dash : letter_or(m, m % 27 == 26 ? dash : 'A' + m % 27);
  in.answers.sex = pick(data[2], 'M', 'F');
  in.answers.dest = pick(data[3], 'S', 'P');
  in.first_file = (data[4] & 1) == 0;
  in.middle_file = (data[4] & 2) == 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 5, size - 5);
  last_name(section(rest)).copy(in.answers.lastname, 24);
  in.first = section(rest);
  in.middle = section(rest);
  in.keys = std::string(rest);
  if (data[4] & 4) {
    in.first = repeated_past(in.first, kLongList);
    in.middle = repeated_past(in.middle, kLongList);
  }
  return true;
}

// Keeps the printer's bytes, and stops the listing once it has had enough.
class CappedPrinter : public Printer {
 public:
  struct Full {};
  void text(std::string_view bytes) override { add(bytes); }
  void layout(std::string_view bytes) override { add(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  void add(std::string_view bytes) {
    if (bytes_.size() > kPrinterCap) throw Full{};
    bytes_.append(bytes);
  }

  std::string bytes_;
};

// Every frame of a listing: columns 79 and 80 blank, and every cell in
// light grey on blue or in the page prompt's yellow.
void check_listing_frame(const Screen& screen) {
  for (int y = 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      const Cell& cell = screen.at(x, y);
      check(cell.attr == kNormalAttr || cell.attr == kPromptAttr, "a cell in another colour");
      if (x >= 79) check(cell.ch == ' ', "column 79 or 80 written");
    }
  }
}

// The list format read the plain way: CRs dropped, nothing from a Ctrl-Z on.
class ModelList {
 public:
  explicit ModelList(std::string_view bytes) {
    for (char c : bytes.substr(0, bytes.find('\x1a'))) {
      if (c != '\r') data_ += c;
    }
  }
  std::string_view read_line(size_t limit) {
    const size_t from = next_;
    while (next_ - from < limit) {
      if (next_ == data_.size()) {
        end_ = true;
        break;
      }
      if (data_[next_++] == '\n') break;
    }
    return std::string_view(data_).substr(from, next_ - from);
  }
  void rewind() { next_ = 0, end_ = false; }
  bool at_end() const { return end_; }
  size_t size() const { return data_.size(); }

 private:
  std::string data_;
  size_t next_ = 0;
  bool end_ = false;
};

int16_t model_count(std::string_view line) {
  size_t p = 0;
  while (p < line.size() && (line[p] == ' ' || (line[p] >= 9 && line[p] <= 13))) ++p;
  const bool negative = p < line.size() && line[p] == '-';
  if (p < line.size() && (line[p] == '+' || line[p] == '-')) ++p;
  int value = 0;
  for (; p < line.size() && line[p] >= '0' && line[p] <= '9'; ++p)
    value = value * 10 + line[p] - '0';
  return static_cast<int16_t>(negative ? -value : value);
}

// Reads the list `file` with the reader and the model side by side: `ops`
// picks rewinds, count reads and entry reads, then two whole passes follow.
void check_reader(MemoryFolder& lists, const char* file, const std::string& bytes,
                  std::string_view ops) {
  auto list = open_list(lists.system(), file, lists.dir());
  check(list != nullptr, "a written list did not open");
  ModelList model(bytes);
  list_text buffer = {}, entry = {};
  std::string model_buffer, model_entry;
  const auto count = [&] {
    const std::string_view taken = model.read_line(kCountLimit);
    if (!taken.empty()) model_buffer = taken;
    check(read_count(*list, buffer) == model_count(model_buffer), "count differs from the model");
  };
  const auto next_entry = [&] {
    const std::string_view taken = model.read_line(kEntryLimit);
    if (!taken.empty())
      model_entry = taken.substr(0, taken.find_first_of(std::string_view("\n\0", 2)));
    check(read_entry(*list, entry) == !taken.empty(), "entry read took what the model did not");
    check(model_entry == entry, "entry differs from the model");
  };
  const auto rewind = [&] { rewind_list(*list), model.rewind(); };
  for (char op : ops.substr(0, 4096)) {
    const int kind = static_cast<uint8_t>(op) % 8;
    kind == 0 ? rewind() : kind == 1 ? count() : next_entry();
    check(at_end(*list) == model.at_end(), "end indicator differs from the model");
  }
  for (int pass = 0; pass < 2; ++pass) {
    rewind();
    count();
    for (size_t n = 0; n <= model.size() && !model.at_end(); ++n) next_entry();
    check(at_end(*list) == model.at_end(), "end indicator differs after a pass");
  }
}

void write_list(MemoryFolder& lists, const char* file, bool wanted, const std::string& bytes) {
  if (wanted) {
    lists.write(file, bytes);
  } else {
    lists.remove(file);
  }
}

}  // namespace
}  // namespace zobira::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zobira;
  using namespace zobira::fuzz;
  Input in;
  if (!parse(data, size, in)) return 0;
  MemoryFolder lists;

  file_name firstfile, secondfile;
  list_file_name(in.answers.firstinitial, in.answers.sex, firstfile);
  list_file_name(in.answers.middleinitial, in.answers.sex, secondfile);
  const bool one_file = std::string_view(firstfile) == secondfile;
  write_list(lists, secondfile, in.middle_file, in.middle);
  write_list(lists, firstfile, in.first_file, in.first);  // both, when one file

  ScriptedTerminal terminal;
  check_every_frame(terminal, check_listing_frame);
  terminal.press_bytes(in.keys);
  Console console(terminal);
  console.textattr(kNormalAttr);
  console.clrscr();
  console.gotoxy(58, 24);  // where the dialog leaves the cursor
  CappedPrinter printer;
  try {
    listing(console, printer, lists.system(), in.answers, lists.dir());
  } catch (const ScriptExhausted&) {
  } catch (const CappedPrinter::Full&) {
  }
  console.present();
  if (in.answers.dest == 'S') check(printer.bytes().empty(), "a printer byte in a screen listing");
  check(printed_lines_fault(printer.bytes()).empty(), "printer lines not of 39 or 78 bytes");

  if (in.first_file) check_reader(lists, firstfile, in.first, in.keys);
  if (in.middle_file && !one_file) check_reader(lists, secondfile, in.middle, in.keys);
  return 0;
}

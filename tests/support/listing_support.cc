/*
 * Builds the text that listing tests expect and checks the shape of printer bytes. Screen rows and
 * printer lines are both made from "Left|Right" text through the same 39-byte columns, and a whole
 * stream is the printer lines joined in order. The generated lists depend only on their initial
 * and length, so they come out the same each time.
 */
#include "listing_support.h"

#include <fstream>

namespace zobira {
namespace {

constexpr size_t kColumnWidth = 39;
constexpr int kPrinterPageRows = 26;

}  // namespace

std::string col(std::string_view text) {
  std::string out(text.substr(0, kColumnWidth));
  out.resize(kColumnWidth, ' ');
  return out;
}

std::string screen_row(std::string_view line) {
  const size_t bar = line.find('|');
  if (bar == std::string_view::npos) return std::string(line);
  // The left column is filled to 39 so that the right one starts at column 40; the right text is
  // neither filled nor cut.
  return col(line.substr(0, bar)) + std::string(line.substr(bar + 1));
}

std::string printed_line(std::string_view line, bool page_end) {
  const size_t bar = line.find('|');
  // Without a bar, find gives npos and substr takes the whole line.
  std::string out = col(line.substr(0, bar));
  if (bar != std::string_view::npos) out += col(line.substr(bar + 1));
  return out + "\n\r" + (page_end ? "\f\n" : "") + "\n\r";
}

std::string printed_listing(const std::vector<std::string>& lines) {
  std::string out;
  int LC = 0;
  for (const std::string& line : lines) out += printed_line(line, ++LC % kPrinterPageRows == 0);
  return out + "\f\n";
}

std::string printed_lines_fault(std::string_view bytes) {
  int columns = 0;
  for (size_t p = 0; p < bytes.size();) {
    const std::string_view rest = bytes.substr(p);
    // Line ends are looked for only where a column could start; the bytes inside a column are
    // skipped unread.
    if (rest.starts_with("\n\r") || rest.starts_with("\f\n")) {
      columns = 0;
      p += 2;
      continue;
    }
    if (rest.size() < kColumnWidth) return "a column shorter than 39 bytes at " + std::to_string(p);
    if (++columns > 2) return "more than 78 bytes of column text at " + std::to_string(p);
    p += kColumnWidth;
  }
  return "";
}

std::string generated_name(char initial, int i) {
  std::string name(1, initial);
  // Three base-26 digits, lowest first, keep the names apart: for 'A' and 27 they are b, b, a, and
  // four letters of the ending make "Abbaonel".
  for (int k = 0, rest = i; k < 3; ++k, rest /= 26) name += static_cast<char>('a' + rest % 26);
  return name + std::string("onella").substr(0, 2 + i % 5);
}

void write_generated_lists(const std::filesystem::path& dir, int n) {
  for (char initial : {'A', 'B'}) {
    std::string bytes = std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) bytes += generated_name(initial, i) + "\n";
    std::ofstream(dir / (std::string(1, initial) + "name-m.dat"), std::ios::binary) << bytes;
  }
}

choice generated_choice(char dest) { return {'A', 'B', "SMITH", 'M', dest}; }

}  // namespace zobira

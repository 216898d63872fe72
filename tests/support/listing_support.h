// What the listing writes, spelled out for the tests: columns, output lines
// as the screen and the printer show them, and the shape every printer
// stream has. Also generated lists of any length, for the benchmarks.
#ifndef ZOBIRA_TESTS_SUPPORT_LISTING_SUPPORT_H_
#define ZOBIRA_TESTS_SUPPORT_LISTING_SUPPORT_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "phases/choice.h"

namespace zobira {

// A column as the listing writes it: the text filled or cut to 39.
std::string col(std::string_view text);

// An output line written as "Left|Right", or "Left" for one column, as a
// screen row reads.
std::string screen_row(std::string_view line);

// The printer bytes of one output line ("Left|Right" or "Left"), with a
// page end after it when `page_end`.
std::string printed_line(std::string_view line, bool page_end = false);

// The whole printer stream of a listing of `lines`: a page end after every
// 26th and the last page end after the end-of-listing prompt.
std::string printed_listing(const std::vector<std::string>& lines);

// Empty when `bytes` has the shape of a printer stream: 39-byte columns, at
// most two between line ends ("\n\r", or "\f\n" at a page end), a column
// never beginning with a line end. Otherwise what is wrong, and where.
std::string printed_lines_fault(std::string_view bytes);

// A name of 6 to 9 letters for index `i`, different for every i below 17576.
std::string generated_name(char initial, int i);
// Writes Aname-m.dat and Bname-m.dat with `n` generated names each.
void write_generated_lists(const std::filesystem::path& dir, int n);
// A and B, SMITH, boys' names, to `dest`: the choice for the generated lists.
choice generated_choice(char dest);

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_LISTING_SUPPORT_H_

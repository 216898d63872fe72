/*
 * Checks the sheet count in two ways: small documents whose pages and sheets are worked out by
 * hand, then long listings for which `listing_sheets()` must give what a `SheetCounter` finds by
 * reading the bytes. A counter keeps its place from one `add()` to the next, so a new one is made
 * for each document.
 */
#include "printing/sheet_count.h"

#include <gtest/gtest.h>

#include <string>

namespace zobira {
namespace {

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A page of the listing as its print document has it: 26 rows of 78
// characters, double-spaced, and the form feed; the pages after the first
// begin with the line feeds that follow the one before.
std::string listing_page(bool later, const std::string& row = std::string(78, 'x')) {
  return (later ? "\n\n\r" : "") + repeated(row + "\n\r\n\r", 25) + row + "\n\r\f";
}

TEST(SheetCountTest, PagesAsTheTextFilterLaysThemOut) {
  const struct {
    const char* what;
    // Values left out keep their defaults: {80, 2} is one page a side, on one side only.
    SheetModel model;
    std::string document;
    int pages;
    int sheets;
  } cases[] = {
      {"nothing", {}, "", 0, 0},
      {"a line", {}, "Adam\n\r", 1, 1},
      {"a page ended by its form feed", {}, "Adam\n\r\f", 1, 1},
      {"two pages", {}, "Adam\n\r\f\nAlan\n\r", 2, 2},
      {"the last line's feed begins a page of its own", {80, 2}, "a\nb\n\f", 2, 2},
      {"the lines of a page exactly", {80, 3}, "a\nb\n\f", 1, 1},
      {"a line longer than the columns wraps onto the next", {4, 2}, "abcdefgh\n\f", 2, 2},
      {"as many characters as the columns do not", {4, 2}, "abcd\n\f", 1, 1},
      {"UTF-8 counts characters, not bytes", {4, 1}, "\xc3\x9c\xc3\x9c\xc3\x9c\xc3\x9c", 1, 1},
      {"two pages a side", {80, 54, 2}, repeated("a\n\r\f", 5), 5, 3},
      {"both sides", {80, 54, 1, true}, repeated("a\n\r\f", 5), 5, 3},
      {"four pages a side on both sides", {80, 54, 4, true}, repeated("a\n\r\f", 9), 9, 2},
      {"a listing page in 54 lines", {80, 54}, listing_page(false) + listing_page(true), 2, 2},
      {"53 lines leave a blank page after each",
       {80, 53},
       listing_page(false) + listing_page(true) + listing_page(true),
       5,
       5},
      {"wrapped rows take two pages a listing page",
       {77, 62},
       listing_page(false) + listing_page(true),
       4,
       4},
  };
  for (const auto& c : cases) {
    SheetCounter counter(c.model);
    counter.add(c.document);
    EXPECT_EQ(c.pages, counter.pages()) << c.what;
    EXPECT_EQ(c.sheets, counter.sheets()) << c.what;
  }
}

// The count of full listing pages agrees with the counter over their
// document, however the document comes in pieces.
TEST(SheetCountTest, ListingSheetsAgreeWithTheCounter) {
  // {80, 53} tells the first page from the later ones: 1, 2 and 7 listing pages take 1, 3 and 13
  // sheets.
  const SheetModel models[] = {{87, 62}, {80, 53}, {77, 62}, {58, 56, 2}, {53, 43, 1, true}};
  for (const SheetModel& model : models) {
    for (int pages : {1, 2, 7}) {
      std::string document = listing_page(false);
      for (int page = 1; page < pages; ++page) document += listing_page(true);
      SheetCounter counter(model);
      // The first page is 2,131 bytes long, so pieces of 1,000 end inside rows and the column must
      // carry over.
      for (size_t at = 0; at < document.size(); at += 1000) counter.add(document.substr(at, 1000));
      EXPECT_EQ(counter.sheets(), listing_sheets(model, pages))
          << model.columns << "x" << model.lines << ", " << pages << " pages";
    }
  }
  EXPECT_EQ(0, listing_sheets({}, 0));
  // Two to a side on both sides still gives 1, since pages are counted here, not sheets.
  EXPECT_EQ(1, pages_a_page({80, 54, 2, true}));
  EXPECT_EQ(2, pages_a_page({77, 62}));
}

}  // namespace
}  // namespace zobira

/*
 * Feeds streams of text and layout pieces to a PrintDocument and compares the bytes it makes. Most
 * cases go through document(), which runs a whole stream and returns everything at once; the last
 * test drives the object by hand to see when bytes become ready and what taken() leaves behind.
 */
#include "console/print_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zobira {
namespace {

// One piece of a printer stream: text or layout.
struct Piece {
  bool is_text;
  std::string bytes;
};
Piece T(std::string bytes) { return {true, std::move(bytes)}; }
Piece L(std::string bytes) { return {false, std::move(bytes)}; }

// The document for `pieces`, with the stream complete after the first
// `complete` pieces (all of them by default); pieces after that are given
// too, and must change nothing.
std::string document(const std::vector<Piece>& pieces, size_t complete = SIZE_MAX) {
  PrintDocument doc;
  for (size_t k = 0; k < pieces.size(); ++k) {
    // With the default SIZE_MAX this is not reached, and only the call after the loop ends the
    // document. Otherwise the later pieces, and that second end(), must be ignored.
    if (k == complete) doc.end();
    if (pieces[k].is_text) {
      doc.text(pieces[k].bytes);
    } else {
      doc.layout(pieces[k].bytes);
    }
  }
  doc.end();
  return doc.ready();
}

// The text holding a zero byte is built with its length, 6, since a plain literal would stop at
// the zero.
TEST(PrintDocumentTest, TextPrintsAsItsGlyphsInUtf8) {
  struct Case {
    const char* what;
    std::string text;
    std::string printed;
  } cases[] = {
      {"ASCII", "Adam Ben SMITH ", "Adam Ben SMITH "},
      {"letters above 127",
       "M\x9aLLER \xa5\xa3\xa4"
       "EZ",
       "MÜLLER ÑúñEZ"},
      {"tab and form feed", "A\tB\fC", "A○B♀C"},
      {"line ends and carriage returns", "A\nB\rC", "A◙B♪C"},
      {"zero, escape and delete",
       std::string("A\0B\x1b"
                   "C\x7f",
                   6),
       "A B←C⌂"},
      {"the last byte", "\xff\xfe", "\u00a0■"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.printed, document({T(c.text)})) << c.what;
  }
}

// In "page ends before any text" both form feeds are dropped but the line end between them stays,
// giving "\n" before the text. At the end of a stream the held layout is cut after its first form
// feed, so "\n\r\f\n\n\r\f\n" leaves "\n\r\f".
TEST(PrintDocumentTest, LayoutStaysLessWhatFeedsBlankPaper) {
  const std::string a(39, 'a');
  const std::string b(39, 'b');
  struct Case {
    const char* what;
    std::vector<Piece> stream;
    std::string printed;
  } cases[] = {
      {"two lines and the closing page end",
       {T(a), T(b), L("\n\r"), L("\n\r"), T(a), L("\n\r"), L("\n\r"), L("\f\n")},
       a + b + "\n\r\n\r" + a + "\n\r\n\r\f"},
      {"a page end inside the listing",
       {T(a), L("\n\r"), L("\f\n"), L("\n\r"), T(b), L("\n\r")},
       a + "\n\r\f\n\n\r" + b + "\n\r"},
      {"a full last page, then the closing page end",
       {T(a), L("\n\r"), L("\f\n"), L("\n\r"), L("\f\n")},
       a + "\n\r\f"},
      {"page ends with nothing between them", {T(a), L("\f\f\f"), T(b)}, a + "\f" + b},
      {"page ends before any text", {L("\f\n"), L("\f"), T(a)}, "\n" + a},
      {"line ends and no text at all", {L("\n\r"), L("\f\n")}, ""},
      {"nothing", {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.printed, document(c.stream)) << c.what;
  }
}

// Ending before piece 3 still releases both held line ends, as text came before them; ending
// before piece 0 leaves nothing, though text follows.
TEST(PrintDocumentTest, NothingCountsAfterTheEnd) {
  const std::vector<Piece> stream = {T("Adam"), L("\n\r"), L("\n\r"), T("Alan"), L("\f\n")};
  EXPECT_EQ("Adam\n\r\n\r", document(stream, 3));
  EXPECT_EQ("", document(stream, 0));
}

TEST(PrintDocumentTest, TextIsReadyAtOnceAndLayoutWhenTextFollows) {
  PrintDocument doc;
  EXPECT_FALSE(doc.has_text());
  doc.layout("\f\n");
  EXPECT_EQ("", doc.ready());
  doc.text("Adam");
  EXPECT_TRUE(doc.has_text());
  EXPECT_EQ("\nAdam", doc.ready());
  // taken() empties only the ready bytes. The document still remembers that text has gone out,
  // which is why the form feed below is kept.
  doc.taken();
  doc.layout("\n\r");
  EXPECT_EQ("", doc.ready());
  doc.text("\x9a");
  EXPECT_EQ("\n\rÜ", doc.ready());
  doc.taken();
  doc.layout("\n\r\f\n");
  doc.end();
  EXPECT_EQ("\n\r\f", doc.ready());
}

}  // namespace
}  // namespace zobira

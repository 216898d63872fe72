#include "console/document_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zobira {
namespace {

TEST(DocumentPrinterTest, MakesThePrintServersDocumentFromTheListingsTextAndLayout) {
  // Each case: the listing's calls, text in even places and layout in odd
  // ones, and the document at the end of the job.
  struct Case {
    std::vector<std::string> calls;
    std::string document;
  } cases[] = {
      // Text as its glyphs, layout as it is, the last page's form feed kept
      // and the line end after it left out.
      {{"JOSHUA ADAM SMITH", "\n\r\n\r", "", "\x0c\n"}, "JOSHUA ADAM SMITH\n\r\n\r\x0c"},
      {{"F\x82LIX", "\n\r\x0c\n"}, "F\xc3\xa9LIX\n\r\x0c"},
      // A page end with no text since the last one feeds no blank sheet.
      {{"A", "\n\r\x0c\n\n\r\x0c\n", "B", "\n\r\x0c\n"}, "A\n\r\x0c\n\n\r\nB\n\r\x0c"},
      // A job with no text is no job.
      {{"", "\n\r\x0c\n"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    DocumentPrinter printer;
    for (size_t i = 0; i < c.calls.size(); ++i) {
      if (i % 2 == 0) {
        printer.text(c.calls[i]);
      } else {
        printer.layout(c.calls[i]);
      }
    }
    EXPECT_EQ(c.document, printer.finish()) << testing::PrintToString(c.calls);
  }
}

TEST(DocumentPrinterTest, AJobPastItsLimitIsMeasuredButNotKept) {
  // "AB\n\r\x0c" is 5 bytes of document; the page end after it is left out.
  const std::string document = "AB\n\r\x0c";
  struct Case {
    size_t limit;
    bool over;
  } cases[] = {{5, false}, {100, false}, {4, true}, {0, true}};
  for (const Case& c : cases) {
    DocumentPrinter printer(c.limit);
    printer.text("AB");
    printer.layout("\n\r\x0c\n");
    const std::string finished = printer.finish();
    EXPECT_EQ(c.over, printer.over_limit()) << c.limit;
    EXPECT_EQ(document.size(), printer.size()) << c.limit;
    EXPECT_EQ(c.over ? "" : document, finished) << c.limit;
  }
  // Past the limit it stays past it, however the job goes on.
  DocumentPrinter printer(3);
  printer.text("ABCD");
  EXPECT_TRUE(printer.over_limit());
  printer.layout("\n\r");
  printer.text("E");
  EXPECT_EQ("", printer.finish());
  EXPECT_EQ(7u, printer.size());
}

// A printer that notes what it is handed on.
class PiecePrinter : public DocumentPrinter {
 public:
  using DocumentPrinter::DocumentPrinter;
  std::vector<std::string> pieces;

 protected:
  void hand_on(std::string_view piece) override { pieces.emplace_back(piece); }
};

TEST(DocumentPrinterTest, WithAPieceSizeTheDocumentIsHandedOnAsItGrowsAndOnlyTheRestKept) {
  PiecePrinter printer(1000, 5);
  printer.text("ABC");  // 3 ready: kept
  EXPECT_TRUE(printer.pieces.empty());
  printer.text("DEFGH");   // 8: handed on whole
  printer.layout("\n\r");  // held back until text or the end
  printer.text("I");
  EXPECT_EQ(std::vector<std::string>({"ABCDEFGH"}), printer.pieces);
  printer.text("J");
  printer.layout("\x0c\n");
  EXPECT_EQ("\n\rIJ\x0c", printer.finish()) << "the rest, kept at the end whatever its size";
  EXPECT_EQ(13u, printer.size());
  // Past the limit nothing more goes on, and nothing is kept.
  PiecePrinter over(10, 4);
  over.text("ABCDEF");
  over.text("GHIJKL");
  EXPECT_TRUE(over.over_limit());
  EXPECT_EQ(std::vector<std::string>({"ABCDEF"}), over.pieces);
  EXPECT_EQ("", over.finish());
}

}  // namespace
}  // namespace zobira

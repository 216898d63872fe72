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

}  // namespace
}  // namespace zobira

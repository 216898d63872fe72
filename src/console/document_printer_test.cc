#include "console/document_printer.h"

#include <gtest/gtest.h>

namespace zobira {
namespace {

TEST(DocumentPrinterTest, MakesThePrintServersDocumentFromTheListingsBytes) {
  struct Case {
    std::vector<std::string> writes;
    std::string document;
  } cases[] = {
      // Text as its glyphs, layout as it is, the last page's form feed kept
      // and the line end after it left out.
      {{"JOSHUA ADAM SMITH", "\n\r\n\r", "\x0c\n"}, "JOSHUA ADAM SMITH\n\r\n\r\x0c"},
      {{"F\x82LIX\n\r", "\x0c\n"}, "F\xc3\xa9LIX\n\r\x0c"},
      // Writes that mix text and layout, split anywhere.
      {{"A\n", "\rB\n\r\x0c", "\n\x0c\n"}, "A\n\rB\n\r\x0c"},
      // A job with no text is no job.
      {{"\n\r", "\x0c\n"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    DocumentPrinter printer;
    for (const std::string& bytes : c.writes) printer.write(bytes);
    EXPECT_EQ(c.document, printer.finish()) << testing::PrintToString(c.writes);
  }
}

}  // namespace
}  // namespace zobira

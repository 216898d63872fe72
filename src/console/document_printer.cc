#include "console/document_printer.h"

namespace zobira {
namespace {

constexpr const char* kLayout = "\n\r\f";

}  // namespace

// The listing's line ends, carriage returns and form feeds are its layout,
// every other byte is text.
void DocumentPrinter::write(std::string_view bytes) {
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t layout = bytes.find_first_of(kLayout, start);
    if (layout != start) document_.text(bytes.substr(start, layout - start));
    if (layout == std::string_view::npos) break;
    const size_t text = bytes.find_first_not_of(kLayout, layout);
    document_.layout(bytes.substr(layout, text - layout));
    start = text;
  }
  taken_ += document_.ready();
  document_.taken();
}

std::string DocumentPrinter::finish() {
  document_.end();
  taken_ += document_.ready();
  document_.taken();
  if (!document_.has_text()) taken_.clear();
  return taken_;
}

}  // namespace zobira

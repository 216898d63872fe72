#include "console/document_printer.h"

namespace zobira {

void DocumentPrinter::text(std::string_view bytes) {
  document_.text(bytes);
  take_ready();
}

void DocumentPrinter::layout(std::string_view bytes) {
  document_.layout(bytes);
  take_ready();
}

std::string DocumentPrinter::finish() {
  document_.end();
  take_ready();
  if (!document_.has_text()) taken_.clear();
  return taken_;
}

void DocumentPrinter::take_ready() {
  taken_ += document_.ready();
  document_.taken();
}

}  // namespace zobira

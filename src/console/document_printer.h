// A printer that makes the print job's document as the listing writes it:
// the same document a print server gets (see print_document.h). The browser
// edition shows and saves it; tools and tests read it.
#ifndef ZOBIRA_CONSOLE_DOCUMENT_PRINTER_H_
#define ZOBIRA_CONSOLE_DOCUMENT_PRINTER_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "console/print_document.h"
#include "console/printer.h"

namespace zobira {

class DocumentPrinter : public Printer {
 public:
  // Keeps at most `limit` bytes of document. A job that grows past it is
  // measured on but no longer kept: what was kept is let go at once.
  explicit DocumentPrinter(size_t limit = std::numeric_limits<size_t>::max()) : limit_(limit) {}

  void text(std::string_view bytes) override;
  void layout(std::string_view bytes) override;

  // Ends the job; the whole document, empty when the job had no text or
  // grew past the limit.
  std::string finish();

  // The document's length in bytes so far, kept or not.
  uint64_t size() const { return size_; }
  // Whether the job has grown past the limit, so that none of it is kept.
  bool over_limit() const { return size_ > limit_; }
  size_t limit() const { return limit_; }

 private:
  void take_ready();

  const size_t limit_;
  PrintDocument document_;
  std::string taken_;
  uint64_t size_ = 0;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_DOCUMENT_PRINTER_H_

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
  // measured on but no longer kept: what was kept is let go at once. With a
  // `piece` size, the document is handed on (hand_on) each time that many
  // bytes of it are ready, and only what is not yet handed on is kept.
  explicit DocumentPrinter(size_t limit = std::numeric_limits<size_t>::max(), size_t piece = 0)
      : limit_(limit), piece_(piece) {}

  void text(std::string_view bytes) override;
  void layout(std::string_view bytes) override;

  // Ends the job; the whole document (with a piece size, the rest of it
  // after what was handed on), empty when the job had no text or grew past
  // the limit.
  std::string finish();

  // The document's length in bytes so far, kept or not.
  uint64_t size() const { return size_; }
  // Whether the job has grown past the limit, so that none of it is kept.
  bool over_limit() const { return size_ > limit_; }
  size_t limit() const { return limit_; }
  // Whether the job has text so far: one without is no job at all.
  bool has_text() const { return document_.has_text(); }

 protected:
  // The next `piece` bytes of the document, in order, while it is within
  // the limit: they are not kept here.
  virtual void hand_on(std::string_view piece) { (void)piece; }

 private:
  void take_ready(bool hand_pieces_on = true);

  const size_t limit_;
  const size_t piece_;
  PrintDocument document_;
  std::string taken_;
  uint64_t size_ = 0;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_DOCUMENT_PRINTER_H_

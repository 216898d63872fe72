// A printer that makes the print job's document as the listing writes it:
// the same document a print server gets (see print_document.h). The browser
// edition shows and saves it; tools and tests read it.
#ifndef ZOBIRA_CONSOLE_DOCUMENT_PRINTER_H_
#define ZOBIRA_CONSOLE_DOCUMENT_PRINTER_H_

#include <string>
#include <string_view>

#include "console/print_document.h"
#include "console/printer.h"

namespace zobira {

class DocumentPrinter : public Printer {
 public:
  void text(std::string_view bytes) override;
  void layout(std::string_view bytes) override;

  // Ends the job; the whole document, empty when the job had no text.
  std::string finish();

 private:
  void take_ready();

  PrintDocument document_;
  std::string taken_;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_DOCUMENT_PRINTER_H_

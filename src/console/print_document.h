// The document a print server gets for the listing's printer stream. The
// text (names and the last name) goes in as the UTF-8 of its code page 437
// glyphs, control bytes included, so that nothing typed into a name acts as
// a printer control; the layout (line ends, carriage returns, form feeds)
// goes in as it is, less what would only feed blank paper: a form feed with
// no text since the previous one or since the start, and the line ends
// after the last form feed. The server ends the last sheet itself.
//
// The document is made piece by piece as the stream comes, in memory that
// stays small for any length of stream: layout is held back only until the
// next text shows whether it is needed.
#ifndef ZOBIRA_CONSOLE_PRINT_DOCUMENT_H_
#define ZOBIRA_CONSOLE_PRINT_DOCUMENT_H_

#include <string>
#include <string_view>

namespace zobira {

class PrintDocument {
 public:
  // Bytes the listing prints as text.
  void text(std::string_view bytes);
  // Bytes the listing prints as layout: "\n", "\r" and "\f".
  void layout(std::string_view bytes);
  // The stream is complete: what was held back and belongs on paper becomes
  // ready. Nothing given after this is part of the document.
  void end();

  // The document bytes made so far and not yet taken, in order.
  const std::string& ready() const { return ready_; }
  // Empties ready() once its bytes have gone on.
  void taken() { ready_.clear(); }
  // Whether the document has any text: one without is no job at all.
  bool has_text() const { return has_text_; }

 private:
  void release_held();

  std::string ready_;
  std::string held_;                  // layout since the last text
  bool text_since_page_end_ = false;  // text since the last form feed that was kept
  bool has_text_ = false;
  bool ended_ = false;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_PRINT_DOCUMENT_H_

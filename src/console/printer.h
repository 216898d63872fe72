// The printer: the listing's byte stream, written in order and untranslated
// ("\n" is the one byte 0x0A, "\r" the one byte 0x0D). The listing hands the
// text it prints (names and the last name) and its layout (line ends and
// form feeds) apart, so that a printer can tell which bytes are text; the
// stream is the one in which both follow each other as written.
#ifndef ZOBIRA_CONSOLE_PRINTER_H_
#define ZOBIRA_CONSOLE_PRINTER_H_

#include <optional>
#include <string>
#include <string_view>

namespace zobira {

class Printer {
 public:
  virtual ~Printer() = default;

  // Called once before the first byte of a listing to the printer. Nothing
  // when the printer can take the job; otherwise why it cannot, in one short
  // line a person can read, and the bytes that follow are dropped.
  virtual std::optional<std::string> open() { return std::nullopt; }
  // Names and the last name, as printed.
  virtual void text(std::string_view bytes) = 0;
  // Line ends, carriage returns and form feeds.
  virtual void layout(std::string_view bytes) = 0;
  // Called before the program waits (for a key or a pause): whatever the
  // printer holds back goes on to where it prints, so that nothing waits
  // for the person.
  virtual void hand_over() {}
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_PRINTER_H_

// The printer: a raw byte stream, written at once, in order, untranslated
// ("\n" is the one byte 0x0A, "\r" the one byte 0x0D).
#ifndef ZOBIRA_CONSOLE_PRINTER_H_
#define ZOBIRA_CONSOLE_PRINTER_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace zobira {

class Printer {
 public:
  virtual ~Printer() = default;
  virtual void write(std::string_view bytes) = 0;
};

// Keeps every byte written, for tests and tools.
class MemoryPrinter : public Printer {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_PRINTER_H_

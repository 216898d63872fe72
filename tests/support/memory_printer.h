// A printer that keeps every byte written, text and layout in the order
// they came, for tests and tools.
#ifndef ZOBIRA_TESTS_SUPPORT_MEMORY_PRINTER_H_
#define ZOBIRA_TESTS_SUPPORT_MEMORY_PRINTER_H_

#include <optional>
#include <string>
#include <string_view>

#include "console/printer.h"

namespace zobira {

class MemoryPrinter : public Printer {
 public:
  std::optional<std::string> open() override {
    ++opened_;
    return std::nullopt;
  }
  void text(std::string_view bytes) override { bytes_.append(bytes); }
  void layout(std::string_view bytes) override { bytes_.append(bytes); }

  const std::string& bytes() const { return bytes_; }
  int opened() const { return opened_; }

 private:
  std::string bytes_;
  int opened_ = 0;
};

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_MEMORY_PRINTER_H_

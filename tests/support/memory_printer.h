// A printer that keeps every byte written, text and layout in the order
// they came, for tests and tools.
#ifndef ZOBIRA_TESTS_SUPPORT_MEMORY_PRINTER_H_
#define ZOBIRA_TESTS_SUPPORT_MEMORY_PRINTER_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/printer.h"

namespace zobira {

class MemoryPrinter : public Printer {
 public:
  // open() answers `opening` from now on.
  void answer(Opening opening) { opening_ = std::move(opening); }

  void prepare(std::string_view title) override { title_ = title; }
  Opening open() override {
    ++opened_;
    return opening_;
  }
  void text(std::string_view bytes) override { bytes_.append(bytes); }
  void layout(std::string_view bytes) override { bytes_.append(bytes); }
  void job_complete() override { complete_at_.push_back(bytes_.size()); }

  const std::string& bytes() const { return bytes_; }
  int opened() const { return opened_; }
  // The title prepare() was given.
  const std::string& title() const { return title_; }
  // How many bytes had been written at each job_complete().
  const std::vector<size_t>& complete_at() const { return complete_at_; }

 private:
  std::string bytes_;
  int opened_ = 0;
  Opening opening_;
  std::string title_;
  std::vector<size_t> complete_at_;
};

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_MEMORY_PRINTER_H_

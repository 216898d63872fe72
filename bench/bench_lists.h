// Shared by the listing benchmark and the peak-memory driver: two generated
// lists of `n` boys' names each, and a printer that only counts its bytes.
#ifndef ZOBIRA_BENCH_BENCH_LISTS_H_
#define ZOBIRA_BENCH_BENCH_LISTS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "choice.h"
#include "console/printer.h"
#include "listing/test_lists.h"

namespace zobira {

class CountingPrinter : public Printer {
 public:
  void write(std::string_view bytes) override {
    count_ += bytes.size();
    if (!bytes.empty()) last_ = bytes.back();
  }
  uint64_t count() const { return count_; }
  char last() const { return last_; }

 private:
  uint64_t count_ = 0;
  char last_ = 0;
};

// A name of 6 to 9 letters for index `i`, different for every i below 17576.
inline std::string generated_name(char initial, int i) {
  std::string name(1, initial);
  for (int k = 0; k < 3; ++k, i /= 26) name += static_cast<char>('a' + i % 26);
  return name + std::string("onella").substr(0, 2 + i % 5);
}

// Writes Aname-m.dat and Bname-m.dat with `n` names each into `lists`.
inline void write_generated_lists(const TestLists& lists, int n) {
  for (char initial : {'A', 'B'}) {
    std::string bytes = std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) bytes += generated_name(initial, i) + "\n";
    lists.write(std::string(1, initial) + "name-m.dat", bytes);
  }
}

inline choice generated_choice(char dest) { return {'A', 'B', "SMITH", 'M', dest}; }

}  // namespace zobira

#endif  // ZOBIRA_BENCH_BENCH_LISTS_H_

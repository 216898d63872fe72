// Test support: a temporary folder of list files. Tests pass its path as the
// directory the lists are looked for in, so they never change the process's
// working directory.
#ifndef ZOBIRA_LISTING_TEST_LISTS_H_
#define ZOBIRA_LISTING_TEST_LISTS_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "test_folder.h"

namespace zobira {

class TestLists : public TestFolder {
 public:
  // Writes a well-formed list: the count of `names`, then one a line.
  void write_names(const std::string& name, std::initializer_list<std::string_view> names) const {
    std::string bytes = std::to_string(names.size()) + "\n";
    for (std::string_view n : names) (bytes += n) += '\n';
    write(name, bytes);
  }
};

}  // namespace zobira

#endif  // ZOBIRA_LISTING_TEST_LISTS_H_

// Test support: a temporary folder of list files, removed with everything in
// it when the object goes. Tests pass its path as the directory the lists are
// looked for in, so they never change the process's working directory.
#ifndef ZOBIRA_LISTING_TEST_LISTS_H_
#define ZOBIRA_LISTING_TEST_LISTS_H_

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zobira {

class TestLists {
 public:
  TestLists() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zobira-lists-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TestLists() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestLists(const TestLists&) = delete;
  TestLists& operator=(const TestLists&) = delete;

  // Writes `bytes` to the file `name` in the folder.
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path_ / name, std::ios::binary).write(bytes.data(), bytes.size());
  }
  // Writes a well-formed list: the count of `names`, then one a line.
  void write_names(const std::string& name, std::initializer_list<std::string_view> names) const {
    std::string bytes = std::to_string(names.size()) + "\n";
    for (std::string_view n : names) (bytes += n) += '\n';
    write(name, bytes);
  }

  const char* dir() const { return path_.c_str(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zobira

#endif  // ZOBIRA_LISTING_TEST_LISTS_H_

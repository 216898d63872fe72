// A temporary folder, removed with everything in it when the object goes.
// Tests that need name lists write them here and pass its path as the
// folder the lists are looked for in, so they never change the process's
// working directory.
#ifndef ZOBIRA_TESTS_SUPPORT_TEST_FOLDER_H_
#define ZOBIRA_TESTS_SUPPORT_TEST_FOLDER_H_

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zobira {

class TestFolder {
 public:
  TestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zobira-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // Writes `bytes` to the file `name` in the folder.
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path_ / name, std::ios::binary).write(bytes.data(), bytes.size());
  }
  // The bytes of the file `name`; empty when there is none.
  std::string read(const std::string& name) const {
    std::ifstream file(path_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }
  // Writes a well-formed list: the count of `names`, then one a line.
  void write_names(const std::string& name, std::initializer_list<std::string_view> names) const {
    std::string bytes = std::to_string(names.size()) + "\n";
    for (std::string_view n : names) (bytes += n) += '\n';
    write(name, bytes);
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

  const char* dir() const { return path_.c_str(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_TEST_FOLDER_H_

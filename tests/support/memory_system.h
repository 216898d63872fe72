// The files in memory, for tests, fuzz targets and tools: folders of files
// given in advance. Any call can be made to fail on demand with an error of
// the test's choosing, or to be cut short by an ending signal, so that every
// fault of a file has a row in a table test. (What printing asks of the
// system is memory_print_system.h.)
#ifndef ZOBIRA_TESTS_SUPPORT_MEMORY_SYSTEM_H_
#define ZOBIRA_TESTS_SUPPORT_MEMORY_SYSTEM_H_

#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "console/system.h"

namespace zobira {

class MemorySystem : public System {
 public:
  enum class Call { kOpenFile, kFileNames, kRead, kRewind };

  // What goes wrong with every call of one kind from now on.
  struct Fault {
    Call call;
    std::errc error = std::errc::io_error;
    // Reads: the bytes of the file that go well first. A read takes the
    // bytes up to there and the next read fails, after every rewind again.
    size_t after = 0;
    // The file's name; any file when none.
    const char* file = nullptr;
    // When not 0, an ending signal cuts the call short instead: it throws
    // SessionEnded with status 128 + signal.
    int signal = 0;
  };

  // The folder `directory` holds the file `name` with `bytes`, from now on.
  void add_file(const std::string& directory, const std::string& name, std::string bytes);
  void remove_file(const std::string& directory, const std::string& name);
  void fail(Fault fault) { faults_.push_back(std::move(fault)); }

  std::unique_ptr<SequentialFile> open_file(const std::string& directory, const std::string& name,
                                            std::error_code& error) override;
  std::vector<std::string> file_names(const std::string& directory) override;

  // The fault set for `call` on `file`, if any; throws SessionEnded for one
  // with a signal. For the files' own use.
  const Fault* fault_for(Call call, const std::string& file) const;

 private:
  std::map<std::string, std::map<std::string, std::string>> folders_;
  std::vector<Fault> faults_;
};

// A folder of lists in a memory system of its own, written the way a
// TestFolder is: for the tests of the phases, which need no disk.
class MemoryFolder {
 public:
  void write(const std::string& name, std::string bytes) {
    system_.add_file(kPath, name, std::move(bytes));
  }
  // Writes a well-formed list: the count of `names`, then one a line.
  void write_names(const std::string& name, std::initializer_list<std::string_view> names) {
    std::string bytes = std::to_string(names.size()) + "\n";
    for (std::string_view n : names) (bytes += n) += '\n';
    write(name, std::move(bytes));
  }
  void remove(const std::string& name) { system_.remove_file(kPath, name); }

  const char* dir() const { return kPath; }
  MemorySystem& system() { return system_; }

 private:
  static constexpr char kPath[] = "/lists";
  MemorySystem system_;
};

}  // namespace zobira

#endif  // ZOBIRA_TESTS_SUPPORT_MEMORY_SYSTEM_H_

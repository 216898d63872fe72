// The files beneath the program that both editions read: the name lists
// and the popularity table, opened in a folder, read, rewound, and the
// folder's names listed (so that a list is found ignoring the case of its
// name). The phases ask for them here and nowhere else, so that every fault
// of a file can be made on demand in a test (tests/support/memory_system.h).
// PosixSystem (src/posix) is the real one; the browser edition has its own.
// What printing asks of the system (its job file, its helper processes, the
// environment, its log) is the printing layer's own (printing/print_system.h).
//
// A call that fails says why as a std::error_code of the generic category
// (std::errc), or, for a name that is no regular file, as one whose message
// says what it is. A call that an ending signal cuts short ends the
// session: it throws SessionEnded (console/terminal.h). A call cut short by
// any other signal is made again, so that no caller ever sees
// std::errc::interrupted.
#ifndef ZOBIRA_CONSOLE_SYSTEM_H_
#define ZOBIRA_CONSOLE_SYSTEM_H_

#include <cstddef>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace zobira {

// A file read from its start to its end, and from its start again.
class SequentialFile {
 public:
  virtual ~SequentialFile() = default;

  // What a read took: `size` bytes, none at the end of the file; when
  // `error` is set, the read failed and took nothing.
  struct Read {
    size_t size = 0;
    std::error_code error;
  };
  // Reads at most `limit` bytes into `bytes`.
  virtual Read read(char* bytes, size_t limit) = 0;
  // Goes back to the first byte.
  virtual std::error_code rewind() = 0;
};

class System {
 public:
  virtual ~System() = default;

  // Opens the regular file `name` in the folder `directory` for reading.
  // Gives none, and sets `error`, when it cannot: no_such_file_or_directory
  // when nothing in the folder has that name, another error when something
  // has but it is no regular file or cannot be read.
  virtual std::unique_ptr<SequentialFile> open_file(const std::string& directory,
                                                    const std::string& name,
                                                    std::error_code& error) = 0;
  // The names of everything in the folder `directory`, in no particular
  // order; none when it cannot be read.
  virtual std::vector<std::string> file_names(const std::string& directory) = 0;
};

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_SYSTEM_H_

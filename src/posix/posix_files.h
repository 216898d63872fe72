// Files and folders through the POSIX calls: the part of the system that
// both editions have (the browser edition reads its lists from emscripten's
// file system with the same calls).
#ifndef ZOBIRA_POSIX_POSIX_FILES_H_
#define ZOBIRA_POSIX_POSIX_FILES_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "console/system.h"

namespace zobira {

// Writes all of `bytes` to `fd`, again after a signal cut a write short;
// gives why when it could not.
std::error_code write_all(int fd, std::string_view bytes);

// A read of a file: read(2)'s arguments and result. The session reads its
// lists through one of its waits (Waiting::read), where an ending signal
// ends the session and a stop is taken.
using ReadCall = std::function<long(int fd, char* bytes, size_t size)>;

// A file on a descriptor, read with the POSIX calls; it closes the
// descriptor when it goes.
class PosixFile : public SequentialFile {
 public:
  // Reads with `read` (read(2) when empty); a read that a signal cuts short
  // is made again.
  PosixFile(int fd, ReadCall read);
  ~PosixFile() override;
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  Read read(char* bytes, size_t limit) override;
  std::error_code rewind() override;

 private:
  int fd_;
  ReadCall read_;
};

// Opens the regular file `name` in `directory` as System::open_file does.
// It opens without waiting, so that a FIFO in the file's place cannot hold
// the program up, and reads with waiting once it knows it has a file. Where
// the name is no regular file, `error` says what it is instead
// (not_a_file()).
std::unique_ptr<SequentialFile> open_regular_file(const std::string& directory,
                                                  const std::string& name, const ReadCall& read,
                                                  std::error_code& error);

// The error for a name that is a folder, a FIFO, a device or a socket of
// the kind in `mode` (stat's st_mode) where a file was wanted, which says
// what it is: "it is a named pipe (FIFO), not a file".
std::error_code not_a_file(unsigned mode);

// The names in `directory`, as System::file_names gives them.
std::vector<std::string> folder_names(const std::string& directory);

}  // namespace zobira

#endif  // ZOBIRA_POSIX_POSIX_FILES_H_

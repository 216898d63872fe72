/*
 * Writes bytes to a descriptor, opens and reads regular files, and lists folders.
 * open_regular_file() checks what it has opened before a PosixFile takes the descriptor over, so a
 * failed check closes it there and then. Reading and writing both repeat a call that ends in EINTR
 * and hand other failures back as a std::error_code.
 */
#include "posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace zobira {
namespace {

// Call it straight after the failing call, before another one can change errno.
std::error_code last_error() { return {errno, std::generic_category()}; }

// What a name is when it is no file, told in the words of the program's
// messages, as the values of not_a_file()'s errors.
class NotAFileCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "not a file"; }
  std::string message(int kind) const override {
    switch (kind) {
      case S_IFDIR:
        return "it is a folder, not a file";
      case S_IFIFO:
        return "it is a named pipe (FIFO), not a file";
      case S_IFCHR:
      case S_IFBLK:
        return "it is a device, not a file";
      case S_IFSOCK:
        return "it is a socket, not a file";
      default:
        return "it is not a regular file";
    }
  }
};

}  // namespace

std::error_code write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return last_error();
    // Nothing was taken and errno tells nothing; trying again could loop forever.
    if (written == 0) return std::make_error_code(std::errc::io_error);
    // A write may take only part: after 1000 of 3005 bytes, the view holds the last 2005.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

PosixFile::PosixFile(int fd, ReadCall read) : fd_(fd), read_(std::move(read)) {}

PosixFile::~PosixFile() { ::close(fd_); }

SequentialFile::Read PosixFile::read(char* bytes, size_t limit) {
  for (;;) {
    // A custom call must set errno when it returns a negative number, as read(2) does; 0 means the
    // end of the file.
    const long got = read_ ? read_(fd_, bytes, limit) : ::read(fd_, bytes, limit);
    if (got >= 0) return {static_cast<size_t>(got), {}};
    if (errno != EINTR) return {0, last_error()};
  }
}

std::error_code PosixFile::rewind() {
  return ::lseek(fd_, 0, SEEK_SET) < 0 ? last_error() : std::error_code();
}

std::unique_ptr<SequentialFile> open_regular_file(const std::string& directory,
                                                  const std::string& name, const ReadCall& read,
                                                  std::error_code& error) {
  const std::string path = directory + "/" + name;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = last_error();
    return nullptr;
  }
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    error = last_error();
  } else if (!S_ISREG(status.st_mode)) {
    error = not_a_file(status.st_mode);
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = last_error();
  } else {
    error.clear();
  }
  // The reason is already stored, so close() cannot overwrite it through errno.
  if (error) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFile>(fd, read);
}

std::error_code not_a_file(unsigned mode) {
  // Static because an error_code keeps only a pointer to its category.
  static const NotAFileCategory category;
  // S_IFMT drops the permission bits: 010644 becomes 010000, which is S_IFIFO.
  return {static_cast<int>(mode & S_IFMT), category};
}

std::vector<std::string> folder_names(const std::string& directory) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty list; "." and ".." are not filtered out.
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  return names;
}

}  // namespace zobira

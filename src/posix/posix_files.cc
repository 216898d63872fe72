#include "posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace zobira {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

}  // namespace

std::error_code write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return last_error();
    if (written == 0) return std::make_error_code(std::errc::io_error);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

PosixFile::PosixFile(int fd, ReadCall read) : fd_(fd), read_(std::move(read)) {}

PosixFile::~PosixFile() { ::close(fd_); }

SequentialFile::Read PosixFile::read(char* bytes, size_t limit) {
  for (;;) {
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
    error = std::make_error_code(std::errc::invalid_argument);
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = last_error();
  } else {
    error.clear();
  }
  if (error) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFile>(fd, read);
}

std::vector<std::string> folder_names(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  return names;
}

}  // namespace zobira

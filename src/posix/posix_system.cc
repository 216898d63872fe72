#include "posix/posix_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "posix/helper_process.h"
#include "posix/posix_files.h"

namespace zobira {
namespace {

std::string temporary_folder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && folder[0] == '/' ? folder : "/tmp";
}

// A file of our own that has no name, so that nothing is left behind
// whatever way the program ends. When none can be made, errno says why:
// a folder that exists but gives "no such file" for a new one (as /proc
// does) tells what it said to the unnamed file instead.
int unnamed_file() {
  const std::string folder = temporary_folder();
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != ENOENT)) return fd;
  const int unnamed_error = errno;
  std::string name = folder + "/zobira-XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) {
    ::unlink(name.c_str());
  } else if (errno == ENOENT && std::filesystem::is_directory(folder)) {
    errno = unnamed_error;
  }
  return fd;
}

}  // namespace

PosixSystem::PosixSystem(Waiting* waiting) {
  if (waiting != nullptr) {
    read_ = [waiting](int fd, char* bytes, size_t size) { return waiting->read(fd, bytes, size); };
  }
}

std::unique_ptr<SequentialFile> PosixSystem::open_file(const std::string& directory,
                                                       const std::string& name,
                                                       std::error_code& error) {
  return open_regular_file(directory, name, read_, error);
}

std::vector<std::string> PosixSystem::file_names(const std::string& directory) {
  return folder_names(directory);
}

std::unique_ptr<JobFile> PosixSystem::make_job_file(std::error_code& error) {
  const int fd = unnamed_file();
  if (fd < 0) {
    error.assign(errno, std::generic_category());
    return nullptr;
  }
  error.clear();
  // Read by the helper that prints it, where no signal of the session's
  // counts.
  return std::make_unique<PosixFile>(fd, nullptr);
}

std::unique_ptr<Helper> PosixSystem::start_helper(Helper::Bond bond,
                                                  const std::function<std::string()>& work,
                                                  std::error_code& error) {
  try {
    auto helper = std::make_unique<HelperProcess>(bond, work);
    error.clear();
    return helper;
  } catch (const std::system_error& failure) {
    error = failure.code();
    return nullptr;
  }
}

}  // namespace zobira

#include "printing/posix_print_system.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "posix/posix_files.h"
#include "printing/helper_process.h"

namespace zobira {
namespace {

constexpr char kSystemLog[] = "/dev/log";

std::error_code last_error() { return {errno, std::generic_category()}; }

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

// A descriptor of the object's own, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

class PosixJobFile : public JobFile {
 public:
  explicit PosixJobFile(int fd) : fd_(fd) {}

  std::error_code write_at(uint64_t offset, std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written =
          ::pwrite(fd_.get(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return last_error();
      if (written == 0) return std::make_error_code(std::errc::io_error);
      bytes.remove_prefix(static_cast<size_t>(written));
      offset += static_cast<uint64_t>(written);
    }
    return {};
  }

  SequentialFile::Read read_at(uint64_t offset, char* bytes, size_t limit) override {
    for (;;) {
      const ssize_t got = ::pread(fd_.get(), bytes, limit, static_cast<off_t>(offset));
      if (got >= 0) return {static_cast<size_t>(got), {}};
      if (errno != EINTR) return {0, last_error()};
    }
  }

  std::error_code clear() override {
    return ::ftruncate(fd_.get(), 0) != 0 ? last_error() : std::error_code();
  }

 private:
  const Descriptor fd_;
};

class PosixLogFile : public LogFile {
 public:
  explicit PosixLogFile(int fd) : fd_(fd) {}

  std::error_code add(std::string_view line) override {
    return write_all(fd_.get(), std::string(line) + "\n");
  }

 private:
  const Descriptor fd_;
};

// The system log through syslog(3), once a socket of the log's has taken a
// connection.
class PosixSystemLog : public LogFile {
 public:
  PosixSystemLog() { openlog("zobira", LOG_PID, LOG_USER); }
  ~PosixSystemLog() override { closelog(); }

  std::error_code add(std::string_view line) override {
    syslog(LOG_ERR, "%.*s", static_cast<int>(line.size()), line.data());
    return {};
  }
};

// Whether the system log's socket takes a connection, as syslog(3) tries
// it: a datagram socket, else a stream.
std::error_code system_log_reachable() {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string_view(kSystemLog).copy(address.sun_path, sizeof address.sun_path - 1);
  std::error_code error;
  for (const int type : {SOCK_DGRAM, SOCK_STREAM}) {
    const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return last_error();
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!connected) error = last_error();
    ::close(fd);
    if (connected) return {};
    if (error != std::errc::wrong_protocol_type) break;
  }
  return error;
}

}  // namespace

std::optional<std::string> PosixPrintSystem::environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::error_code PosixPrintSystem::make_folder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) return {};
  const std::error_code error = last_error();
  struct stat status;
  if (error == std::errc::file_exists && ::stat(path.c_str(), &status) == 0 &&
      S_ISDIR(status.st_mode)) {
    return {};
  }
  return error == std::errc::file_exists ? std::make_error_code(std::errc::not_a_directory) : error;
}

std::unique_ptr<LogFile> PosixPrintSystem::open_log(const std::string& path,
                                                    std::error_code& error) {
  // Without waiting, so that a FIFO in its place cannot hold the sender up.
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    error = last_error();
    return nullptr;
  }
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = std::make_error_code(std::errc::invalid_argument);
    ::close(fd);
    return nullptr;
  }
  error.clear();
  return std::make_unique<PosixLogFile>(fd);
}

std::unique_ptr<LogFile> PosixPrintSystem::open_system_log(std::error_code& error) {
  error = system_log_reachable();
  if (error) return nullptr;
  return std::make_unique<PosixSystemLog>();
}

std::unique_ptr<JobFile> PosixPrintSystem::make_job_file(std::error_code& error) {
  const int fd = unnamed_file();
  if (fd < 0) {
    error = last_error();
    return nullptr;
  }
  error.clear();
  return std::make_unique<PosixJobFile>(fd);
}

std::unique_ptr<Helper> PosixPrintSystem::start_helper(Helper::Bond bond, const Helper::Work& work,
                                                       std::error_code& error) {
  try {
    auto helper = std::make_unique<HelperProcess>(waiting_, bond, work);
    error.clear();
    return helper;
  } catch (const std::system_error& failure) {
    error = failure.code();
    return nullptr;
  }
}

}  // namespace zobira

#include "posix/posix_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "console/terminal.h"
#include "posix/posix_files.h"
#include "test_folder.h"

namespace zobira {
namespace {

using std::chrono::milliseconds;

// Runs `act` on the calling thread's behalf `after` from now, from a thread
// of its own.
class Later {
 public:
  Later(milliseconds after, std::function<void(pthread_t)> act)
      : thread_([target = pthread_self(), after, act = std::move(act)] {
          std::this_thread::sleep_for(after);
          act(target);
        }) {}
  ~Later() { thread_.join(); }

 private:
  std::thread thread_;
};

// A pipe whose reading end a PosixFile takes over.
struct Pipe {
  Pipe() {
    if (pipe(fds) != 0) std::abort();
  }
  ~Pipe() { close(fds[1]); }
  int fds[2];
};

std::string read_all(SequentialFile& file) {
  std::string bytes;
  char buffer[7];
  for (size_t n; (n = file.read(buffer, sizeof buffer).size) > 0;) bytes.append(buffer, n);
  return bytes;
}

// A read that never answers ends the session at an ending signal, at once;
// a read or a write that another signal cuts short is made again.
TEST(PosixSystemTest, ASignalThatCutsAReadShortEndsTheSessionOrTheReadGoesOn) {
  {
    Waiting waiting;
    Pipe silence;
    PosixFile list(silence.fds[0], [&waiting](int fd, char* bytes, size_t size) {
      return waiting.read(fd, bytes, size);
    });
    char byte;
    const Later hang_up(milliseconds(50), [](pthread_t target) { pthread_kill(target, SIGHUP); });
    try {
      list.read(&byte, 1);
      ADD_FAILURE() << "the read went on after SIGHUP";
    } catch (const SessionEnded& ended) {
      EXPECT_EQ(128 + SIGHUP, ended.exit_status());
    }
  }
  struct sigaction noting {};
  noting.sa_handler = [](int) {};
  sigemptyset(&noting.sa_mask);
  struct sigaction saved {};
  sigaction(SIGUSR1, &noting, &saved);  // no SA_RESTART: the read is cut short
  {
    Waiting waiting;
    Pipe late;
    PosixFile list(late.fds[0], [&waiting](int fd, char* bytes, size_t size) {
      return waiting.read(fd, bytes, size);
    });
    const int writer = late.fds[1];
    const Later nudge(milliseconds(30), [](pthread_t target) { pthread_kill(target, SIGUSR1); });
    const Later bytes(milliseconds(80), [writer](pthread_t) { (void)!write(writer, "Ann\n", 4); });
    char got[8];
    const SequentialFile::Read read = list.read(got, sizeof got);
    EXPECT_FALSE(read.error);
    EXPECT_EQ("Ann\n", std::string(got, read.size));
  }
  std::string drained;
  {
    int slow[2];  // a pipe holds 64 KB; the rest waits for the reader
    ASSERT_EQ(0, pipe(slow));
    const int reader = slow[0];
    const Later nudge(milliseconds(30), [](pthread_t target) { pthread_kill(target, SIGUSR1); });
    const Later drain(milliseconds(80), [reader, &drained](pthread_t) {
      char buffer[4096];
      for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) drained.append(buffer, n);
      close(reader);
    });
    EXPECT_FALSE(write_all(slow[1], std::string(200000, 'x')));
    close(slow[1]);
  }
  EXPECT_EQ(200000u, drained.size()) << "a write cut short is made again";
  sigaction(SIGUSR1, &saved, nullptr);
}

// The job file lies in TMPDIR without a name, and is read back from its
// start; a file system that is full says so; TMPDIR that cannot hold it
// gives why.
TEST(PosixSystemTest, TheJobFileHasNoNameAndTellsWhyItCannotBeMadeOrWritten) {
  TestFolder folder;
  setenv("TMPDIR", folder.dir(), 1);
  PosixSystem system;
  std::error_code error;
  {
    std::unique_ptr<JobFile> job = system.make_job_file(error);
    ASSERT_NE(nullptr, job) << error.message();
    EXPECT_FALSE(job->write("Adam Ben SMITH\n"));
    EXPECT_FALSE(job->write(std::string(100000, 'x')));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_FALSE(job->rewind());
    EXPECT_EQ("Adam Ben SMITH\n" + std::string(100000, 'x'), read_all(*job));
  }
  PosixFile full(open("/dev/full", O_WRONLY | O_CLOEXEC), {});
  EXPECT_EQ(std::errc::no_space_on_device, full.write("Adam"));
  folder.write("file", "");
  const struct {
    std::string tmpdir;
    std::errc why;
  } cases[] = {
      {(folder.path() / "gone").string(), std::errc::no_such_file_or_directory},
      {(folder.path() / "file").string(), std::errc::not_a_directory},
      // A folder that takes no files, which once said "no such file": root
      // is told it cannot hold one, anyone else that they may not write there.
      {"/proc", geteuid() == 0 ? std::errc::operation_not_supported : std::errc::permission_denied},
  };
  for (const auto& c : cases) {
    setenv("TMPDIR", c.tmpdir.c_str(), 1);
    EXPECT_EQ(nullptr, system.make_job_file(error)) << c.tmpdir;
    EXPECT_EQ(c.why, error) << c.tmpdir << ": " << error.message();
  }
  unsetenv("TMPDIR");
}

}  // namespace
}  // namespace zobira

#include "posix/posix_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "console/terminal.h"
#include "posix/posix_files.h"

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
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  EXPECT_EQ(std::errc::no_space_on_device, write_all(full, "Adam"));
  close(full);
}

}  // namespace
}  // namespace zobira
